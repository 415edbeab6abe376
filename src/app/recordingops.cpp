#include "app/recordingops.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "app/client.h"

namespace kelm {

QString newRecordingPath(const Client& client)
{
    const QString dir = QDir(client.shell().RKELCPR.CMNDIR.isEmpty() ? QDir::currentPath() : client.shell().RKELCPR.CMNDIR)
                            .filePath(QStringLiteral("Recordings"));
    const QString stem = QStringLiteral("session-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = QDir(dir).filePath(stem + QStringLiteral(".kelmrec"));
    for (int n = 2; QFileInfo::exists(path) && n < 1000; ++n)
        path = QDir(dir).filePath(QStringLiteral("%1-%2.kelmrec").arg(stem).arg(n));
    return path;
}

void toggleRecording(Client& client)
{
    if (client.recorder().isRecording()) {
        const QString path = client.recorder().path();
        const qint64 lines = client.recorder().linesRecorded();
        client.recorder().stop();
        client.FSHOWMESSAGE(QStringLiteral("The session recording is saved (%1 lines):\n%2\n\nkelm-sim --replay plays it back.")
                                .arg(lines)
                                .arg(QDir::toNativeSeparators(path)),
                            QStringLiteral("INFO"));
        return;
    }
    const QString path = newRecordingPath(client);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    if (!client.recorder().start(path, &error))
        client.FSHOWMESSAGE(QStringLiteral("The session cannot be recorded:\n%1").arg(error), QStringLiteral("ERROR"));
}

} // namespace kelm
