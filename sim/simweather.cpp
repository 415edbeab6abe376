/*
 * Turns a text timeline of METAR blocks into the list in force at a given moment and keeps a
 * server supplied with it. parse() fills the blocks and the optional repeat time; blockAt() and
 * linesAt() work out their results from the elapsed time alone. The feed adds the clock: start()
 * fixes the starting moment, a timer calls update(), and the server gets a list when the block
 * index changes. The web page builds its list at each request from the same clock.
 */
#include "simweather.h"

#include <QFile>
#include <QRegularExpression>

#include "simserver.h"
#include "simweb.h"

namespace kelm::sim {

namespace {

// "M:SS" or "SECONDS" -> milliseconds; -1 when it is neither.
qint64 readOffset(const QString& text)
{
    // "6:00" gives 360000 and "90" gives 90000, while "1:75" does not match and gives -1. Five
    // digits at most keep the product far inside 64 bits.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,5})(?::([0-5]\\d))?$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return -1;
    const qint64 a = m.captured(1).toLongLong();
    if (m.captured(2).isEmpty())
        return a * 1000;
    return (a * 60 + m.captured(2).toLongLong()) * 1000;
}

// Returns false so that parse() can report and leave in one statement.
bool failAt(QString* error, int line, const QString& why)
{
    if (error)
        *error = QStringLiteral("line %1: %2").arg(line).arg(why);
    return false;
}

} // namespace

bool SimWeather::load(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("%1: cannot read").arg(path);
        return false;
    }
    // Tested before readAll(), so an oversized file is not read into memory.
    if (f.size() > 16 * 1024 * 1024) {
        if (error)
            *error = QStringLiteral("%1: too large").arg(path);
        return false;
    }
    QString why;
    if (!parse(QString::fromUtf8(f.readAll()), &why)) {
        if (error)
            *error = path + QStringLiteral(": ") + why;
        return false;
    }
    return true;
}

bool SimWeather::parse(const QString& text, QString* error)
{
    // The former timeline goes before the new text is checked: after a failure the object holds
    // only what was read up to the bad line.
    blocks_.clear();
    repeatMs_ = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString l = lines[i].trimmed();
        const int n = i + 1;
        if (l.isEmpty() || l.startsWith(QLatin1Char('#')))
            continue;
        if (l.startsWith(QLatin1Char('@'))) {
            const qint64 from = readOffset(l.mid(1));
            if (from < 0)
                return failAt(error, n, QStringLiteral("\"@\" takes a time M:SS or seconds"));
            // Strictly rising times let blockAt() stop at the first later block. METARs ahead of
            // any "@" have already made a block at 0, so an "@ 0:00" after them is refused.
            if (!blocks_.isEmpty() && from <= blocks_.last().fromMs)
                return failAt(error, n, QStringLiteral("times must increase"));
            if (blocks_.size() >= kMaxBlocks)
                return failAt(error, n, QStringLiteral("too many blocks"));
            blocks_.append(Block { from, {} });
            continue;
        }
        if (l.startsWith(QLatin1String("repeat"), Qt::CaseInsensitive)) {
            repeatMs_ = readOffset(l.mid(6));
            if (repeatMs_ <= 0)
                return failAt(error, n, QStringLiteral("\"repeat\" takes a time M:SS or seconds"));
            continue;
        }
        if (blocks_.isEmpty())
            blocks_.append(Block { 0, {} }); // METARs before any "@" hold from the start
        if (l.size() < 4 || l.size() > kMaxLineChars || l.contains(QLatin1Char(':')) || l.contains(QLatin1Char(';')))
            return failAt(error, n, QStringLiteral("not a METAR line"));
        if (blocks_.last().lines.size() >= kMaxLinesPerBlock)
            return failAt(error, n, QStringLiteral("too many METARs in one block"));
        blocks_.last().lines << l;
    }
    // Checked after the loop because "repeat" may stand on any line. Time within a cycle stays
    // below repeatMs_, so with "repeat 6:00" a block at 6:00 would never come into force.
    if (repeatMs_ > 0 && !blocks_.isEmpty() && repeatMs_ <= blocks_.last().fromMs)
        return failAt(error, int(lines.size()), QStringLiteral("\"repeat\" must come after the last block"));
    return true;
}

qint64 SimWeather::cycled(qint64 elapsedMs) const
{
    if (elapsedMs < 0)
        return 0;
    // With "repeat 12:00", 780000 ms after the start becomes 60000, one minute into the second
    // cycle.
    return repeatMs_ > 0 ? elapsedMs % repeatMs_ : elapsedMs;
}

int SimWeather::blockAt(qint64 elapsedMs) const
{
    const qint64 t = cycled(elapsedMs);
    // Stays -1 when the first block is still to come; linesAt() then returns an empty list.
    int found = -1;
    for (int i = 0; i < blocks_.size() && blocks_[i].fromMs <= t; ++i)
        found = i;
    return found;
}

QStringList SimWeather::linesAt(qint64 elapsedMs, const QDateTime& start) const
{
    const int last = blockAt(elapsedMs);
    // In the same example this is 720000, so a block at 0:00 is stamped twelve minutes after the
    // start, not with the time of the first cycle.
    const qint64 cycleStart = elapsedMs - cycled(elapsedMs);
    QStringList order;
    QHash<QString, QString> byStation;
    for (int i = 0; i <= last; ++i) {
        const QString stamp = start.toUTC().addMSecs(cycleStart + blocks_[i].fromMs).toString(QStringLiteral("ddHHmm")) + QLatin1Char('Z');
        for (QString l : blocks_[i].lines) {
            l.replace(QStringLiteral("{time}"), stamp);
            const QString code = l.left(4).toUpper();
            // The first mention fixes a station's place and later ones replace only its text: EHAM
            // and EHRD followed by a new EHAM gives the new EHAM, then the old EHRD.
            if (!byStation.contains(code))
                order << code;
            byStation.insert(code, l);
        }
    }
    QStringList out;
    for (const QString& code : order)
        out << byStation.value(code);
    return out;
}

SimWeatherFeed::SimWeatherFeed(SimWeather weather, SimServer& server, QObject* parent)
    : QObject(parent)
    , weather_(std::move(weather))
    , server_(server)
{
    timer_.setInterval(250);
    connect(&timer_, &QTimer::timeout, this, &SimWeatherFeed::update);
}

void SimWeatherFeed::start()
{
    start_ = QDateTime::currentDateTimeUtc();
    clock_.start();
    // blockAt() gives -1 or higher, so -2 makes the update() below hand over a list even when no
    // block is in force yet.
    block_ = -2;
    update();
    timer_.start();
}

void SimWeatherFeed::serveOn(SimWeb& web)
{
    // The callback holds a pointer to this feed, which must still exist whenever the page is
    // requested.
    web.setGenerated(QStringLiteral("/metar.php"), [this] { return metarList(); });
}

QByteArray SimWeatherFeed::metarList() const
{
    // Before start() there is no elapsed time to go by, so the page is empty.
    if (!clock_.isValid())
        return {};
    QByteArray out;
    for (const QString& l : weather_.linesAt(clock_.elapsed(), start_))
        out += l.toUtf8() + '\n';
    return out;
}

void SimWeatherFeed::update()
{
    const int now = weather_.blockAt(clock_.elapsed());
    // The timer polls four times a second; this test keeps the server's list and the signal to
    // actual block changes.
    if (now == block_)
        return;
    block_ = now;
    server_.setMetarLines(weather_.linesAt(clock_.elapsed(), start_));
    emit changed(now);
}

} // namespace kelm::sim
