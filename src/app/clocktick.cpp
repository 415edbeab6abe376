#include "app/clocktick.h"

#include "app/client.h"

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

QString PTMRTIME(Client& c, const QDateTime& utc)
{
    const oClockAtis atis = c.clockAtisHook ? c.clockAtisHook() : oClockAtis{};
    const QString line = FCLOCKLINE(atis, utc);
    c.LPAINT = true;
    if (c.LERRMSG) {
        c.LERRMSG = false;
        c.FSHOWMESSAGE(c.CERRMSG, QStringLiteral("ERROR"));
    }
    if (c.LUPDPROG) {
        c.LUPDPROG = false;
        c.LUPDATINGPROG = true;
        emit c.updateDownloadRequested();
    }
    if (c.LUPDDONE) {
        c.LUPDDONE = false;
        c.FSHOWMESSAGE(QStringLiteral("KELM ATC is updated to version ") + c.CVERUP
                           + QStringLiteral("\rRestart for new version."),
                       QStringLiteral("UPDATE"));
    }
    return line;
}

} // namespace kelm
