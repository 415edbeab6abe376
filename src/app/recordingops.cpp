/*
 * Turns the client's session recorder on and off and tells the user how it went. The toggle looks
 * at the recorder's own state, so no second flag can disagree with it. A start picks a free file
 * name, makes the folder, opens the recorder and then hands it the traffic table rewritten as
 * protocol lines.
 */
#include "app/recordingops.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "app/client.h"
#include "traffic/flightplanmsg.h"
#include "traffic/pilotreport.h"

namespace kelm {

QString newRecordingPath(const Client& client)
{
    const QString dir = QDir(client.shell().RKELCPR.CMNDIR.isEmpty() ? QDir::currentPath() : client.shell().RKELCPR.CMNDIR)
                            .filePath(QStringLiteral("Recordings"));
    const QString stem = QStringLiteral("session-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = QDir(dir).filePath(stem + QStringLiteral(".kelmrec"));
    // With the stem and stem-2 both taken, the loop ends on stem-3. The limit on n keeps it from
    // running on without end.
    for (int n = 2; QFileInfo::exists(path) && n < 1000; ++n)
        path = QDir(dir).filePath(QStringLiteral("%1-%2.kelmrec").arg(stem).arg(n));
    return path;
}

QStringList trafficSnapshot(const Client& client)
{
    QStringList out;
    for (const oTraffic& t : client.traffic().table()) {
        // The position with the higher NTM is used: 120 in RPOST against 115 in RPOS takes RPOST,
        // and a tie takes RPOS. When neither is above 0 there is no report line, but the flight
        // plan may still be written.
        const oTrafPos& p = t.RPOST.NTM > t.RPOS.NTM ? t.RPOST : t.RPOS;
        if (p.NTM > 0) {
            oPilotReport r;
            r.mode = p.SQKID.isEmpty() ? QStringLiteral("N") : p.SQKID.left(1);
            r.callsign = t.CCALL;
            r.squawk = p.CSSR;
            r.lat = p.RGEO.LAT;
            r.lon = p.RGEO.LON;
            r.alt = p.NALT;
            r.speed = p.NSPD;
            r.packed = encodePacked(p.NPTCH, p.NBNK, p.NHDG, p.LONGR);
            out << formatPilotReport(r);
        }
        // A plan is known once "$FP" gave it its aerodromes or its aircraft.
        if (!t.RFP.CDEP.isEmpty() || !t.RFP.CARR.isEmpty() || !t.RFP.CAIRC.isEmpty())
            out << flightPlanLine(formatFlightPlan(t.CCALL, t.RFP));
    }
    return out;
}

void toggleRecording(Client& client)
{
    if (client.recorder().isRecording()) {
        // Path and line count are read before stop(), so the message doesn't depend on what the
        // recorder keeps afterwards.
        const QString path = client.recorder().path();
        const qint64 lines = client.recorder().linesRecorded();
        if (QString error; !client.recorder().stop(&error)) {
            client.FSHOWMESSAGE(QStringLiteral("The session recording could not be saved whole; its last lines are "
                                               "missing:\n%1")
                                    .arg(error),
                                QStringLiteral("ERROR"));
            return;
        }
        client.FSHOWMESSAGE(QStringLiteral("The session recording is saved (%1 lines):\n%2\n\nkelm-sim --replay plays it back.")
                                .arg(lines)
                                .arg(QDir::toNativeSeparators(path)),
                            QStringLiteral("INFO"));
        return;
    }
    const QString path = newRecordingPath(client);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    if (!client.recorder().start(path, &error)) {
        client.FSHOWMESSAGE(QStringLiteral("The session cannot be recorded:\n%1").arg(error), QStringLiteral("ERROR"));
        return;
    }
    // Comes only after a successful start, since the lines go into the recording that start()
    // opened.
    client.recorder().recordSnapshot(trafficSnapshot(client));
}

} // namespace kelm
