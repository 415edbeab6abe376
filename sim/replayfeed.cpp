/*
 * Plays a recording against a scaled clock and broadcasts its lines through the server. tick()
 * sends what is due and schedule() arms a single-shot timer for the next line, which cursor_ holds
 * already read. picture_ collects the lines to show to late controllers and after a seek.
 * startSeek() gives copies of cursor and picture to a worker running readTo(), and seekFinished()
 * installs the result; until then seeking_ keeps tick() and schedule() idle.
 */
#include "replayfeed.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

#include "net/stationleft.h"
#include "simserver.h"

namespace kelm::sim {

namespace {

// Reads on to the next line the recorded client received; unreadable lines go to bad(lineNo,
// reason).
template <typename Bad>
void readReceived(ReplayReader& r, ReplayCursor& c, Bad&& bad)
{
    c.next.reset();
    QByteArrayView raw;
    QString error;
    while (!c.atEnd) {
        const ReplayReader::Status status = r.next(&raw);
        if (status == ReplayReader::Status::End) {
            c.atEnd = true;
            break;
        }
        if (status == ReplayReader::Status::TooLong) {
            bad(r.lineNo(), QStringLiteral("line too long"));
            continue;
        }
        if (status == ReplayReader::Status::CutOff) {
            // The writer always ends its lines: this one was cut off (a crash, a copy).
            c.atEnd = true;
            if (!raw.trimmed().isEmpty())
                bad(r.lineNo(), QStringLiteral("cut off (no line end)"));
            break;
        }
        std::optional<oRecordedLine> rec = parseRecordingLine(raw, &error);
        if (!rec) {
            if (!error.isEmpty())
                bad(r.lineNo(), error);
            continue;
        }
        if (rec->ms < c.lastMs) {
            bad(r.lineNo(), QStringLiteral("time goes back (%1 after %2)")
                                .arg(formatRecordingTime(rec->ms), formatRecordingTime(c.lastMs)));
            continue;
        }
        // Advanced before the direction is checked, so sent lines count for the time order too:
        // after one at 5000 ms, a received line at 4000 ms is rejected.
        c.lastMs = rec->ms;
        if (rec->dir != '<')
            continue;
        c.next = std::move(rec);
        break;
    }
    // This is the position after the line held in next, so offset and next must travel together or
    // a line is lost or repeated.
    c.offset = r.position();
    c.lineNo = r.lineNo();
}

} // namespace

ReplayFeed::ReplayFeed(SimServer& server, QObject* parent)
    : QObject(parent)
    , server_(server)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &ReplayFeed::tick);
    connect(&seekWatcher_, &QFutureWatcher<SeekResult>::finished, this, &ReplayFeed::seekFinished);
    // A controller that signs on during the playback sees the picture of the moment at once.
    connect(&server_, &SimServer::stationJoined, this, [this](const QString& callsign) {
        SimStation* s = server_.station(callsign);
        if (!s || s->kind != SimStation::Kind::Atc)
            return;
        for (auto it = picture_.lines.cbegin(); it != picture_.lines.cend(); ++it)
            s->deliver(it.value());
    });
}

ReplayFeed::~ReplayFeed()
{
    // readTo() polls this flag, so the wait below need not last for the whole seek.
    if (cancel_)
        cancel_->store(true);
    seekWatcher_.waitForFinished();
}

bool ReplayFeed::open(const QString& path, QString* error)
{
    path_ = path;
    firstBad_.clear();
    badReportedTo_ = 0;
    badReports_ = 0;
    cursor_ = {};
    picture_.clear();
    playedTo_ = 0;
    baseMs_ = 0;
    finishedSent_ = false;
    if (!reader_.open(path, error)) {
        cursor_.atEnd = true;
        return false;
    }
    readNext();
    return true;
}

