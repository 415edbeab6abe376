#pragma once
// kelm-sim's weather: a timeline of METARs read from a weather file, so that the weather of a
// session changes while it runs. The web folder serves the current list as "/metar.php" and the
// server answers "&D" requests from the same list.
//
// Weather file (text, "#" starts a comment line):
//   @ 0:00                 a block of METARs in force from 0 minutes 0 seconds after the start
//   EHAM {time} 24012KT 9999 FEW030 08/04 Q1013 NOSIG
//   EHRD {time} 23010KT 9999 SCT025 08/05 Q1013 NOSIG
//   @ 6:00                 from six minutes on: a station named here gets this METAR instead
//   EHAM {time} 06014KT 9999 FEW030 07/03 Q1016 NOSIG
//   repeat 12:00           optional: the timeline starts again after twelve minutes
// A station keeps its METAR until a later block names it again. "{time}" becomes the UTC day
// and time ("141206Z") at which the block came into force, so a METAR reads the same until it
// changes.
#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QString>
#include <QStringList>

namespace kelm::sim {

class SimWeather {
public:
    static constexpr int kMaxBlocks = 1000;
    static constexpr int kMaxLinesPerBlock = 5000;
    static constexpr int kMaxLineChars = 512;

    // Reads a weather file; false with a reason (file and line) when it is not one.
    bool load(const QString& path, QString* error = nullptr);
    bool parse(const QString& text, QString* error = nullptr);

    // The METAR lines in force `elapsedMs` after `start`, one per station, in the order of
    // their first appearance.
    QStringList linesAt(qint64 elapsedMs, const QDateTime& start) const;
    // Which block is in force (changes when the list does).
    int blockAt(qint64 elapsedMs) const;

    bool isEmpty() const { return blocks_.isEmpty(); }
    qint64 repeatMs() const { return repeatMs_; }

private:
    struct Block {
        qint64 fromMs = 0;
        QStringList lines;
    };
    qint64 cycled(qint64 elapsedMs) const;

    QList<Block> blocks_; // ascending fromMs
    qint64 repeatMs_ = 0;
};

class SimServer;
class SimWeb;

// Plays a weather timeline into a server's "&D" answers and a web folder's "/metar.php" from
// the moment it is started.
class SimWeatherFeed : public QObject {
    Q_OBJECT
public:
    SimWeatherFeed(SimWeather weather, SimServer& server, QObject* parent = nullptr);

    void start();
    void serveOn(SimWeb& web);
    // The current list as "/metar.php" gives it: one METAR per line.
    QByteArray metarList() const;

signals:
    void changed(int block);

private:
    void update();

    SimWeather weather_;
    SimServer& server_;
    QDateTime start_;
    QElapsedTimer clock_;
    QTimer timer_;
    int block_ = -2;
};

} // namespace kelm::sim
