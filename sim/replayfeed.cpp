#include "replayfeed.h"

#include <algorithm>
#include <cmath>

#include "simserver.h"

namespace kelm::sim {

namespace {

// The call sign a line is about, for the kept picture; empty for lines that are not kept.
QString pictureKey(const QString& line, bool* leaves)
{
    *leaves = false;
    auto field = [&line](int prefix, int index) {
        return line.mid(prefix).section(QLatin1Char(':'), index, index).trimmed().toUpper();
    };
    if (line.startsWith(QLatin1Char('@')))
        return QStringLiteral("@") + field(1, 1);
    if (line.startsWith(QLatin1Char('%')))
        return QStringLiteral("%") + field(1, 0);
    if (line.startsWith(QLatin1String("$FP")))
        return QStringLiteral("$FP") + field(3, 0);
    if (line.startsWith(QLatin1String("#DP")) || line.startsWith(QLatin1String("#DA"))) {
        *leaves = true;
        return field(3, 0);
    }
    return {};
}

bool ownSessionLine(const QString& line)
{
    return line.startsWith(QLatin1String("!S")) || line.startsWith(QLatin1String("!R"))
        || line.startsWith(QLatin1String("$ER")) || line.startsWith(QLatin1String("$CQ"));
}

} // namespace

ReplayFeed::ReplayFeed(SimServer& server, QObject* parent)
    : QObject(parent)
    , server_(server)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &ReplayFeed::tick);
    // A controller that signs on during the playback sees the picture of the moment at once.
    connect(&server_, &SimServer::stationJoined, this, [this](const QString& callsign) {
        SimStation* s = server_.station(callsign);
        if (!s || s->kind != SimStation::Kind::Atc)
            return;
        for (auto it = picture_.cbegin(); it != picture_.cend(); ++it)
            s->deliver(it.value());
    });
}

bool ReplayFeed::open(const QString& path, QString* error)
{
    path_ = path;
    firstBad_.clear();
    if (!reopen(error))
        return false;
    baseMs_ = 0;
    return true;
}

bool ReplayFeed::reopen(QString* error)
{
    file_.close();
    file_.setFileName(path_);
    if (!file_.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path_, file_.errorString());
        atEnd_ = true;
        next_.reset();
        return false;
    }
    lineNo_ = 0;
    lastMs_ = 0;
    atEnd_ = false;
    next_.reset();
    finishedSent_ = false;
    picture_.clear();
    readNext();
    return true;
}

void ReplayFeed::noteBad(qint64 lineNo, const QString& reason)
{
    if (!firstBad_.isEmpty())
        return;
    firstBad_ = QStringLiteral("line %1: %2").arg(lineNo).arg(reason);
    emit badLine(firstBad_);
}

void ReplayFeed::readNext()
{
    next_.reset();
    while (!atEnd_) {
        if (file_.atEnd()) {
            atEnd_ = true;
            break;
        }
        QByteArray raw = file_.readLine(kRecordingMaxFileLineBytes + 2);
        ++lineNo_;
        if (!raw.endsWith('\n')) {
            if (file_.atEnd()) {
                // The writer always ends its lines: this one was cut off (a crash, a copy).
                atEnd_ = true;
                if (!raw.trimmed().isEmpty())
                    noteBad(lineNo_, QStringLiteral("cut off (no line end)"));
                break;
            }
            // Longer than any recorded line: skip the rest of it without holding it.
            while (!file_.atEnd() && !file_.readLine(64 * 1024).endsWith('\n')) { }
            noteBad(lineNo_, QStringLiteral("line too long"));
            continue;
        }
        raw.chop(1);
        QString error;
        std::optional<oRecordedLine> r = parseRecordingLine(raw, &error);
        if (!r) {
            if (!error.isEmpty())
                noteBad(lineNo_, error);
            continue;
        }
        if (r->ms < lastMs_) {
            noteBad(lineNo_, QStringLiteral("time goes back (%1 after %2)")
                                 .arg(formatRecordingTime(r->ms), formatRecordingTime(lastMs_)));
            continue;
        }
        lastMs_ = r->ms;
        if (r->dir != '<')
            continue;
        next_ = std::move(r);
        return;
    }
}