void ReplayFeed::noteBad(qint64 lineNo, const QString& reason)
{
    // A seek back reads lines again: each is reported once.
    if (lineNo <= badReportedTo_)
        return;
    badReportedTo_ = lineNo;
    const QString where = QStringLiteral("line %1: %2").arg(lineNo).arg(reason);
    if (firstBad_.isEmpty())
        firstBad_ = where;
    // The first 50 are emitted in full, the 51st as the closing notice, and later ones are only
    // counted.
    if (badReports_ < kMaxBadReports)
        emit badLine(where);
    else if (badReports_ == kMaxBadReports)
        emit badLine(QStringLiteral("further unreadable lines (from line %1) are not listed").arg(lineNo));
    ++badReports_;
}

void ReplayFeed::readNext()
{
    readReceived(reader_, cursor_, [this](qint64 lineNo, const QString& why) { noteBad(lineNo, why); });
}

qint64 ReplayFeed::positionMs() const
{
    if (queuedSeek_)
        return *queuedSeek_;
    if (seeking_)
        return *seeking_;
    if (!playing_ || !clock_.isValid())
        return baseMs_;
    // With a base of 60000 ms, 2500 ms elapsed and speed 4, the position is 70000 ms.
    return baseMs_ + qint64(double(clock_.elapsed()) * speed_);
}

void ReplayFeed::play()
{
    if (playing_)
        return;
    // Restarted so that the time spent paused is not counted as playback.
    clock_.start();
    playing_ = true;
    tick();
}

void ReplayFeed::pause()
{
    if (!playing_)
        return;
    // Must come before playing_ is cleared, because positionMs() then returns the old base without
    // the elapsed time.
    baseMs_ = positionMs();
    playing_ = false;
    timer_.stop();
}

bool ReplayFeed::setSpeed(double speed)
{
    // Written as a negated range so that NaN is refused as well.
    if (!(speed >= kMinSpeed && speed <= kMaxSpeed))
        return false;
    // The time so far is fixed at the old speed first; otherwise 10 seconds played at 1x would
    // turn into 40 on a change to 4x.
    baseMs_ = positionMs();
    clock_.start();
    speed_ = speed;
    if (playing_)
        schedule();
    return true;
}

void ReplayFeed::tick()
{
    if (!playing_ || seeking_)
        return;
    const qint64 now = positionMs();
    int n = 0;
    while (cursor_.next && cursor_.next->ms <= now && n < kBatchLines) {
        const QString line = std::move(cursor_.next->line);
        // One past the line's time: after a line at 5000 ms this is 5001, so a seek to 5000 counts
        // as going back and reads that line again.
        playedTo_ = std::max(playedTo_, cursor_.next->ms + 1);
        readNext();
        ++n;
        if (picture_.remember(line)) {
            server_.broadcast(line);
            ++passedOn_;
        }
    }
    if (n >= kBatchLines) {
        // A zero timeout lets the event loop serve the stations before the next batch.
        timer_.start(0);
        return;
    }
    schedule();
}

void ReplayFeed::schedule()
{
    timer_.stop();
    if (!playing_ || seeking_)
        return;
    if (!cursor_.next) {
        if (cursor_.atEnd && !finishedSent_) {
            finishedSent_ = true;
            emit finished(cursor_.lastMs);
        }
        return;
    }
    const double wait = double(cursor_.next->ms - positionMs()) / speed_;
    // Woken at least once a second, so a speed change or a long gap never oversleeps.
    timer_.start(int(std::clamp(std::ceil(wait), 0.0, 1000.0)));
}

