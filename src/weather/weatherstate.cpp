#include "weather/weatherstate.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace kelm {

WeatherState::WeatherState(QObject* parent)
    : QObject(parent)
    , nam_(new QNetworkAccessManager(this))
{
}

WeatherState::~WeatherState()
{
    if (reply_)
        reply_->abort();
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
    if (reply_)
        return;
    QNetworkRequest req(url);
    req.setTransferTimeout(kDownloadTimeoutMs);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    setRunning(true);
    QNetworkReply* reply = nam_->get(req);
    reply_ = reply;
    // A list bigger than any real one is cut off at once, not read to the end.
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64) {
        if (received > downloadLimit_)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finishDownload(reply); });
}

void WeatherState::finishDownload(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply_ == reply)
        reply_ = nullptr;
    QByteArray body;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && (status == 0 || status == 200))
        body = reply->read(downloadLimit_ + 1);
    // Too long means cut off: not the whole list, so none of it.
    if (body.size() > downloadLimit_)
        body.clear();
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
    PCHECKMETAR();
}

QString WeatherState::FGETMETAR(const QString& station) const
{
    return kelm::FGETMETAR(CLSTMETAR, station);
}

} // namespace kelm
