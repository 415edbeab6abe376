#pragma once
// One HTTP GET held to its limits, whatever the server says or does: the bytes are counted as
// they arrive (read in slices on readyRead, never only at the end, so a chunked body that
// declares nothing is held as well as one with a length that lies), the download is stopped as
// soon as it passes its cap, it is given up when nothing arrives for the idle time, and it ends
// at its total deadline however slowly the server trickles. Qt keeps only a bounded read buffer.
//
// It lives in sector/ because that is the lowest layer that downloads (sector packages); the
// reference lists (comms) and the METAR list (weather) use it too.
#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace kelm {

struct DownloadLimits {
    qint64 maxBytes = 4 * 1024 * 1024;
    int idleMs = 10000;  // nothing arrived for this long: given up
    int totalMs = 60000; // the whole download, however it trickles
};

class BoundedDownload : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Ok, Failed, TooLarge, TimedOut };
    Q_ENUM(Outcome)

    static constexpr qint64 kSliceBytes = 64 * 1024;

    // Starts the GET at once. Without a sink the body is kept (body()); with one, every slice goes
    // to it as it arrives (false from the sink stops the download as failed).
    BoundedDownload(QNetworkAccessManager& nam, QNetworkRequest request, DownloadLimits limits,
        QObject* parent = nullptr, std::function<bool(const QByteArray&)> sink = {});
    ~BoundedDownload() override;

    Outcome outcome() const { return outcome_; }
    bool ok() const { return outcome_ == Outcome::Ok; }
    bool done() const { return done_; }
    int httpStatus() const { return status_; }
    QString errorText() const { return error_; }
    qint64 received() const { return received_; }
    const QByteArray& body() const { return body_; }
    // Stops at once (counted as failed); finished() follows.
    void abort();

signals:
    void finished();

private:
    void drain();
    void stop(Outcome why, const QString& text);
    void complete();

    QPointer<QNetworkReply> reply_;
    DownloadLimits limits_;
    std::function<bool(const QByteArray&)> sink_;
    QTimer deadline_;
    QByteArray body_;
    qint64 received_ = 0;
    int status_ = 0;
    Outcome outcome_ = Outcome::Failed;
    QString error_;
    bool done_ = false;
};

} // namespace kelm
