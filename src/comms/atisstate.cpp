#include "comms/atisstate.h"

#include "comms/atiscompose.h"
#include "net/atisline.h"

namespace kelm {

namespace {
constexpr int kMaxStationChars = 15;
constexpr int kMaxAnswerChars = 1024;
constexpr int kRunwayChars = 20; // CTO, CLND

QString orNone(const QString& s)
{
    return s.isEmpty() ? QStringLiteral("none") : s;
}
} // namespace

AtisState::AtisState(oATIS& record, QObject* parent)
    : QObject(parent)
    , rat_(record)
{
}

bool AtisState::FNEXTATIS()
{
    if (!rat_.LATIS)
        return false;
    if (facilityWithoutTma(facility()))
        rat_.LTMA = false;
    rat_.CATISI = nextAtisLetter(rat_.CATISI);
    rat_.CREC = now().toUTC().toString(QStringLiteral("HHmm"));
    newLetterPending_ = false;
    publish();
    return true;
}

void AtisState::publish()
{
    const QString call = links_.callsign ? links_.callsign() : QString();
    const QString voice = links_.voiceName ? links_.voiceName() : QString();
    if (links_.send) {
        for (const QString& line : atisPublishLines(call, atisLines(rat_, voice, call)))
            links_.send(line);
    }
}

void AtisState::signedOn()
{
    if (!rat_.LATIS || facility() <= 0)
        return;
    // Never published and nothing changed since: the station's first METAR publishes it (a
    // letter for an ATIS without its weather would be used up at once).
    if (rat_.CATISI.trimmed().isEmpty() && !newLetterPending_ && !rat_.CICAO.isEmpty())
        return;
    if (newLetterPending_ || rat_.CATISI.trimmed().isEmpty()) {
        FNEXTATIS();
        return;
    }
    if (facilityWithoutTma(facility()))
        rat_.LTMA = false;
    publish();
}

QString AtisState::activeRunways(const oAirport& ap, bool departures)
{
    // The record holds 20 characters: a name that does not fit whole is left out, never cut.
    QString s;
    for (const oRunWay& rw : ap.ARW) {
        if (!(departures ? rw.LDEP : rw.LARR))
            continue;
        const QString id = rw.ID.trimmed();
        if (id.isEmpty() || s.split(QLatin1Char(' ')).contains(id))
            continue;
        const QString next = s.isEmpty() ? id : s + QLatin1Char(' ') + id;
        if (next.size() <= kRunwayChars)
            s = next;
    }
    return s;
}

void AtisState::stationMetar(const QString& icao, const QString& line)
{
    if (rat_.CICAO.isEmpty() || icao != rat_.CICAO || line == rat_.CMTR)
        return;
    rat_.CMTR = line;
    // The ATIS names the runways in use at the airport: chosen by the wind where its runways
    // follow it, else as the controller set them on the airports screen. Runways typed into the
    // ATIS editor are the controller's word: kept, with a note when the airport's differ.
    if (const oAirport* ap = links_.airport ? links_.airport(icao) : nullptr) {
        const QString to = activeRunways(*ap, true);
        const QString lnd = activeRunways(*ap, false);
        // An airport with no runway in use (none chosen, no wind to choose by) leaves the
        // record's runways as they are.
        const bool inUse = !to.isEmpty() || !lnd.isEmpty();
        if (inUse && !typedRunways_) {
            rat_.CTO = to;
            rat_.CLND = lnd;
        } else if (inUse && (to != rat_.CTO || lnd != rat_.CLND) && (to != offeredTo_ || lnd != offeredLnd_)) {
            emit notice(QStringLiteral("ATIS keeps the runways typed in (DEP %1, ARR %2); %3 now uses DEP %4, ARR %5. "
                                       "Open ATIS and enter the station again to take them.")
                            .arg(orNone(rat_.CTO), orNone(rat_.CLND), icao, orNone(to), orNone(lnd)));
        }
        offeredTo_ = to;
        offeredLnd_ = lnd;
    }
    if (facility() <= 0)
        return;
    if (online())
        FNEXTATIS();
    else
        newLetterPending_ = rat_.LATIS; // published with a new letter once signed on
}

void AtisState::takeStation(oATIS& at, const QString& field) const
{
    if (field.size() < 2) {
        at.CICAO.clear();
        return;
    }
    if (links_.hasAirports && links_.hasAirports()) {
        if (const oAirport* ap = links_.airport ? links_.airport(field) : nullptr) {
            at.CMTR = ap->RMETAR.TOTLINE;
            at.CTO = activeRunways(*ap, true);
            at.CLND = activeRunways(*ap, false);
        } else {
            // Not an airport of the sector: nothing of the last station may stay.
            at.CMTR.clear();
            at.CTO.clear();
            at.CLND.clear();
        }
    }
    at.CICAO = field;
}

bool AtisState::sameAsPublished(const oATIS& e) const
{
    const oATIS& r = rat_;
    return e.CTO == r.CTO && e.CLND == r.CLND && e.NTRNSL == r.NTRNSL && e.CRMK == r.CRMK && e.LATIS == r.LATIS
        && e.CICAO == r.CICAO && e.CATISI == r.CATISI && e.LTRL == r.LTRL && e.LTRALT == r.LTRALT && e.LTMA == r.LTMA
        && !r.CATISI.trimmed().isEmpty();
}

QString AtisState::letterAfterSend(const oATIS& e) const
{
    if (sameAsPublished(e) || !e.LATIS || facility() <= 0)
        return e.CATISI;
    return nextAtisLetter(e.CATISI);
}

void AtisState::applyEdited(const oATIS& e, std::optional<bool> runwaysTyped)
{
    const bool same = sameAsPublished(e);
    // Runways typed into the editor stay until the controller changes them again; runways the
    // editor took from the airport follow the airport.
    if (runwaysTyped)
        typedRunways_ = *runwaysTyped;
    rat_ = e;
    if (same || facility() <= 0)
        return;
    if (!online()) {
        // Nothing reaches the server now: the letter stays, the record is kept, and the next
        // sign-on publishes it.
        newLetterPending_ = rat_.LATIS;
        emit notice(rat_.LATIS ? QStringLiteral("Not connected: the ATIS was stored, not sent. It is published "
                                                "under a new letter once connected.")
                               : QStringLiteral("Not connected: the ATIS was switched off here; the server drops "
                                                "it when the connection ends."));
        return;
    }
    if (rat_.LATIS)
        FNEXTATIS();
    else if (links_.send)
        links_.send(atisClearLine(links_.callsign ? links_.callsign() : QString()));
}

void AtisState::PANTCPATIS(const QString& text)
{
    const auto r = parseAtisReply(text);
    if (!r)
        return;
    const QString own = links_.callsign ? links_.callsign() : QString();
    if (own.isEmpty() || r->asker != own)
        return;
    const QString station = r->station.toUpper().left(kMaxStationChars);
    // The text is the rest of the line, ":" and all.
    emit atisAnswer(station, r->line.left(kMaxAnswerChars));
}

} // namespace kelm
