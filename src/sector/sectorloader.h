#pragma once
// Loads sectors without blocking the GUI thread.
//
// A load reads the file and its include files (phase 1) and parses every line (phase 2) on
// worker threads into a new sector built aside; the GUI thread publishes it into the client's
// sector in one assignment, stage by stage (airports, airspace, airways, done), so the picture
// grows while the rest is parsed. A new load or re-parse cancels the running one and starts
// when it has stopped: two parses never overlap, and a superseded load never publishes.
//
// Every publication bumps the sector's NGENERATION, which painters use as a cache key.
#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "sector/atcfreq.h"
#include "sector/sector.h"
#include "sector/sectorparser.h"
#include "sector/sectorreport.h"

namespace kelm {

class SectorLoader : public QObject {
    Q_OBJECT
public:
    // target: the sector that publications replace (the client's RSECTOR); atcfreq: the
    // position frequencies of the "[ATC]" section (the client's AATCFREQ).
    SectorLoader(oSector& target, QList<oATCFreq>& atcfreq, QObject* parent = nullptr);
    ~SectorLoader() override;

    // The folder whose "Include" sub-folder holds the include files (the client's sector
    // folder). Without one, the folder of the sector file itself.
    void setSectorDir(const QString& dir) { sectorDir_ = dir; }
    void setSectorDir(std::function<QString()> dir) { sectorDirFn_ = std::move(dir); }
    QString sectorDir() const { return sectorDirFn_ ? sectorDirFn_() : sectorDir_; }
    // Parse on one thread only (for comparisons; the default uses every core).
    void setSingleThreaded(bool on) { singleThreaded_ = on; }
    // Called on the worker thread before a load reads its files (tests hold a load there, or
    // make it throw, to see how the loader copes).
    void setBeforeRead(std::function<void(const QString& path)> hook) { beforeRead_ = std::move(hook); }

    // Loads a sector file. A load or re-parse already running is cancelled and superseded.
    void load(const QString& path, const SectorParseSettings& settings);
    // Parses the loaded sector's lines again, e.g. after a change of the radar rotation. The
    // files are not read again.
    void reparse(const SectorParseSettings& settings);
    // Stops the running load or re-parse; nothing more of it is published.
    void cancel();

    // A load or re-parse is running or waiting.
    bool isBusy() const { return running_.has_value() || pending_.has_value(); }
    // The files are being read (the chooser refuses another choice meanwhile).
    bool isReading() const { return reading_; }
    quint64 generation() const { return generation_; }
    // What the last finished load or re-parse found.
    const SectorReport& lastReport() const { return report_; }
    // Runs the event loop until nothing is running (tests, tools); false on time-out.
    bool waitForIdle(int timeoutMs = 60000);

signals:
    // Lines read or parsed so far, and what is being done ("Loading Sector File..", "..VOR", ...).
    void progress(qint64 lines, const QString& stage);
    void readingChanged(bool reading);
    // The client's sector was replaced; `generation` is its new NGENERATION.
    void stagePublished(kelm::SectorParser::Stage stage, quint64 generation);
    // A load or re-parse ended: ok = the sector is complete (false when it failed; a cancelled
    // job reports nothing).
    void finished(bool ok, const QString& path);
    // A file could not be read, or the load broke down: the message for the information box
    // (title "ERROR").
    void failed(const QString& message);

private:
    struct Request {
        QString path; // empty for a re-parse
        SectorParseSettings settings;
        oSector text; // for a re-parse: the text part to parse again
        QString sectorDir;
    };
    struct Job {
        quint64 id = 0;
        QString path;
        std::shared_ptr<std::atomic_bool> cancel;
        QFuture<void> future;
    };

    void start(Request request);
    void run(quint64 id, Request request, std::shared_ptr<std::atomic_bool> cancel);
    bool runSteps(quint64 id, Request& request, const std::shared_ptr<std::atomic_bool>& cancel, SectorReport& report);
    void publish(quint64 id, SectorParser::Stage stage, oSector sector, std::optional<QList<oATCFreq>> atcfreq);
    void jobEnded(quint64 id, bool ok, bool cancelled, SectorReport report);
    void setReading(quint64 id, bool reading);

    oSector& target_;
    QList<oATCFreq>& atcfreq_;
    QString sectorDir_;
    std::function<QString()> sectorDirFn_;
    bool singleThreaded_ = false;
    std::function<void(const QString&)> beforeRead_;
    QThreadPool runner_;    // one thread for the job itself
    QThreadPool pool_;      // helpers for parsing in parallel
    std::optional<Job> running_;
    std::optional<Request> pending_;
    quint64 nextId_ = 0;
    quint64 generation_ = 0;
    bool reading_ = false;
    SectorReport report_;
};

} // namespace kelm
