/*
 * Composes the clock line and acts on the flags raised for the user interface. PTMRTIME() lowers
 * each flag before acting on it, so one raise leads to one message or download, and flags raised
 * together are handled in the same tick.
 */
#include "app/clocktick.h"

#include "app/appshell.h"

namespace kelm {

QString FCLOCKLINE(const oClockAtis& atis, const QDateTime& utc)
{
    QString line;
    if (!atis.CICAO.isEmpty() && atis.LINSECTOR)
        line += atis.CMTR;
    if (atis.LTMA)
        line += QStringLiteral(" INFO ") + atis.CATISI + QStringLiteral(" - ");
    else
        line += QLatin1Char(' ');
    line += utc.toUTC().toString(QStringLiteral("HH:mm"));
    return line;
}

QString PTMRTIME(AppShell& shell, const QDateTime& utc)
{
    // Without a hook the default record is used, and the line is one blank and the time, such as "
    // 09:05".
    const oClockAtis atis = shell.clockAtisHook ? shell.clockAtisHook() : oClockAtis{};
    const QString line = FCLOCKLINE(atis, utc);
    if (shell.LERRMSG) {
        shell.LERRMSG = false;
        shell.FSHOWMESSAGE(shell.CERRMSG, QStringLiteral("ERROR"));
    }
    if (shell.LUPDPROG) {
        shell.LUPDPROG = false;
        shell.LUPDATINGPROG = true;
        if (shell.updateDownloadHook)
            shell.updateDownloadHook();
    }
    if (shell.LUPDDONE) {
        shell.LUPDDONE = false;
        shell.FSHOWMESSAGE(QStringLiteral("KELM ATC is updated to version ") + shell.CVERUP
                           + QStringLiteral("\rRestart for new version."),
                       QStringLiteral("UPDATE"));
    }
    return line;
}

} // namespace kelm
