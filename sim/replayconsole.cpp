/*
 * Turns one typed line into calls on the replay feed and returns the text to print. command()
 * normalizes the line, splits it at the first space and tries the commands in order. Those that
 * change the playback answer with status(), which is read after the change; while a seek runs it
 * already shows the target time. A bad argument returns a usage hint and leaves the feed as it
 * was.
 */
#include "replayconsole.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

#include "net/recording.h"
#include "replayfeed.h"

namespace kelm::sim {

QString ReplayConsole::help()
{
    return QStringLiteral("commands: 1x | 4x | 16x | speed N | pause | play | seek TIME (seconds, M:SS, H:MM:SS) | "
                          "+SECONDS | -SECONDS | status | help");
}

QString ReplayConsole::status() const
{
    // The end is tested first because the feed still counts as playing after its last line.
    QString s = QStringLiteral("%1 at %2, %3x")
                    .arg(feed_.isFinished() ? QStringLiteral("at the end")
                             : feed_.isPlaying() ? QStringLiteral("playing")
                                                 : QStringLiteral("paused"),
                         formatRecordingTime(feed_.positionMs()))
                    .arg(feed_.speed());
    if (feed_.isSeeking())
        s += QStringLiteral(" (seeking)");
    if (!feed_.firstBadLine().isEmpty())
        s += QStringLiteral(" (first unreadable %1)").arg(feed_.firstBadLine());
    return s;
}

QString ReplayConsole::command(const QString& text)
{
    const QString t = text.trimmed().toLower().left(200);
    const QString word = t.section(QLatin1Char(' '), 0, 0);
    const QString arg = t.section(QLatin1Char(' '), 1).trimmed();
    if (t.isEmpty() || word == QLatin1String("status"))
        return status();
    if (word == QLatin1String("help") || word == QLatin1String("?"))
        return help();
    if (word == QLatin1String("pause") || word == QLatin1String("p")) {
        feed_.pause();
        return status();
    }
    if (word == QLatin1String("play") || word == QLatin1String("resume") || word == QLatin1String("r")) {
        feed_.play();
        return status();
    }
    // Takes every word ending in "x": "4x" is chopped to "4", while "max" gets the speed hint
    // instead of the unknown-command answer.
    if (word.endsWith(QLatin1Char('x')) || word == QLatin1String("speed")) {
        bool ok = false;
        const double v = (word == QLatin1String("speed") ? arg : word.chopped(1)).toDouble(&ok);
        if (!ok || !feed_.setSpeed(v))
            return QStringLiteral("speed: a number from %1 to %2, e.g. 1x, 4x, 16x")
                .arg(ReplayFeed::kMinSpeed)
                .arg(ReplayFeed::kMaxSpeed);
        return status();
    }
    if (word.startsWith(QLatin1Char('+')) || word.startsWith(QLatin1Char('-'))) {
        bool ok = false;
        const double secs = word.toDouble(&ok);
        // The bound is checked before the cast below, as converting a double too large for qint64
        // is undefined.
        if (!ok || std::abs(secs) > double(kRecordingMaxMs) / 1000)
            return QStringLiteral("+SECONDS or -SECONDS: how far to jump");
        // Jumping "-30" at 10 seconds gives -20000 ms, which becomes 0; seek() limits the far end.
        feed_.seek(std::max<qint64>(0, feed_.positionMs() + qint64(secs * 1000)));
        return status();
    }
    if (word == QLatin1String("seek") || word == QLatin1String("s")) {
        const auto ms = parseRecordingTime(arg);
        if (!ms)
            return QStringLiteral("seek TIME: seconds, M:SS or H:MM:SS into the recording");
        feed_.seek(*ms);
        return status();
    }
    return QStringLiteral("unknown command \"%1\"; %2").arg(word.left(20), help());
}

} // namespace kelm::sim
