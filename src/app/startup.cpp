#include "app/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/client.h"
#include "app/prog.h"

namespace kelm {

QString FLASTPROFILE(const QString& cmndir, bool* lastIniExists)
{
    QFile f(QDir(cmndir).filePath(QStringLiteral("last.ini")));
    const bool exists = f.exists();
    if (lastIniExists)
        *lastIniExists = exists;
    if (!exists || !f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString first = QString::fromLocal8Bit(f.readLine(4096)).trimmed();
    if (first.isEmpty())
        return {};
    return QDir(cmndir).filePath(first);
}

void PSTARTPROF(Client& c)
{
    const QString cmndir = c.RKELCPR.CMNDIR;
    const QString old = QDir(cmndir).filePath(QLatin1String(kProgramFile) + QStringLiteral(".old"));
    if (QFileInfo(old).isFile())
        QFile::remove(old);

    bool hasLastIni = false;
    const QString profile = FLASTPROFILE(cmndir, &hasLastIni);
    if (!hasLastIni)
        emit c.sectorChooserRequested();
    else if (!profile.isEmpty() && QFileInfo(profile).isFile() && c.loadProfileHook)
        c.loadProfileHook(profile); // a profile that does not load leaves the defaults, silently
    emit c.startedUp();
}

QString FTS2SETUP(const QString& cmndir)
{
    const QString path = QDir(cmndir).filePath(QStringLiteral("setup/ts2.exe"));
    return QFileInfo(path).isFile() ? path : QString();
}

bool PTS2DONE(const QString& installerPath)
{
    const QString done = installerPath + QStringLiteral(".done");
    if (QFileInfo::exists(done))
        QFile::remove(done);
    return QFile::rename(installerPath, done);
}

} // namespace kelm
