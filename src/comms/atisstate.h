#pragma once
// The station's ATIS at run time: publishes it (FNEXTATIS) with the next information letter,
// re-publishes when the METAR of its airport changes, takes the editor's SEND and reads the "#AT"
// answers to the station's ATIS requests. The record itself (RAT) belongs to the profile; this
// owner changes it only on the GUI thread.
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "geo/hooklist.h"
#include "profile/atis.h"
#include "sector/airport.h"

namespace kelm {

// The hooks the wiring must set: name, signature, the planned feature that sets it ("" when built).
#define KELM_ATIS_LINKS(X)                                                                                             \
    /* Own call sign, facility (0 observer, 1 FSS ... 6 centre) and voice server name. */                             \
    X(callsign, QString(), "")                                                                                         \
    X(facility, int(), "")                                                                                             \
    X(voiceName, QString(), "")                                                                                        \
    /* Queues one line to the server. */                                                                              \
    X(send, void(const QString& line), "")                                                                             \
    /* Whether the sector has airports, and the one with this code (or null). */                                      \
    X(hasAirports, bool(), "")                                                                                         \
    X(airport, const oAirport*(const QString& icao), "")

struct AtisLinks {
    KELM_ATIS_LINKS(KELM_HOOK_MEMBER)
    // Optional: signed on to the server (lines sent now reach it). Unset: online whenever `send`
    // is set.
    std::function<bool()> online;
    // Optional: the current UTC time (tests set their own).
    std::function<QDateTime()> now;
};
KELM_HOOK_VISITORS(AtisLinks, KELM_ATIS_LINKS)

class AtisState : public QObject {
    Q_OBJECT
public:
    explicit AtisState(oATIS& record, QObject* parent = nullptr);

    void setLinks(AtisLinks links) { links_ = std::move(links); }
    AtisLinks& links() { return links_; }
    const AtisLinks& links() const { return links_; }

    oATIS& RAT() { return rat_; }
    const oATIS& RAT() const { return rat_; }

    // FNEXTATIS: while the ATIS is active, advances the letter, stamps the time and publishes.
    // Returns true when it published.
    bool FNEXTATIS();

    // The METAR of an airport changed or came again (weather's evaluation). For the ATIS airport
    // a new text is taken and, with a facility above 0, published under the next letter; the
    // same text again changes nothing. Where that airport's runways follow the wind, the ATIS
    // takes its active runways with it.
    void stationMetar(const QString& icao, const QString& line);

    // The editor's SEND with its copy `edited`: stores it, and publishes under a new letter when
    // something published changed (see the editor), or withdraws an ATIS no longer active.
    // runwaysTyped: the editor's runway fields were typed in (true) or taken from the station's
    // airport (false); unset when the editor left them as they were.
    void applyEdited(const oATIS& edited, std::optional<bool> runwaysTyped = {});
    bool runwaysTyped() const { return typedRunways_; }

    // The editor's METAR station field: takes the airport's METAR and active runways.
    void takeStation(oATIS& at, const QString& field) const;

    // The station signed on (first time or again after a loss): a composed, active ATIS is
    // published at once, under the letter it had (a new one when it changed meanwhile). One never
    // published waits for its station's first METAR, which publishes it.
    void signedOn();

    // The letter that SEND of `edited` publishes: the next one when something published changed
    // (or there is no letter yet), otherwise the current one.
    QString letterAfterSend(const oATIS& edited) const;

    // "#AT" handler (prefix removed): station ":" addressee ":" text.
    void PANTCPATIS(const QString& text);

    // The runway codes of an airport active for departure (or arrival), each followed by a
    // blank, trimmed.
    static QString activeRunways(const oAirport& ap, bool departures);

signals:
    // An answer to an ATIS request of ours: one line of station's ATIS for its conversation.
    void atisAnswer(const QString& station, const QString& line);
    // Something the controller should know about the ATIS (one line for the MSG pane).
    void notice(const QString& text);

private:
    bool online() const { return links_.online ? links_.online() : bool(links_.send); }
    bool sameAsPublished(const oATIS& e) const;
    void publish(); // sends the lines of the current record, letter as it is
    int facility() const { return links_.facility ? links_.facility() : 0; }
    QDateTime now() const { return links_.now ? links_.now() : QDateTime::currentDateTimeUtc(); }

    oATIS& rat_;
    AtisLinks links_;
    // The ATIS changed while nothing could be sent: the next sign-on publishes a new letter.
    bool newLetterPending_ = false;
    // The runways of the record were typed into the editor (they differ from the airport's).
    bool typedRunways_ = false;
    // The airport's runways in use when they were last looked at (one note per change).
    QString offeredTo_, offeredLnd_;
};

} // namespace kelm