ReplayFeed::SeekResult ReplayFeed::readTo(const QString& path, ReplayCursor from, ReplayPicture picture, qint64 ms,
                                          const std::atomic<bool>* cancel)
{
    SeekResult res;
    ReplayReader r;
    const auto bad = [&res](qint64 lineNo, const QString& why) {
        // Keeps one more than the cap, so that noteBad() can still reach its closing notice.
        if (res.bad.size() <= kMaxBadReports)
            res.bad.append({ lineNo, why });
    };
    if (!r.open(path, &res.error))
        return res;
    if (from.offset >= 0 && r.seek(from.offset, from.lineNo)) {
        res.cursor = std::move(from);
    } else {
        // A fresh cursor or a failed reposition means reading from the start, where the picture
        // handed in would be wrong.
        picture.clear();
        readReceived(r, res.cursor, bad);
    }
    ReplayCursor& c = res.cursor;
    // The first line at or after ms stays in the cursor unremembered, since playback will send it
    // itself.
    for (int n = 0; c.next && c.next->ms < ms; ++n) {
        if ((n & 1023) == 0 && cancel && cancel->load(std::memory_order_relaxed))
            break;
        picture.remember(c.next->line);
        readReceived(r, c, bad);
    }
    res.picture = std::move(picture);
    return res;
}

void ReplayFeed::seek(qint64 ms)
{
    ms = std::clamp<qint64>(ms, 0, kRecordingMaxMs);
    if (seeking_) {
        queuedSeek_ = ms; // the latest wins; started when the running one is done
        return;
    }
    startSeek(ms);
}

void ReplayFeed::startSeek(qint64 ms)
{
    timer_.stop();
    seeking_ = ms;
    // Forward: on from here with the picture as it is. Back: from the start.
    ReplayCursor from;
    ReplayPicture picture;
    if (ms >= playedTo_ && reader_.isOpen()) {
        from = cursor_;
        picture = picture_; // shared until the worker changes it
    }
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    // The worker gets copies and calls a static function, so it never touches the members that the
    // event loop keeps using.
    seekWatcher_.setFuture(QtConcurrent::run([path = path_, from = std::move(from), picture = std::move(picture), ms,
                                                 cancel = cancel_]() mutable {
        return readTo(path, std::move(from), std::move(picture), ms, cancel.get());
    }));
}

void ReplayFeed::seekFinished()
{
    if (!seeking_)
        return;
    const qint64 ms = *seeking_;
    seeking_.reset();
    // The finished result is discarded; picture_ and cursor_ still describe the moment before it,
    // and the next seek starts from them.
    if (queuedSeek_) {
        const qint64 next = *queuedSeek_;
        queuedSeek_.reset();
        startSeek(next);
        return;
    }
    SeekResult res = seekWatcher_.result();
    for (const auto& [lineNo, why] : std::as_const(res.bad))
        noteBad(lineNo, why);
    if (res.error.isEmpty() && res.cursor.offset >= 0 && reader_.seek(res.cursor.offset, res.cursor.lineNo)) {
        const QHash<QString, QString> before = picture_.lines;
        picture_ = std::move(res.picture);
        cursor_ = std::move(res.cursor);
        playedTo_ = ms;
        // Stations of the old picture that are not in the new one leave the controllers' screens.
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (picture_.lines.contains(it.key()))
                continue;
            // The station name is the second field of an "@" line but the first of a "%" line,
            // after its prefix. Entries under other keys send no departure.
            if (it.key().startsWith(QLatin1Char('@')))
                server_.broadcast(formatStationLeft(LeftKind::Pilot, it.value().section(QLatin1Char(':'), 1, 1).trimmed()));
            else if (it.key().startsWith(QLatin1Char('%')))
                server_.broadcast(formatStationLeft(LeftKind::Atc, it.value().mid(1).section(QLatin1Char(':'), 0, 0).trimmed()));
        }
        sendPicture();
    } else if (!res.error.isEmpty()) {
        emit badLine(QStringLiteral("cannot seek: %1").arg(res.error));
    }
    baseMs_ = ms;
    // Keeps the worker's running time out of the position. Clearing the flag below lets the end be
    // announced again after a seek.
    clock_.start();
    finishedSent_ = false;
    emit seekDone(ms);
    if (playing_)
        schedule();
}

void ReplayFeed::sendPicture()
{
    for (auto it = picture_.lines.cbegin(); it != picture_.lines.cend(); ++it)
        server_.broadcast(it.value());
}

} // namespace kelm::sim
