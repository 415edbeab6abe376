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
    oLoggedLine& slot = ring_[size_t(head_)];
    slot.seq = next_++;
    slot.msUtc = msUtc;
    slot.dir = dir;
    slot.line = line.size() > kMaxLineChars ? line.left(kMaxLineChars) : line; // shared, not copied
    head_ = (head_ + 1) % qsizetype(ring_.size());
    size_ = std::min<qsizetype>(size_ + 1, qsizetype(ring_.size()));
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
    const auto first = std::find_if(all.begin(), all.end(), [from](const oLoggedLine& l) { return l.msUtc >= from; });
    all.erase(all.begin(), first);
    return all;
}

void ProtocolLog::clear()
{
    for (oLoggedLine& l : ring_)
        l = oLoggedLine {};
    head_ = 0;
    size_ = 0;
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
    for (const QString& p : prefixes.left(200).split(separators, Qt::SkipEmptyParts))
        f.prefixes << p.left(3).toUpper();
    f.callsign = callsign.trimmed().left(20).toUpper();
    return f;
}

bool LineFilter::matches(const QString& line) const
{
    if (!prefixes.isEmpty()) {
        const QString p = linePrefix(line);
        if (!std::any_of(prefixes.cbegin(), prefixes.cend(),
                         [&p](const QString& want) { return p.compare(want, Qt::CaseInsensitive) == 0; }))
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
    const QString time = QDateTime::fromMSecsSinceEpoch(l.msUtc, Qt::UTC).toString(QStringLiteral("HH:mm:ss.zzz"));
    return time + QLatin1Char(' ') + QLatin1Char(l.dir) + QLatin1Char(' ') + linePrefix(l.line).leftJustified(3)
        + QStringLiteral("  ") + l.line;
}

} // namespace kelm
