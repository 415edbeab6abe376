/*
 * Keeps recent protocol lines in a ring, counts lines nobody handled, and filters and formats
 * lines for display. append() numbers each line without gaps, and since() relies on that to work
 * out a line's slot from its number alone. Two bounds push out old lines, the slot count and the
 * bytes of text, so bytes_ must change with every line stored or dropped. linePrefix() is the
 * shared notion of a line's kind, used by the counter, the filter and the formatter.
 */
#include "net/protocollog.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>

namespace kelm {

ProtocolLog::ProtocolLog(qsizetype capacity)
    : ring_(size_t(std::max<qsizetype>(1, capacity)))
{
}

void ProtocolLog::append(char dir, const QString& line)
{
    append(dir, line, QDateTime::currentMSecsSinceEpoch());
}

void ProtocolLog::append(char dir, const QString& line, qint64 msUtc)
{
    const qsizetype cap = qsizetype(ring_.size());
    oLoggedLine& slot = ring_[size_t(head_)];
    if (size_ == cap)
        bytes_ -= 2 * slot.line.size(); // the oldest line makes room
    slot.seq = next_++;
    slot.msUtc = msUtc;
    slot.dir = dir;
    slot.line = line.size() > kMaxLineChars ? line.left(kMaxLineChars) : line; // shared, not copied
    bytes_ += 2 * slot.line.size();
    head_ = (head_ + 1) % cap;
    size_ = std::min<qsizetype>(size_ + 1, cap);
    // Over the byte bound: the oldest lines go until it holds again (the newest always stays).
    while (bytes_ > kMaxBytes && size_ > 1) {
        // head_ has already moved on, so the oldest line lies size_ slots behind it; adding cap
        // keeps the index from going negative.
        oLoggedLine& oldest = ring_[size_t((head_ - size_ + cap) % cap)];
        bytes_ -= 2 * oldest.line.size();
        // Emptying the slot releases its text, and leaves nothing to subtract when the slot is
        // used again.
        oldest = oLoggedLine {};
        --size_;
    }
}

std::vector<oLoggedLine> ProtocolLog::since(qint64 seq, qint64* missed) const
{
    std::vector<oLoggedLine> out;
    const qint64 oldest = next_ - size_; // seq of the oldest line held
    const qint64 from = std::max(seq + 1, oldest);
    if (missed)
        *missed = std::max<qint64>(0, oldest - (seq + 1));
    if (from >= next_)
        return out;
    out.reserve(size_t(next_ - from));
    const qsizetype cap = qsizetype(ring_.size());
    for (qint64 s = from; s < next_; ++s) {
        const qsizetype back = qsizetype(next_ - s); // 1 = newest
        out.push_back(ring_[size_t((head_ - back + cap) % cap)]);
    }
    return out;
}

std::vector<oLoggedLine> ProtocolLog::lastMs(qint64 ms) const
{
    std::vector<oLoggedLine> all = since(0);
    if (all.empty())
        return all;
    const qint64 from = all.back().msUtc - ms;
    // With lines at 1000, 4000 and 6000 and ms = 2500 the limit is 3500, which leaves the last
    // two. Everything after the first match stays, even if the clock was set back in between.
    const auto first = std::find_if(all.begin(), all.end(), [from](const oLoggedLine& l) { return l.msUtc >= from; });
    all.erase(all.begin(), first);
    return all;
}

void ProtocolLog::clear()
{
    // next_ is not reset: numbers go on rising, so a reader's remembered seq stays valid, and
    // since() counts the cleared lines it had not read as missed.
    for (oLoggedLine& l : ring_)
        l = oLoggedLine {};
    head_ = 0;
    size_ = 0;
    bytes_ = 0;
}

bool ProtocolLog::countUnhandled(const QString& line)
{
    QString prefix = linePrefix(line);
    for (oUnhandledPrefix& u : unhandled_) {
        if (u.prefix == prefix) {
            ++u.count;
            return false;
        }
    }
    // A peer sending ever new prefixes makes no ever longer list.
    if (qsizetype(unhandled_.size()) >= kMaxUnhandledPrefixes - 1) {
        prefix = QStringLiteral("?");
        for (oUnhandledPrefix& u : unhandled_) {
            if (u.prefix == prefix) {
                ++u.count;
                return false;
            }
        }
    }
    unhandled_.push_back({ prefix, 1 });
    return true;
}

QString ProtocolLog::unhandledText() const
{
    QStringList parts;
    for (const oUnhandledPrefix& u : unhandled_)
        parts << u.prefix + QLatin1Char(' ') + QString::number(u.count);
    return parts.join(QStringLiteral(", "));
}

QString linePrefix(const QString& line)
{
    if (line.isEmpty())
        return {};
    const QChar c = line.at(0);
    if (c == QLatin1Char('@') || c == QLatin1Char('%'))
        return line.left(1);
    if (c == QLatin1Char('=') || c == QLatin1Char('!') || c == QLatin1Char('&'))
        return line.left(2);
    return line.left(3);
}

LineFilter LineFilter::fromText(const QString& prefixes, const QString& callsign)
{
    LineFilter f;
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    // "#tm; @n" gives "#TM" and "@N". The cuts to 200, 8 and 20 characters bound what typed text
    // can make the filter hold.
    for (const QString& p : prefixes.left(200).split(separators, Qt::SkipEmptyParts))
        f.prefixes << p.left(8).toUpper();
    f.callsign = callsign.trimmed().left(20).toUpper();
    return f;
}

bool LineFilter::matches(const QString& line) const
{
    if (!prefixes.isEmpty()) {
        // A family's prefix whole ("#TM", not "#T"), or more of the line's start than it ("@N").
        const QString p = linePrefix(line);
        if (!std::any_of(prefixes.cbegin(), prefixes.cend(), [&](const QString& want) {
                return p.compare(want, Qt::CaseInsensitive) == 0
                    || (want.size() > p.size() && line.startsWith(want, Qt::CaseInsensitive));
            }))
            return false;
    }
    if (callsign.isEmpty())
        return true;
    // Any field equal to the call sign: sender, addressee, a pilot report's call sign.
    const QStringView rest = QStringView(line).mid(linePrefix(line).size());
    for (const QStringView field : rest.split(QLatin1Char(':'))) {
        if (field.trimmed().compare(callsign, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString formatLoggedLine(const oLoggedLine& l)
{
    // By hand: the inspector formats thousands of these a second, and QDateTime's formatting
    // costs microseconds each.
    const qint64 day = ((l.msUtc % 86'400'000) + 86'400'000) % 86'400'000;
    const int ms = int(day % 1000);
    const int sec = int(day / 1000 % 60);
    const int min = int(day / 60'000 % 60);
    const int hour = int(day / 3'600'000);
    const QString prefix = linePrefix(l.line);
    QString out;
    // 20 is the fixed part: 12 for the time, 3 for the direction with its blanks, 3 for the padded
    // prefix and 2 blanks.
    out.reserve(20 + l.line.size());
    auto two = [&out](int v) {
        out += QLatin1Char(char('0' + v / 10));
        out += QLatin1Char(char('0' + v % 10));
    };
    two(hour);
    out += QLatin1Char(':');
    two(min);
    out += QLatin1Char(':');
    two(sec);
    out += QLatin1Char('.');
    // two() writes exactly two digits, so the hundreds go first: 7 ms comes out as "0" and "07".
    out += QLatin1Char(char('0' + ms / 100));
    two(ms % 100);
    out += QLatin1Char(' ');
    out += QLatin1Char(l.dir);
    out += QLatin1Char(' ');
    out += prefix;
    for (qsizetype i = prefix.size(); i < 3; ++i)
        out += QLatin1Char(' ');
    out += QLatin1String("  ");
    out += l.line;
    return out;
}

} // namespace kelm
