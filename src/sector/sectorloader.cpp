/*
 * Runs one sector job at a time on a worker thread and hands its results to the owning thread
 * through queued calls. A request goes through start, which launches it or parks it behind the
 * running job; run and runSteps do the work on local data, and publish, setReading and jobEnded
 * take it over. The job id and the cancel flag decide whether a queued result still counts. The
 * members for the running and the waiting job are touched on the owning thread alone, so they need
 * no lock.
 */
#include "sector/sectorloader.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include "sector/sectorreader.h"

#include <exception>

namespace kelm {

namespace {
// Parsing progress is posted once per 65536 lines, so that the event queue is not flooded.
constexpr qint64 kProgressStep = 1 << 16;
}

SectorLoader::SectorLoader(oSector& target, QList<oATCFreq>& atcfreq, QObject* parent)
    : QObject(parent)
    , target_(target)
    , atcfreq_(atcfreq)
{
    runner_.setMaxThreadCount(1);
    // The job's own thread only waits while the helpers parse: one helper per core.
    pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

SectorLoader::~SectorLoader()
{
    pending_.reset();
    if (running_) {
        running_->cancel->store(true);
        // The job uses this object and its pools, so the destructor must not go on before it has
        // ended; the flag set above shortens the wait.
        running_->future.waitForFinished();
    }
}

void SectorLoader::load(const QString& path, const SectorParseSettings& settings)
{
    start(Request{path, settings, {}, sectorDir()});
}

void SectorLoader::reparse(const SectorParseSettings& settings)
{
    // A load still in flight is the sector to parse again: restart it with these settings.
    if (pending_) {
        // A waiting load has not begun, so changing its settings is enough.
        pending_->settings = settings;
        if (!pending_->path.isEmpty())
            return;
    }
    if (running_ && !running_->path.isEmpty()) {
        // The running load is cancelled by start, and the same file is read again from the
        // beginning.
        start(Request{running_->path, settings, {}, sectorDir()});
        return;
    }
    // Works on a copy of the text, so the sector on show stays intact until the first stage is
    // published.
    Request r{QString(), settings, target_, QString()};
    r.text.clearParsed();
    start(std::move(r));
}

void SectorLoader::cancel()
{
    // Dropped too, or jobEnded would start it as soon as the running job has stopped.
    pending_.reset();
    if (running_)
        running_->cancel->store(true);
}

// At most one request waits, and a newer one replaces it: if B and then C arrive while A runs, A
// is cancelled, C follows and B is never started.
void SectorLoader::start(Request request)
{
    if (running_) {
        running_->cancel->store(true);
        pending_ = std::move(request);
        return;
    }
    if (request.sectorDir.isEmpty() && !request.path.isEmpty())
        request.sectorDir = QFileInfo(request.path).absolutePath();
    Job job;
    job.id = ++nextId_;
    job.path = request.path;
    job.cancel = std::make_shared<std::atomic_bool>(false);
    const quint64 id = job.id;
    auto cancel = job.cancel;
    job.future = QtConcurrent::run(&runner_, [this, id, request = std::move(request), cancel]() mutable {
        run(id, std::move(request), cancel);
    });
    // Set after the launch without a race: the job reports through queued calls, which are not
    // delivered before control is back in the event loop.
    running_ = std::move(job);
}

// Worker thread: only local state; everything for the GUI thread goes through queued calls.
void SectorLoader::run(quint64 id, Request request, std::shared_ptr<std::atomic_bool> cancel)
{
    SectorReport report;
    bool ok = false;
    const QString name = request.path.isEmpty() ? tr("The sector") : QFileInfo(request.path).fileName();
    // Whatever breaks down in a load (memory, a fault in a parser) ends this load as a failure
    // the user is told of; the loader stays ready for the next one.
    try {
        ok = runSteps(id, request, cancel, report);
    } catch (const std::exception& e) {
        ok = false;
        report.fail(tr("%1: the load broke down (%2).").arg(name, QString::fromLocal8Bit(e.what())));
    } catch (...) {
        ok = false;
        report.fail(tr("%1: the load broke down.").arg(name));
    }
    const bool cancelled = cancel->load();
    // Posted last, so it arrives after the stages and progress queued by this job.
    QMetaObject::invokeMethod(this, [this, id, ok, cancelled, report = std::move(report)]() mutable {
        jobEnded(id, ok, cancelled, std::move(report));
    }, Qt::QueuedConnection);
}

// Reads the file, or takes the text of a re-parse, and then parses it. Exceptions pass through to
// run, which turns them into a failure.
bool SectorLoader::runSteps(quint64 id, Request& request, const std::shared_ptr<std::atomic_bool>& cancel, SectorReport& report)
{
    oSector sector;
    QList<oATCFreq> atcfreq;
    const bool load = !request.path.isEmpty();
    bool ok = true;
    auto post = [this](auto&& f) { QMetaObject::invokeMethod(this, std::forward<decltype(f)>(f), Qt::QueuedConnection); };

    if (load) {
        post([this, id] { setReading(id, true); });
        // Reading ends (for the chooser) however the read ends.
        struct ReadingEnd {
            std::function<void()> f;
            ~ReadingEnd() { f(); }
        } readingEnd{[&] { post([this, id] { setReading(id, false); }); }};
        if (beforeRead_)
            beforeRead_(request.path);
        SectorReadOptions options;
        options.sectorDir = request.sectorDir;
        options.cancel = cancel.get();
        options.pool = singleThreaded_ ? nullptr : &pool_;
        options.progress = [&](qint64 lines, const QString& stage) {
            post([this, id, lines, stage] {
                if (running_ && running_->id == id)
                    emit progress(lines, stage);
            });
        };
        ok = FLDSECTOR(request.path, sector, atcfreq, report, options);
    } else {
        // A re-parse skips the read and leaves the position frequencies as they are, since none
        // are passed to publish.
        sector = std::move(request.text);
    }

    if (ok && !cancel->load()) {
        const qint64 total = sector.textLineCount();
        // The callback may run on several threads. The exchange lets one of them post a given
        // step: 70000 lines give step 1, 130000 are still step 1 and are skipped, 131072 give step
        // 2. Starting at -1 lets step 0 through.
        auto lastStep = std::make_shared<std::atomic<qint64>>(-1);
        bool first = true;
        SectorParser::Options options;
        options.pool = singleThreaded_ ? nullptr : &pool_;
        options.cancel = cancel.get();
        options.report = &report;
        options.stage = [&](SectorParser::Stage stage, const oSector& current) {
            // A copy shares every list with the parser's sector: cheap, and safe to hand over.
            post([this, id, stage, copy = current, freq = first && load ? std::optional(atcfreq) : std::nullopt]() mutable {
                publish(id, stage, std::move(copy), std::move(freq));
            });
            first = false;
        };
        options.progress = [this, id, total, lastStep, post](qint64 done) {
            const qint64 step = done / kProgressStep;
            qint64 last = lastStep->load();
            if (step <= last || !lastStep->compare_exchange_strong(last, step))
                return;
            post([this, id, done, total] {
                if (running_ && running_->id == id)
                    emit progress(done, tr("Parsing %1 of %2 lines..").arg(done).arg(total));
            });
        };
        SectorParser parser(request.settings, options);
        ok = parser.PRDSECTOREXE(sector);
    }
    return ok;
}

void SectorLoader::publish(quint64 id, SectorParser::Stage stage, oSector sector, std::optional<QList<oATCFreq>> atcfreq)
{
    // Drops a stage that was already queued when its job was cancelled or replaced.
    if (!running_ || running_->id != id || running_->cancel->load())
        return;
    target_ = std::move(sector);
    // Set after the assignment, which would otherwise overwrite the number.
    target_.NGENERATION = ++generation_;
    if (atcfreq)
        atcfreq_ = std::move(*atcfreq);
    emit stagePublished(stage, generation_);
}

void SectorLoader::setReading(quint64 id, bool reading)
{
    if (!running_ || running_->id != id || reading_ == reading)
        return;
    reading_ = reading;
    emit readingChanged(reading_);
}

void SectorLoader::jobEnded(quint64 id, bool ok, bool cancelled, SectorReport report)
{
    if (!running_ || running_->id != id)
        return;
    const QString path = running_->path.isEmpty() ? target_.CFILE : running_->path;
    // Cleared before the signals, so that a slot calling load() starts a job at once instead of
    // waiting behind one that has ended.
    running_.reset();
    if (reading_) {
        reading_ = false;
        emit readingChanged(false);
    }
    // A cancelled job leaves the previous report in place and emits neither failed nor finished.
    if (!cancelled) {
        report_ = std::move(report);
        if (!ok && report_.failed)
            emit failed(tr("The sector could not be loaded:\n%1").arg(report_.failure));
        emit finished(ok, path);
    }
    if (pending_) {
        Request next = std::move(*pending_);
        pending_.reset();
        start(std::move(next));
    }
}

// Runs an event loop in slices of 10 ms, because jobEnded arrives as a queued call: a plain sleep
// would block the very event that ends the wait. The time-out is checked between slices and does
// not cancel the job.
bool SectorLoader::waitForIdle(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (isBusy()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

} // namespace kelm
