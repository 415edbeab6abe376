#pragma once
// Records a session: every line the session sends and receives, with its time and direction, in
// the recording format (net/recording.h). The session hands over its lines as its log sees them,
// so a sign-on password is already "****" here. Lines are collected in memory and appended to the
// file at least once a second (and whenever 64 KiB are waiting), so a crash loses at most the
// last second. While nothing is recorded the recorder is not connected to the session at all.
#include <QElapsedTimer>
#include <QFile>
#include <QMetaObject>
#include <QObject>
#include <QStringList>
#include <QTimer>

namespace kelm {

class TcpSession;

class SessionRecorder : public QObject {
    Q_OBJECT
public:
    static constexpr int kFlushMs = 1000;
    static constexpr qsizetype kFlushBytes = 64 * 1024;

    explicit SessionRecorder(TcpSession& session, QObject* parent = nullptr);
    ~SessionRecorder() override;

    // Starts recording into path (created or emptied). False and the reason when the file cannot
    // be written; a recording already running is stopped first.
    bool start(const QString& path, QString* error = nullptr);
    // Writes what is waiting and closes the file; false and the reason when that last write
    // failed (the recording then lacks its last lines).
    bool stop(QString* error = nullptr);
    bool isRecording() const { return file_.isOpen(); }
    QString path() const { return file_.fileName(); }
    qint64 linesRecorded() const { return lines_; }

    // What the client already knew when a recording starts mid-session (flight plans, latest
    // reports), as received lines at time 0 between two comment lines that mark them a snapshot:
    // a replay shows that picture from its start.
    void recordSnapshot(const QStringList& lines);
    // One line, as the session's log has it ('<' received, '>' sent). Public for benchmarks.
    void record(char dir, const QString& line);
    // Appends what is waiting to the file now.
    void flush();

signals:
    void recordingChanged(bool on);
    // Writing failed (disk full, file gone): the recording has stopped.
    void failed(const QString& message);

private:
    // Writes what is waiting; false and the reason when the file took less than all of it.
    bool writePending(QString* error);
    // The recording stops after a failed write (no signals: the caller says what happened).
    void closeAfterFailure();

    TcpSession& session_;
    QFile file_;
    QByteArray pending_;
    QElapsedTimer clock_;
    qint64 lastFlushMs_ = 0;
    qint64 lines_ = 0;
    QTimer flushTimer_;
    QMetaObject::Connection in_, out_;
};

} // namespace kelm
