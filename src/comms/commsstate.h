#pragma once
// The communications state owner: the eight panes of the communication box and their unread
// marks, the private conversations (APRIVMSG), the ATC list (AATC), wallops, bay-control
// entries and the inspected station. It takes the "#TM", "%" and "$CR" lines, runs the
// commands typed into the message line and sends through the session's queue.
// Everything runs on the GUI thread.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <algorithm>
#include <array>
#include <functional>

#include "geo/hooklist.h"
#include "comms/commsrecords.h"
#include "comms/panehistory.h"
#include "comms/reflists.h"

namespace kelm {

struct oConnection;
class TcpSession;

// The hooks the wiring must set: name, signature, the planned feature that sets it ("" when built).
#define KELM_COMMS_HOOKS(X)                                                                                            \
    X(send, void(const QString& line), "")                                                                             \
    /* The selected aircraft's call signs, each followed by ", " (traffic list order). */                             \
    X(selectedCalls, QString(), "")                                                                                    \
    /* The station's METAR from the downloaded list; empty when none. */                                              \
    X(metarLine, QString(const QString& station), "")                                                                  \
    /* A "$CR" name reply that names no ATC station is offered to the traffic table. */                               \
    X(trafficNameReply, bool(const QString& replyText), "")

struct CommsEnv {
    oConnection* RCON = nullptr; // own call sign, frequencies, facility, supervisor level
    KELM_COMMS_HOOKS(KELM_HOOK_MEMBER)
    // Optional: the local clock; the system clock when unset.
    std::function<QDateTime()> now;
    // Optional: signed on to the server, text can go out. Unset: online whenever `send` is set.
    std::function<bool()> online;
};
KELM_HOOK_VISITORS(CommsEnv, KELM_COMMS_HOOKS)

class CommsState : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kMaxConversations = 500;

    explicit CommsState(QObject* parent = nullptr);

    CommsEnv env;

    // Registers "#TM", "%" and "$CR" on the session, sends through it and empties the ATC list
    // when the session clears its lists.
    void attach(TcpSession& session);

    // --- incoming lines ----------------------------------------------------------------------
    void PANTCPMESS(const QString& text); // "#TM" without the prefix
    void PANTCPATC(const QString& text);  // "%" without the prefix
    void PANTCPATCNM(const QString& text); // "$CR" without the prefix

    // --- the message line --------------------------------------------------------------------
    // Runs one typed line on the selected tab. A broadcast goes out only when the window asked
    // first (broadcastNeedsConfirmation) and the supervisor said yes. True when the line is to be
    // cleared.
    bool PSENDLINE(const QString& typed, bool broadcastConfirmed = false);
    // Whether the typed line would go out as a broadcast now, so that the window asks first.
    bool broadcastNeedsConfirmation(const QString& typed) const;

    // --- panes and tabs ----------------------------------------------------------------------
    int NTABSEL = commtab::Com1;
    void PSETSEL(int tab); // selects a tab and clears its unread mark
    const PaneHistory& pane(int tab) const { return panes_.at(size_t(std::clamp(tab, 0, commtab::Count - 1))); }
    void clearPane(int tab); // "CLEAR": tabs 0 to 6
    bool unread(int tab) const;
    void markRead(int tab);
    // The box is shown: a selected conversation's new lines count as read.
    void setBoxShown(bool shown) { boxShown_ = shown; }
    QString tabLabel(int tab) const;
    // A line of this program's own in the MSG pane (marks it unread).
    void addMessageLine(const QString& text);
    // Whether text typed now can be sent (signed on to the server).
    bool online() const;
    // The one-line notice shown in the selected pane when a typed line could not be sent.
    static QString notSentText();

    // --- private conversations ---------------------------------------------------------------
    const QList<oCommBoxPriv>& APRIVMSG() const { return priv_; }
    int selectedConversation() const { return selPriv_; }
    void selectConversation(int row); // shows it in the private pane and clears its LREAD
    void deleteConversation(int row);
    void emptyConversation(int row);
    // Finds or creates the conversation with call, selects it and the PRIVATE tab.
    void openChat(const QString& call);
    // A line for a station's conversation (ATIS answers, "C?" replies): created when absent.
    void addPrivateLine(const QString& call, const QString& line, bool playSound = true);
    // An answer to one of our ATIS requests (parsed by the ATIS owner): one line of the
    // station's ATIS, shown in its private conversation without a sound.
    void showAtisAnswer(const QString& station, const QString& line);

    // --- ATC list ----------------------------------------------------------------------------
    const QList<oATC>& AATC() const { return atc_; }
    bool removeAtc(const QString& call);
    QStringList agedAtc(qint64 nowMs) const;
    void clearAtc();
    void toggleTransfer(const QString& call);
    void requestAtis(const QString& call); // "$CQ" own ":" call ":ATIS"
    // How long an ATIS request waits for its first answer line before the pane says none came.
    int atisAnswerMs = 5000;
    // Call signs of the controllers online (their sectors are drawn).
    QStringList controllersOnline() const;

    // --- supervisor and bay data -------------------------------------------------------------
    QList<oWallop> AWALLOP;
    QList<oBayList> ABAY;
    oReqInf RCREQINF; // the station inspected on the supervisor screen (its CCALL)
    // Downloaded once per run by the reference job.
    SupervisorTexts supervisorTexts; // ASUPM, ASUPR: prepared messages and reasons
    QStringList AEXAMVID;            // examiners' member ids

    QString ownCall() const;
    // The profile's frequencies were derived again: the panes' captions follow.
    void notifyFrequenciesChanged() { emit frequenciesChanged(); }
    QString minuteStamp() const; // "(" MM ")"

signals:
    void paneChanged(int tab);
    void unreadChanged();
    void conversationsChanged(); // rows added or removed (PSETPRIV)
    void conversationChanged(int row); // text or unread mark of one row
    void tabChanged(int tab);
    void frequenciesChanged();
    void atcListChanged();
    // Row-level changes of AATC (for item models): appended at row, row changed, and a reset
    // after rows were removed.
    void atcInserted(int row);
    void atcChanged(int row);
    void atcReset();
    void radarRepaintRequested();
    void cueRequested(int cue);
    void messageRequested(const QString& message, const QString& title);
    // A typed line was kept because nothing can be sent now (why, in one line).
    void notSent(const QString& why);

private:
    void send(const QString& line) const;
    QDateTime now() const;
    void addToPane(int tab, const QString& line, int cueNo);
    void takePrivate(const QString& sender, const QString& text);
    void takeBay(const QString& sender, const QString& text);
    void takeWallop(const QString& from, const QString& text);
    int findConversation(const QString& call) const;
    static bool isGroupMember(const oCommBoxPriv& p, const QString& call);
    // The station a bay entry is negotiated with: CATCRV unless that is this station, else
    // CATCSEND (upper case).
    QString bayPartner(const oBayList& b) const;
    int appendConversation(const QString& call);
    void showSelectedConversation();
    // The typed line needs the server and there is none: says so once in the shown pane.
    bool refuseOffline();

    std::array<PaneHistory, commtab::Count> panes_;
    std::array<bool, commtab::Count> unread_ {};
    QList<oCommBoxPriv> priv_;
    int selPriv_ = -1;
    bool boxShown_ = false;
    QList<oATC> atc_;
    // ATIS requests without an answer yet: station -> the request's ticket.
    QHash<QString, quint64> atisWaiting_;
    quint64 atisTicket_ = 0;
};

} // namespace kelm
