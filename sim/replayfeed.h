#pragma once
// Plays a session recording (net/recording.h) back through the server: the lines the recorded
// client received go to every signed-on controller at the recorded times, scaled by the speed,
// so a client shows the session again. The file is read line by line as the playback goes,
// never whole. Lines that cannot be read are skipped; the first one is reported.
//
// Not passed on: the lines the recorded client sent, and the lines that belonged to its own
// sign-on and to queries put to it ("!S", "!R", "$ER", "$CQ"): the replay's controllers sign on
// for themselves. The last report and flight plan of every station are kept, so a controller
// that signs on late, or a seek, shows the picture of that moment at once.
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <optional>

#include "net/recording.h"

namespace kelm::sim {

class SimServer;

class ReplayFeed : public QObject {
    Q_OBJECT
public:
    static constexpr double kMinSpeed = 0.25;
    static constexpr double kMaxSpeed = 64;
    // Lines passed on in one event-loop pass at most, so a dense stretch at high speed never
    // holds the server up.
    static constexpr int kBatchLines = 2000;
    // Stations remembered for late-comers and seeks.
    static constexpr int kMaxStations = 20000;

    explicit ReplayFeed(SimServer& server, QObject* parent = nullptr);

    // Opens the recording; false and the reason when it cannot be read at all.
    bool open(const QString& path, QString* error = nullptr);
    // Starts (or continues) the playback.
    void play();
    void pause();
    // 1, 4, 16 (anything from kMinSpeed to kMaxSpeed); the position is kept.
    bool setSpeed(double speed);
    // Jumps to ms into the recording: the controllers are shown the picture of that moment
    // (stations that are gone by then leave, the others are at their last reports).
    void seek(qint64 ms);

    qint64 positionMs() const;
    double speed() const { return speed_; }
    bool isPlaying() const { return playing_; }
    bool isFinished() const { return !next_ && atEnd_; }
    qint64 linesPassedOn() const { return passedOn_; }
    // "line N: reason" of the first line that could not be read, empty while there is none.
    QString firstBadLine() const { return firstBad_; }

signals:
    void badLine(const QString& where);   // the first one only
    void finished(qint64 endMs);          // the recording has been played to its end

private:
    bool reopen(QString* error);
    void readNext();
    void noteBad(qint64 lineNo, const QString& reason);
    void tick();
    void schedule();
    // Keeps the picture up to date; true when the line is to be passed on.
    bool remember(const QString& line);
    void sendPicture();

    SimServer& server_;
    QString path_;
    QFile file_;
    qint64 lineNo_ = 0;
    qint64 lastMs_ = 0;
    bool atEnd_ = true;
    std::optional<oRecordedLine> next_;
    QString firstBad_;

    QElapsedTimer clock_;
    qint64 baseMs_ = 0;   // position when the clock was last started
    double speed_ = 1;
    bool playing_ = false;
    bool finishedSent_ = false;
    QTimer timer_;
    qint64 passedOn_ = 0;

    // Key: the prefix and the station's call sign ("@KLM123", "%EHAM_TWR", "$FPKLM123").
    QHash<QString, QString> picture_;
};

} // namespace kelm::sim
