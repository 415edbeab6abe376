#include "net/sessionrecorder.h"

#include <QDateTime>

#include "net/recording.h"
#include "net/tcpsession.h"

namespace kelm {

SessionRecorder::SessionRecorder(TcpSession& session, QObject* parent)
    : QObject(parent)
    , session_(session)
{
    flushTimer_.setInterval(kFlushMs);
    connect(&flushTimer_, &QTimer::timeout, this, &SessionRecorder::flush);
}

SessionRecorder::~SessionRecorder()
{
    stop();
}

bool SessionRecorder::start(const QString& path, QString* error)
{
    stop();
    file_.setFileName(path);
    // Unbuffered: what flush() hands over is with the system at once.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file_.errorString());
        return false;
    }
    pending_.clear();
    pending_.reserve(kFlushBytes + 4096);
    pending_ += kRecordingMagic;
    pending_ += "\n# started ";
    pending_ += QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8();
    pending_ += "\n# time (seconds since the start)  direction (< received, > sent)  line\n";
    lines_ = 0;
    clock_.start();
    lastFlushMs_ = 0;
    in_ = connect(&session_, &TcpSession::lineReceived, this, [this](const QString& l) { record('<', l); });
    out_ = connect(&session_, &TcpSession::lineSent, this, [this](const QString& l) { record('>', l); });
    flush();
    flushTimer_.start();
    emit recordingChanged(true);
    return file_.isOpen();
}

void SessionRecorder::stop()
{
    disconnect(in_);
    disconnect(out_);
    flushTimer_.stop();
    if (!file_.isOpen())
        return;
    flush();
    file_.close();
    emit recordingChanged(false);
}

void SessionRecorder::record(char dir, const QString& line)
{
    if (!file_.isOpen())
        return;
    const qint64 now = clock_.elapsed();
    appendRecordingLine(pending_, now, dir, line);
    ++lines_;
    // Also here, not only on the timer: a busy event loop must not hold lines back longer.
    if (pending_.size() >= kFlushBytes || now - lastFlushMs_ >= kFlushMs)
        flush();
}

void SessionRecorder::flush()
{
    lastFlushMs_ = clock_.isValid() ? clock_.elapsed() : 0;
    if (!file_.isOpen() || pending_.isEmpty())
        return;
    const qint64 written = file_.write(pending_);
    if (written != pending_.size()) {
        const QString message = tr("The session recording %1 stopped: %2").arg(file_.fileName(), file_.errorString());
        pending_.clear();
        disconnect(in_);
        disconnect(out_);
        flushTimer_.stop();
        file_.close();
        emit recordingChanged(false);
        emit failed(message);
        return;
    }
    pending_.clear();
}

} // namespace kelm
