#pragma once
// The station's ATIS at run time: publishes it (FNEXTATIS) with the next information letter,
// re-publishes when the METAR of its airport changes, takes the editor's SEND and reads the "#AT"
// answers to the station's ATIS requests. The record itself (RAT) belongs to the profile; this
// owner changes it only on the GUI thread.
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

#include "profile/atis.h"
#include "sector/airport.h"

namespace kelm {

struct AtisLinks {
    // Own call sign, facility (0 observer, 1 FSS ... 6 centre) and voice server name.
    std::function<QString()> callsign;
    std::function<int()> facility;
    std::function<QString()> voiceName;
    // Queues one line to the server.
    std::function<void(const QString& line)> send;
    // Whether the sector has airports, and the one with this code (or null).
    std::function<bool()> hasAirports;
    std::function<const oAirport*(const QString& icao)> airport;
    // The current UTC time (tests set their own).
    std::function<QDateTime()> now;
};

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
    void applyEdited(const oATIS& edited);

    // The editor's METAR station field: takes the airport's METAR and active runways.
    void takeStation(oATIS& at, const QString& field) const;

    // "#AT" handler (prefix removed): station ":" addressee ":" text.
    void PANTCPATIS(const QString& text);

    // The runway codes of an airport active for departure (or arrival), each followed by a
    // blank, trimmed.
    static QString activeRunways(const oAirport& ap, bool departures);

signals:
    // An answer to an ATIS request of ours: one line of station's ATIS for its conversation.
    void atisAnswer(const QString& station, const QString& line);

private:
    int facility() const { return links_.facility ? links_.facility() : 0; }
    QDateTime now() const { return links_.now ? links_.now() : QDateTime::currentDateTimeUtc(); }

    oATIS& rat_;
    AtisLinks links_;
};

} // namespace kelm
