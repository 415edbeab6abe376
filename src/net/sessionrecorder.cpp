/*
 * Copies the session's traffic into a file while a recording runs. The session's signals lead to
 * record(), which adds a timed line to `pending_`; flush() passes that buffer to writePending(),
 * which alone writes to the file. An open `file_` is what marks a running recording, so the other
 * methods test it first. A failed write during recording ends it and is reported by signal, while
 * start() and stop() return their failures to the caller.
 */
#include "net/sessionrecorder.h"

#include <QDateTime>

#include <algorithm>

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
    // Ends a running recording first, which also emits recordingChanged(false) before the new one
    // begins.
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
    // The header goes out at once, so a file that cannot be written (a full disk) is refused here.
    if (QString why; !writePending(&why)) {
        closeAfterFailure();
        if (error)
            *error = why;
        return false;
    }
    // Connected only once the header is written, so a failed start leaves no connection and emits
    // nothing for the new recording.
    in_ = connect(&session_, &TcpSession::lineReceived, this, [this](const QString& l) { record('<', l); });
    out_ = connect(&session_, &TcpSession::lineSent, this, [this](const QString& l) { record('>', l); });
    flushTimer_.start();
    emit recordingChanged(true);
    return true;
}

bool SessionRecorder::stop(QString* error)
{
    // Disconnected before the last write, so no further line reaches the buffer. For a recorder
    // that was not started these calls do nothing, which lets start() and the destructor call
    // stop() at any time.
    disconnect(in_);
    disconnect(out_);
    flushTimer_.stop();
    if (!file_.isOpen())
        return true;
    QString why;
    bool ok = writePending(&why);
    file_.close();
    // Closing can fail even after each byte was accepted, so the file is asked once more.
    if (ok && file_.error() != QFileDevice::NoError) {
        ok = false;
        why = tr("%1: %2").arg(file_.fileName(), file_.errorString());
    }
    if (!ok && error)
        *error = why;
    emit recordingChanged(false);
    return ok;
}

bool SessionRecorder::writePending(QString* error)
{
    if (pending_.isEmpty())
        return true;
    // Clears an older error, which would otherwise be named as the reason for this write.
    file_.unsetError();
    // A full disk may take part of it: the rest is tried again, and that write names the error.
    qint64 written = 0;
    while (written < pending_.size()) {
        const qint64 n = file_.write(pending_.constData() + written, pending_.size() - written);
        // Covers both -1 for an error and 0 for no progress, which would loop forever.
        if (n <= 0)
            break;
        written += n;
    }
    if (written == pending_.size()) {
        pending_.clear();
        return true;
    }
    QString reason = file_.errorString();
    if (file_.error() == QFileDevice::NoError || reason.isEmpty())
        reason = tr("only %1 of %2 bytes were written").arg(std::max<qint64>(0, written)).arg(pending_.size());
    if (error)
        *error = tr("%1: %2").arg(file_.fileName(), reason);
    // Dropped on failure as well: part of it may already be in the file, and writing the buffer
    // again would repeat that part.
    pending_.clear();
    return false;
}

void SessionRecorder::closeAfterFailure()
{
    disconnect(in_);
    disconnect(out_);
    flushTimer_.stop();
    file_.close();
}

// Call it right after start(): the lines get time 0 whatever the clock says, so later on they
// would stand behind lines with higher times.
void SessionRecorder::recordSnapshot(const QStringList& lines)
{
    if (!file_.isOpen() || lines.isEmpty())
        return;
    pending_ += "# snapshot: what the client knew when the recording started\n";
    for (const QString& line : lines)
        appendRecordingLine(pending_, 0, '<', line);
    pending_ += "# end of the snapshot\n";
    lines_ += lines.size();
    flush();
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
    // The clock is not valid before the first start(), and flush() can be called then.
    lastFlushMs_ = clock_.isValid() ? clock_.elapsed() : 0;
    if (!file_.isOpen())
        return;
    if (QString why; !writePending(&why)) {
        // Closed before the signals, so a slot sees isRecording() as false and may start a new
        // recording.
        closeAfterFailure();
        emit recordingChanged(false);
        emit failed(tr("The session recording stopped: %1").arg(why));
    }
}

} // namespace kelm
