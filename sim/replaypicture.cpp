#include "replaypicture.h"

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

qsizetype ReplayPicture::entryBytes(const QString& key, const QString& line)
{
    // UTF-16 text plus the hash node and two string headers.
    return 2 * (key.size() + line.size()) + 96;
}

void ReplayPicture::clear()
{
    lines.clear();
    bytes = 0;
}

bool ReplayPicture::remember(const QString& line)
{
    if (ownSessionLine(line))
        return false;
    bool leaves = false;
    const QString key = pictureKey(line, &leaves);
    if (leaves) {
        for (const QString& prefix : { QStringLiteral("@"), QStringLiteral("%"), QStringLiteral("$FP") }) {
            const auto it = lines.constFind(prefix + key);
            if (it == lines.cend())
                continue;
            bytes -= entryBytes(it.key(), it.value());
            lines.erase(it);
        }
        return true;
    }
    if (key.size() <= 1 || key == QLatin1String("$FP"))
        return true;
    const auto it = lines.find(key);
    const qsizetype add = entryBytes(key, line);
    if (it != lines.end()) {
        const qsizetype old = entryBytes(key, it.value());
        // A grown line that no longer fits keeps the station at its last one that did.
        if (bytes - old + add <= kMaxBytes) {
            bytes += add - old;
            it.value() = line;
        }
    } else if (lines.size() < kMaxStations && bytes + add <= kMaxBytes) {
        lines.insert(key, line);
        bytes += add;
    }
    return true;
}

} // namespace kelm::sim
