#include "weather/weatherstate.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include "weather/metaranalyze.h"

namespace kelm {

WeatherState::WeatherState(QObject* parent)
    : QObject(parent)
    , nam_(new QNetworkAccessManager(this))
{
}

WeatherState::~WeatherState()
{
    delete download_;
}

void WeatherState::setRunning(bool on)
{
    if (LREADMETAR == on)
        return;
    LREADMETAR = on;
    emit downloadRunningChanged(on);
}

void WeatherState::startDownload(const QUrl& url)
{
    if (download_)
        return;
    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    setRunning(true);
    // A list bigger than any real one is stopped as soon as it is, not read to the end; a host
    // that trickles is given up at the deadline.
    auto* d = new BoundedDownload(*nam_, req, limits_, this);
    download_ = d;
    connect(d, &BoundedDownload::finished, this, [this, d] { finishDownload(d); });
}

void WeatherState::finishDownload(BoundedDownload* d)
{
    d->deleteLater();
    if (download_ == d)
        download_ = nullptr;
    // A list that was stopped is not the whole list, so none of it is taken.
    const QByteArray body = d->ok() && (d->httpStatus() == 0 || d->httpStatus() == 200) ? d->body() : QByteArray();
    CLSTMETAR = metarListFromDownload(body);
    PCHECKMETAR();
    setRunning(false);
}

void WeatherState::setMetarList(const QString& list)
{
    CLSTMETAR = list.left(kMaxMetarListBytes);
    PCHECKMETAR();
}

void WeatherState::PCHECKMETAR()
{
    CLSTMETAR = CLSTMETAR.trimmed();
    QList<oAirport>* airports = links_.airports ? links_.airports() : nullptr;
    if (CLSTMETAR.isEmpty()) {
        if (airports && links_.connected && links_.connected() && links_.send && links_.callsign) {
            const QString call = links_.callsign();
            for (const oAirport& ap : std::as_const(*airports))
                links_.send(metarRequestLine(call, ap.ICAO));
        }
    } else if (airports) {
        const QList<StationMetar> found = evaluateMetarList(CLSTMETAR, *airports);
        for (const StationMetar& s : found)
            emit stationMetar(s.ICAO, s.line);
    }
    emit metarsChecked();
}

void WeatherState::PANTCPMETAR(const QString& text)
{
    if (!appendServerMetar(CLSTMETAR, text))
        return;
    // One reply names one station: only its airport is evaluated again (the whole list for every
    // reply made the fallback quadratic in the number of airports).
    const qsizetype end = CLSTMETAR.size() - 1; // the ";" just appended
    const qsizetype start = CLSTMETAR.lastIndexOf(QLatin1Char(';'), end - 1) + 1;
    const QString metar = CLSTMETAR.mid(start, end - start);
    QList<oAirport>* airports = links_.airports ? links_.airports() : nullptr;
    if (airports && evaluateStation(metar, *airports))
        emit stationMetar(metar.left(4), metar.left(kMaxMetarChars));
    emit metarsChecked();
}

QString WeatherState::FGETMETAR(const QString& station) const
{
    return kelm::FGETMETAR(CLSTMETAR, station);
}

} // namespace kelm
