#pragma once
// Plays a session recording (net/recording.h) back through the server: the lines the recorded
// client received go to every signed-on controller at the recorded times, scaled by the speed,
// so a client shows the session again. The file is read line by line as the playback goes,
// never whole. Lines that cannot be read are skipped and reported.
//
// Not passed on: the lines the recorded client sent, and the lines that belonged to its own
// sign-on and to queries put to it ("!S", "!R", "$ER", "$CQ"): the replay's controllers sign on
// for themselves. The last report and flight plan of every station are kept, so a controller
// that signs on late, or a seek, shows the picture of that moment at once.
//
// A seek reads the recording up to its moment on a worker thread and then moves the playback to
// that line's file position: the server answers its stations all the while.
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <memory>
#include <optional>

#include "net/recording.h"
#include "replaypicture.h"
#include "replayreader.h"

namespace kelm::sim {

class SimServer;

// Where the reading of a recording stands: the next line to play (already read) and the file
// position after it.
struct ReplayCursor {
    qint64 offset = -1; // -1: at the start, before the first line after the header
    qint64 lineNo = 1;
    qint64 lastMs = 0;
    bool atEnd = false;
    std::optional<oRecordedLine> next;
};

class ReplayFeed : public QObject {
    Q_OBJECT
public:
    static constexpr double kMinSpeed = 0.25;
    static constexpr double kMaxSpeed = 64;
    // Lines passed on in one event-loop pass at most, so a dense stretch at high speed never
    // holds the server up.
    static constexpr int kBatchLines = 2000;
    // Unreadable lines reported one by one; after these, only their number.
    static constexpr int kMaxBadReports = 50;

    explicit ReplayFeed(SimServer& server, QObject* parent = nullptr);
    ~ReplayFeed() override;

    // Opens the recording; false and the reason when it cannot be read at all or is not a
    // recording. Bad lines before the first playable one are reported (badLine) from here.
    bool open(const QString& path, QString* error = nullptr);
    // Starts (or continues) the playback.
    void play();
    void pause();
    // 1, 4, 16 (anything from kMinSpeed to kMaxSpeed); the position is kept.
    bool setSpeed(double speed);
    // Jumps to ms into the recording: the controllers are shown the picture of that moment
    // (stations that are gone by then leave, the others are at their last reports). The work is
    // done on a worker thread; seekDone tells when the picture has gone out.
    void seek(qint64 ms);

    qint64 positionMs() const;
    double speed() const { return speed_; }
    bool isPlaying() const { return playing_; }
    bool isSeeking() const { return seeking_.has_value(); }
    bool isFinished() const { return !seeking_ && !cursor_.next && cursor_.atEnd; }
    qint64 linesPassedOn() const { return passedOn_; }
    // "line N: reason" of the first line that could not be read, empty while there is none.
    QString firstBadLine() const { return firstBad_; }
    const ReplayPicture& picture() const { return picture_; }

    // What a seek does on its worker: reads from `from` (with the picture of that moment) to the
    // first received line at or after ms. Bad lines go to `bad` as (line number, reason).
    struct SeekResult {
        ReplayCursor cursor;
        ReplayPicture picture;
        QList<std::pair<qint64, QString>> bad;
        QString error;
    };
    static SeekResult readTo(const QString& path, ReplayCursor from, ReplayPicture picture, qint64 ms,
                             const std::atomic<bool>* cancel = nullptr);

signals:
    void badLine(const QString& where);   // each unreadable line ("line N: reason"), up to a cap
    void finished(qint64 endMs);          // the recording has been played to its end
    void seekDone(qint64 ms);             // a seek's picture has gone out

private:
    void readNext();
    void noteBad(qint64 lineNo, const QString& reason);
    void tick();
    void schedule();
    void startSeek(qint64 ms);
    void seekFinished();
    void sendPicture();

    SimServer& server_;
    QString path_;
    ReplayReader reader_;
    ReplayCursor cursor_;
    QString firstBad_;
    qint64 badReportedTo_ = 0; // line number of the last bad line reported
    int badReports_ = 0;

    QElapsedTimer clock_;
    qint64 baseMs_ = 0;   // position when the clock was last started
    double speed_ = 1;
    bool playing_ = false;
    bool finishedSent_ = false;
    qint64 playedTo_ = 0; // every received line before this moment has been played
    QTimer timer_;
    qint64 passedOn_ = 0;

    ReplayPicture picture_;

    std::optional<qint64> seeking_;     // the moment the running seek goes to
    std::optional<qint64> queuedSeek_;  // asked for while one was running
    std::shared_ptr<std::atomic<bool>> cancel_;
    QFutureWatcher<SeekResult> seekWatcher_;
};

} // namespace kelm::sim
