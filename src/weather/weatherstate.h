#pragma once
// The weather state: the METAR list CLSTMETAR, the download that refreshes it every three
// minutes, the server fallback ("&D" requests and replies) and PCHECKMETAR, which decodes each
// sector airport's METAR and marks its runways by the wind. Everything runs on the GUI thread:
// the download is an asynchronous QNetworkAccessManager request whose answer is evaluated when
// it arrives, so the sector is never touched from another thread.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

#include "geo/hooklist.h"
#include "sector/airport.h"
#include "sector/boundeddownload.h"
#include "weather/metarlist.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace kelm {

// name, signature, the planned feature that sets it ("" when built: the wiring must set it)
#define KELM_WEATHER_LINKS(X)                                                                                          \
    /* The sector's airports (RSECTOR.AAIRP); unset or null: no sector, nothing to evaluate. */                       \
    X(airports, QList<oAirport>*(), "")                                                                                \
    /* Connected to the network server, the own call sign, and queueing a line to the server. */                      \
    X(connected, bool(), "")                                                                                           \
    X(callsign, QString(), "")                                                                                         \
    X(send, void(const QString& line), "")

struct WeatherLinks {
    KELM_WEATHER_LINKS(KELM_HOOK_MEMBER)
};
KELM_HOOK_VISITORS(WeatherLinks, KELM_WEATHER_LINKS)

class WeatherState : public QObject {
    Q_OBJECT
public:
    // A download is given up after this long without a byte, and after the deadline however
    // slowly the bytes trickle in (well before the next download is due).
    static constexpr int kDownloadTimeoutMs = 30000;
    static constexpr int kDownloadDeadlineMs = 90000;

    explicit WeatherState(QObject* parent = nullptr);
    ~WeatherState() override;

    void setLinks(WeatherLinks links) { links_ = std::move(links); }
    WeatherLinks& links() { return links_; }
    const WeatherLinks& links() const { return links_; }

    // Starts a download of `url` (the weather service's "/metar.php"); a running one is left to
    // finish instead. Its answer replaces CLSTMETAR, a failure empties it; PCHECKMETAR runs
    // after either.
    void startDownload(const QUrl& url);
    // The largest answer taken; a longer one is cut off there and counts as failed.
    void setDownloadLimit(qint64 bytes) { limits_.maxBytes = bytes; }
    void setDownloadTimes(int idleMs, int totalMs)
    {
        limits_.idleMs = idleMs;
        limits_.totalMs = totalMs;
    }

    // PCHECKMETAR (see metarlist.h): with an empty list, and connected, asks the server for
    // each airport's METAR instead.
    void PCHECKMETAR();
    // The "&D" handler: a server reply appends its METAR, then PCHECKMETAR.
    void PANTCPMETAR(const QString& text);
    // FGETMETAR over CLSTMETAR.
    QString FGETMETAR(const QString& station) const;

    // Replaces the list (as a download does) and evaluates it.
    void setMetarList(const QString& list);

    QString CLSTMETAR;       // the current METAR list
    bool LREADMETAR = false; // a download is running (the shutdown waits for it)

signals:
    // LREADMETAR changed.
    void downloadRunningChanged(bool running);
    // The airports' METAR values and runway marks were evaluated: repaint what shows them.
    void metarsChecked();
    // An airport of the sector has this METAR line now (once per airport per evaluation).
    void stationMetar(const QString& icao, const QString& line);

private:
    void finishDownload(BoundedDownload* download);
    void setRunning(bool on);

    WeatherLinks links_;
    QNetworkAccessManager* nam_ = nullptr;
    QPointer<BoundedDownload> download_;
    DownloadLimits limits_ { kMaxMetarListBytes, kDownloadTimeoutMs, kDownloadDeadlineMs };
};

} // namespace kelm
