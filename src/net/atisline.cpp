/*
 * Builds and reads ATIS lines with no state of its own. The formatters put the three-character
 * prefix on and the parsers expect it gone, so a formatted line must lose it before it is parsed.
 */
#include "net/atisline.h"

#include "net/protocolnames.h"

namespace kelm {

QString formatAtisClear(const QString& calls)
{
    return QStringLiteral("#AC") + calls + QLatin1Char(':') + kServerName;
}

QString formatAtisLine(const QString& calls, const QString& line)
{
    return QStringLiteral("#AT") + calls + QLatin1Char(':') + kServerName + QStringLiteral(":A:") + line;
}

std::optional<oAtisPublished> parseAtisLine(const QString& text)
{
    const QString tail = QLatin1Char(':') + kServerName + QStringLiteral(":A:");
    const qsizetype at = text.indexOf(tail, 0, Qt::CaseInsensitive);
    // Zero is refused along with -1: the marker at the very start leaves no publisher. The first
    // marker counts, so a later one stays in the line.
    if (at <= 0)
        return std::nullopt;
    oAtisPublished p { text.left(at).trimmed().left(kMaxCallsignChars), text.mid(at + tail.size(), kMaxTextChars) };
    // A colon here means a further field stood before the server name.
    if (p.calls.isEmpty() || p.calls.contains(QLatin1Char(':')))
        return std::nullopt;
    return p;
}

QString formatAtisReply(const oAtisReply& r)
{
    return QStringLiteral("#AT") + r.station + QLatin1Char(':') + r.asker + QLatin1Char(':') + r.line;
}

std::optional<oAtisReply> parseAtisReply(const QString& text)
{
    const qsizetype a = text.indexOf(QLatin1Char(':'));
    const qsizetype b = a < 0 ? -1 : text.indexOf(QLatin1Char(':'), a + 1);
    if (b < 0)
        return std::nullopt;
    oAtisReply r;
    r.station = text.left(a).trimmed().left(kMaxCallsignChars);
    r.asker = text.mid(a + 1, b - a - 1).left(kMaxFieldChars);
    // The line is the rest, ":" and all.
    r.line = text.mid(b + 1, kMaxTextChars).trimmed();
    // An empty line is accepted: "S:A:" gives station S, asker A and no text.
    if (r.station.isEmpty() || r.asker.isEmpty())
        return std::nullopt;
    return r;
}

} // namespace kelm
