/*
 * Runs one GET to a single final outcome. Arriving data goes through drain(), which counts it and
 * hands it to the sink or the body; the end comes either through stop(), for every failure, or
 * through the last lines of complete(). Both set done_ first and emit finished() last, so the
 * signal comes once, with the outcome already readable. Destroying the object ends the transfer
 * without that signal.
 */
#include "sector/boundeddownload.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace kelm {

BoundedDownload::BoundedDownload(QNetworkAccessManager& nam, QNetworkRequest request, DownloadLimits limits,
    QObject* parent, std::function<bool(const QByteArray&)> sink)
    : QObject(parent)
    , limits_(limits)
    , sink_(std::move(sink))
{
    // The idle time-out restarts with every byte; the deadline below does not.
    request.setTransferTimeout(limits_.idleMs);
    QNetworkReply* reply = nam.get(request);
    reply_ = reply;
    // Qt reads no further ahead than this; the rest waits in the socket until drained.
    reply->setReadBufferSize(4 * kSliceBytes);
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] {
        stop(Outcome::TimedOut, tr("no complete answer within %1 s").arg(limits_.totalMs / 1000));
    });
    deadline_.start(limits_.totalMs);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        // A declared size over the cap is refused before any of it arrives.
        bool known = false;
        const qint64 length = reply_ ? reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known) : 0;
        if (known && length > limits_.maxBytes)
            stop(Outcome::TooLarge, tr("the answer declares %1 bytes, more than %2").arg(length).arg(limits_.maxBytes));
    });
    connect(reply, &QNetworkReply::readyRead, this, &BoundedDownload::drain);
    connect(reply, &QNetworkReply::finished, this, &BoundedDownload::complete);
}

BoundedDownload::~BoundedDownload()
{
    // Disconnected first, because abort() makes the reply emit finished(), which would call
    // complete() during destruction.
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
}

void BoundedDownload::drain()
{
    // Both conditions are tested again for every slice, since a sink may call abort() and so clear
    // reply_.
    while (reply_ && !done_ && reply_->bytesAvailable() > 0) {
        const QByteArray slice = reply_->read(std::min<qint64>(reply_->bytesAvailable(), kSliceBytes));
        if (slice.isEmpty())
            break;
        // Counted before delivery, so the slice that passes the cap reaches neither sink nor body.
        // Exactly maxBytes is still accepted.
        received_ += slice.size();
        // Counted as it arrives, whatever was declared.
        if (received_ > limits_.maxBytes) {
            stop(Outcome::TooLarge, tr("the answer is larger than %1 bytes").arg(limits_.maxBytes));
            return;
        }
        if (sink_) {
            if (!sink_(slice)) {
                stop(Outcome::Failed, tr("the download could not be saved"));
                return;
            }
        } else {
            body_.append(slice);
        }
    }
}

void BoundedDownload::stop(Outcome why, const QString& text)
{
    if (done_)
        return;
    done_ = true;
    deadline_.stop();
    outcome_ = why;
    error_ = text;
    body_.clear();
    // reply_ is cleared and the signals cut before abort(), so the reply's own finished() cannot
    // re-enter complete().
    if (QNetworkReply* r = reply_) {
        reply_.clear();
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
    emit finished();
}

void BoundedDownload::complete()
{
    if (done_ || !reply_)
        return;
    // Bytes may still be buffered when the reply finishes. Reading them can pass the cap or fail
    // in the sink, hence the second look at done_.
    drain();
    if (done_)
        return;
    QNetworkReply* r = reply_;
    status_ = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (r->error() != QNetworkReply::NoError) {
        // A cancelled reply counts as timed out: stop() and the destructor disconnect before they
        // abort, so a cancellation seen here comes from the idle time-out.
        const bool idle = r->error() == QNetworkReply::OperationCanceledError || r->error() == QNetworkReply::TimeoutError;
        stop(idle ? Outcome::TimedOut : Outcome::Failed, r->errorString());
        return;
    }
    // Status 0 means the reply carried no HTTP status. The body was drained before this test, so a
    // sink may already have received an error page; what it holds counts only once ok() is true.
    if (status_ != 0 && (status_ < 200 || status_ >= 300)) {
        stop(Outcome::Failed, tr("the server answered %1").arg(status_));
        return;
    }
    done_ = true;
    deadline_.stop();
    outcome_ = Outcome::Ok;
    reply_.clear();
    r->disconnect(this);
    r->deleteLater();
    emit finished();
}

void BoundedDownload::abort()
{
    stop(Outcome::Failed, tr("stopped"));
}

} // namespace kelm