qint64 ReplayFeed::positionMs() const
{
    if (!playing_ || !clock_.isValid())
        return baseMs_;
    return baseMs_ + qint64(double(clock_.elapsed()) * speed_);
}

void ReplayFeed::play()
{
    if (playing_)
        return;
    clock_.start();
    playing_ = true;
    tick();
}

void ReplayFeed::pause()
{
    if (!playing_)
        return;
    baseMs_ = positionMs();
    playing_ = false;
    timer_.stop();
}

bool ReplayFeed::setSpeed(double speed)
{
    if (!(speed >= kMinSpeed && speed <= kMaxSpeed))
        return false;
    baseMs_ = positionMs();
    clock_.start();
    speed_ = speed;
    if (playing_)
        schedule();
    return true;
}

bool ReplayFeed::remember(const QString& line)
{
    if (ownSessionLine(line))
        return false;
    bool leaves = false;
    const QString key = pictureKey(line, &leaves);
    if (leaves) {
        picture_.remove(QStringLiteral("@") + key);
        picture_.remove(QStringLiteral("%") + key);
        picture_.remove(QStringLiteral("$FP") + key);
    } else if (!key.isEmpty() && key.size() > 1 && (picture_.size() < kMaxStations || picture_.contains(key))) {
        picture_.insert(key, line);
    }
    return true;
}

void ReplayFeed::tick()
{
    if (!playing_)
        return;
    const qint64 now = positionMs();
    int n = 0;
    while (next_ && next_->ms <= now && n < kBatchLines) {
        const QString line = next_->line;
        readNext();
        ++n;
        if (remember(line)) {
            server_.broadcast(line);
            ++passedOn_;
        }
    }
    if (n >= kBatchLines) {
        timer_.start(0);
        return;
    }
    schedule();
}

void ReplayFeed::schedule()
{
    timer_.stop();
    if (!playing_)
        return;
    if (!next_) {
        if (atEnd_ && !finishedSent_) {
            finishedSent_ = true;
            emit finished(lastMs_);
        }
        return;
    }
    const double wait = double(next_->ms - positionMs()) / speed_;
    // Woken at least once a second, so a speed change or a long gap never oversleeps.
    timer_.start(int(std::clamp(std::ceil(wait), 0.0, 1000.0)));
}

void ReplayFeed::seek(qint64 ms)
{
    ms = std::clamp<qint64>(ms, 0, kRecordingMaxMs);
    const QHash<QString, QString> before = picture_;
    // Back: read again from the start (the file is never held whole).
    if (ms < positionMs() && !reopen(nullptr))
        return;
    // Forward: read on to the moment, keeping only the picture.
    while (next_ && next_->ms < ms) {
        const QString line = next_->line;
        readNext();
        remember(line);
    }
    // Stations of the old picture that are not in the new one leave the controllers' screens.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (picture_.contains(it.key()))
            continue;
        if (it.key().startsWith(QLatin1Char('@')))
            server_.broadcast(QStringLiteral("#DP") + it.value().section(QLatin1Char(':'), 1, 1).trimmed());
        else if (it.key().startsWith(QLatin1Char('%')))
            server_.broadcast(QStringLiteral("#DA") + it.value().mid(1).section(QLatin1Char(':'), 0, 0).trimmed());
    }
    sendPicture();
    baseMs_ = ms;
    clock_.start();
    finishedSent_ = false;
    if (playing_)
        schedule();
}

void ReplayFeed::sendPicture()
{
    for (auto it = picture_.cbegin(); it != picture_.cend(); ++it)
        server_.broadcast(it.value());
}

} // namespace kelm::sim
