#include "comms/atisstate.h"

#include "comms/atiscompose.h"

namespace kelm {

namespace {
constexpr int kMaxStationChars = 15;
constexpr int kMaxAnswerChars = 1024;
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
    const QString call = links_.callsign ? links_.callsign() : QString();
    const QString voice = links_.voiceName ? links_.voiceName() : QString();
    if (links_.send) {
        for (const QString& line : atisPublishLines(call, atisLines(rat_, voice, call)))
            links_.send(line);
    }
    return true;
}

QString AtisState::activeRunways(const oAirport& ap, bool departures)
{
    QString s;
    for (const oRunWay& rw : ap.ARW) {
        if (departures ? rw.LDEP : rw.LARR)
            s += rw.ID + QLatin1Char(' ');
    }
    return s.trimmed().left(20);
}

void AtisState::stationMetar(const QString& icao, const QString& line)
{
    if (rat_.CICAO.isEmpty() || icao != rat_.CICAO || line == rat_.CMTR)
        return;
    rat_.CMTR = line;
    if (const oAirport* ap = links_.airport ? links_.airport(icao) : nullptr; ap && ap->LAUTRW) {
        rat_.CTO = activeRunways(*ap, true);
        rat_.CLND = activeRunways(*ap, false);
    }
    if (facility() > 0)
        FNEXTATIS();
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

void AtisState::applyEdited(const oATIS& e)
{
    const oATIS& r = rat_;
    const bool same = e.CTO == r.CTO && e.CLND == r.CLND && e.NTRNSL == r.NTRNSL && e.CRMK == r.CRMK
        && e.LATIS == r.LATIS && e.CICAO == r.CICAO && e.CATISI == r.CATISI && e.LTRL == r.LTRL
        && e.LTRALT == r.LTRALT && e.LTMA == r.LTMA;
    const bool hadLetter = !r.CATISI.trimmed().isEmpty();
    rat_ = e;
    if (same && hadLetter)
        return;
    if (facility() > 0) {
        if (rat_.LATIS)
            FNEXTATIS();
        else if (links_.send)
            links_.send(atisClearLine(links_.callsign ? links_.callsign() : QString()));
    }
}

void AtisState::PANTCPATIS(const QString& text)
{
    const QStringList f = text.split(QLatin1Char(':'));
    if (f.size() < 3)
        return;
    const QString own = links_.callsign ? links_.callsign() : QString();
    if (own.isEmpty() || f[1] != own)
        return;
    const QString station = f[0].trimmed().toUpper().left(kMaxStationChars);
    if (station.isEmpty())
        return;
    // The text is the rest of the line, ":" and all.
    emit atisAnswer(station, f.mid(2).join(QLatin1Char(':')).trimmed().left(kMaxAnswerChars));
}

} // namespace kelm
