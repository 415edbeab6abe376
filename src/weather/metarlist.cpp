#include "weather/metarlist.h"

#include <QHash>

#include <cmath>

#include "net/displaytext.h"
#include "net/metarline.h"
#include "weather/metaranalyze.h"

namespace kelm {

namespace {
constexpr QChar kSep = QLatin1Char(';');
}

QString metarListFromDownload(const QByteArray& body)
{
    // Nothing of a downloaded line that could reorder or hide text is kept (it is shown in the
    // ATIS, the airports screen and the MSG pane).
    QString text = displaySafeLines(QString::fromLatin1(body.left(kMaxMetarListBytes)));
    text.remove(QLatin1Char('\r'));
    text.replace(QLatin1Char('\n'), kSep);
    return text;
}

QString FGETMETAR(QStringView list, const QString& station)
{
    const QString code = station.toUpper();
    if (code.isEmpty())
        return {};
    QStringView found;
    bool any = false;
    for (QStringView entry : list.tokenize(kSep)) {
        if (entry.left(4) == code) {
            found = entry;
            any = true;
        }
    }
    return any ? found.toString() : QString();
}

bool appendServerMetar(QString& list, const QString& text)
{
    const auto reply = parseMetarReply(text);
    if (!reply)
        return false;
    const QString metar = reply->metar.left(kMaxMetarChars);
    if (metar.contains(kSep) || list.size() + metar.size() + 1 > kMaxMetarListBytes)
        return false;
    list += metar;
    list += kSep;
    return true;
}

QList<StationMetar> evaluateMetarList(QStringView list, QList<oAirport>& airports)
{
    // The last entry of each code; a list holds at most one per airport then.
    QHash<QStringView, QStringView> last;
    for (QStringView entry : list.tokenize(kSep))
        if (entry.size() >= 4)
            last.insert(entry.left(4), entry);

    QList<StationMetar> out;
    for (oAirport& ap : airports) {
        oMetar cleared;
        cleared.ICAO = ap.RMETAR.ICAO;
        ap.RMETAR = cleared;
        if (ap.ICAO.size() != 4)
            continue;
        const auto it = last.constFind(QStringView(ap.ICAO));
        if (it == last.constEnd())
            continue;
        const QString line = it->left(kMaxMetarChars).toString();
        ap.RMETAR.TOTLINE = line;
        ap.RMETAR = FMETARANALYZE(ap.RMETAR, line);
        out.append({ ap.ICAO, line });
    }
    PSETRWPREF(airports);
    return out;
}

double windAngle(double course, int windDirection)
{
    double diff = std::fmod(std::abs(course - windDirection), 360.0);
    return diff > 180 ? 360 - diff : diff;
}

void PSETRWPREF(QList<oAirport>& airports)
{
    for (oAirport& ap : airports)
        setRunwaysByWind(ap);
}

bool evaluateStation(QStringView metar, QList<oAirport>& airports)
{
    const QStringView code = metar.left(4);
    bool found = false;
    for (oAirport& ap : airports) {
        if (ap.ICAO.size() != 4 || QStringView(ap.ICAO) != code)
            continue;
        oMetar cleared;
        cleared.ICAO = ap.RMETAR.ICAO;
        cleared.TOTLINE = metar.left(kMaxMetarChars).toString();
        ap.RMETAR = FMETARANALYZE(cleared, cleared.TOTLINE);
        setRunwaysByWind(ap);
        found = true;
    }
    return found;
}

void setRunwaysByWind(oAirport& ap)
{
    const bool known = ap.RMETAR.hasWindDirection();
    const int w = ap.RMETAR.WNDDIR;
    // The radar's marks: every runway within 100 degrees of the wind.
    double best = 181;
    for (oRunWay& rw : ap.ARW) {
        if (!known) {
            rw.LPREF = false;
            continue;
        }
        const int c = int(std::lround(rw.CRS));
        int diff = std::abs(c - w) % 360;
        if (diff > 180)
            diff = 360 - diff;
        rw.LPREF = diff < 101;
        if (rw.LPREF)
            best = std::min(best, windAngle(rw.CRS, w));
    }
    if (!known || !ap.LAUTRW)
        return;
    // Runways in use, chosen by the wind: of the marked ones, those with the largest headwind
    // component (the smallest angle to the wind), parallels with them.
    for (oRunWay& rw : ap.ARW)
        rw.LDEP = rw.LARR = rw.LPREF && windAngle(rw.CRS, w) <= best + kParallelRunwayDegrees;
}

QString metarRequestLine(const QString& callsign, const QString& station)
{
    return formatMetarRequest({ callsign, station });
}

} // namespace kelm
