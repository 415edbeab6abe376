#pragma once
// kelm-sim's text and query routing: who receives a "#TM" line, which "$CQ" queries the server
// answers itself and which it passes on, and which "$CR" replies it lets through (only those
// that answer a query it passed on, back to the asker alone).
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

#include "net/clientquery.h"
#include "net/textmessage.h"
#include "simstation.h"

namespace kelm::sim {

// Longest "#TM" line passed on (characters); a longer one is refused.
constexpr qsizetype kMaxTextLineChars = 1024;

// Controllers closer than this always hear each other on a frequency.
constexpr int kMinRadioRangeNm = 50;

// Two stations hear each other's radio text: either position is unknown yet, or they are within
// the larger of their visibility ranges.
bool inRadioRange(const SimStation& a, const SimStation& b);

struct TextRoute {
    QList<SimStation*> to;
    const char* refused = nullptr; // why nothing was passed on
};

// Receivers of a "#TM" line from `from`: on a frequency every controller in radio range (its
// client shows what it is tuned to on COM1 to COM3) and every pilot tuned to it (by its scenario
// frequency), guard everybody,
// "@49999" the controllers, "*" everybody (only from a supervisor), "*S" the supervisors, a
// private line its addressees ("A&B").
TextRoute routeText(const SimStation& from, const QString& line, const QList<SimStation*>& stations,
    const std::function<SimStation*(const QString& call)>& byCall);

// The read-back of a simulated pilot that was called on its frequency ("KLM1, climb ..."):
// the line it sends, or empty when the text does not start with its call sign.
QString pilotReadback(const SimStation& pilot, const oTextMessage& m);

struct QueryAnswer {
    QStringList replies;            // lines for the asker, answered by the server itself
    SimStation* relayTo = nullptr;  // the query goes on to its target
    const char* refused = nullptr;
};
// "RN" (name), "C?" (the station's frequency), "RV" (member id) and "ATIS" (stored lines) are
// answered here; "INF" (only from a supervisor) and unknown kinds go on to the target.
QueryAnswer answerQuery(const SimStation& from, SimStation* to, const oClientQuery& q);

// The queries passed on and not answered yet: a "$CR" passes only as the answer to one of them.
class QueryLedger {
public:
    static constexpr qsizetype kMaxOpen = 2000;
    static constexpr qint64 kOpenMs = 60000;

    void opened(const QString& asker, const QString& target, const QString& kind);
    // True (and the query closed) when target owes asker an answer of that kind.
    bool answered(const QString& target, const QString& asker, const QString& kind);

private:
    struct Open {
        QString key;
        qint64 at;
    };
    qint64 now();
    std::deque<Open> open_;
    QElapsedTimer clock_;
};

// Bay negotiations in progress ("<bo>" offers and revisions in private text): an accept ("<ba>")
// or reject ("<br>") passes only between the two stations the aircraft's entry is with.
class BayLedger {
public:
    static constexpr qsizetype kMaxOpen = 4000;

    enum class Kind { None, Offer, Settle };
    // The bay tag of a private text ("<bo>" offer, "<ba>"/"<br>" settle) and its aircraft.
    static Kind kindOf(const QString& text, QString* aircraft = nullptr);

    void offered(const QString& from, const QString& to, const QString& aircraft);
    // True (and the negotiation closed) when from and to negotiate about aircraft.
    bool settle(const QString& from, const QString& to, const QString& aircraft);

private:
    static QString key(const QString& a, const QString& b, const QString& aircraft);
    std::deque<QString> open_;
};

} // namespace kelm::sim
