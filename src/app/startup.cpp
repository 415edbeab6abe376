/*
 * Runs the start-up sequence: clears away a replaced program file, chooses between the sector
 * chooser and the last profile, fills the local lists and then announces that the client is up. It
 * also finds a bundled installer and marks it as done by renaming it.
 */
#include "app/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/client.h"
#include "app/prog.h"
#include "sector/prefix.h"

namespace kelm {

// An empty result can mean a missing, unreadable or blank "last.ini"; lastIniExists tells the
// first case from the others and may be null.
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
    // A relative entry is joined to the program folder, while filePath() returns an absolute one
    // unchanged.
    return QDir(cmndir).filePath(first);
}

void PLDLOCALLISTS(Client& c)
{
    const QDir data(QDir(c.shell().RKELCPR.CMNDIR).filePath(QStringLiteral("data")));
    if (c.sector().APREFIX.isEmpty())
        PLDPREFIX(c.sector().APREFIX, QString(), c.shell().RKELCPR.CMNDIR);
    QFile info(data.filePath(QStringLiteral("info.txt")));
    // A package list is a few kilobytes; more than this is not one.
    constexpr qint64 kMaxInfoBytes = 1 << 20;
    if (info.open(QIODevice::ReadOnly))
        c.sector().PLDSSECDWNLD(QString::fromUtf8(info.read(kMaxInfoBytes)));
}

void PSTARTPROF(Client& c)
{
    const QString cmndir = c.shell().RKELCPR.CMNDIR;
    const QString old = QDir(cmndir).filePath(QLatin1String(kProgramFile) + QStringLiteral(".old"));
    if (QFileInfo(old).isFile())
        QFile::remove(old);

    bool hasLastIni = false;
    const QString profile = FLASTPROFILE(cmndir, &hasLastIni);
    // The chooser opens only when "last.ini" is missing. If it exists but names no usable file,
    // neither branch runs and start-up goes on without a profile.
    if (!hasLastIni)
        c.shell().requestSectorChooser();
    else if (!profile.isEmpty() && QFileInfo(profile).isFile() && c.shell().loadProfileHook)
        c.shell().loadProfileHook(profile); // a profile that does not load leaves the defaults, silently
    PLDLOCALLISTS(c);
    c.shell().announceStartedUp();
}

QString FTS2SETUP(const QString& cmndir)
{
    const QString path = QDir(cmndir).filePath(QStringLiteral("setup/ts2.exe"));
    return QFileInfo(path).isFile() ? path : QString();
}

bool PTS2DONE(const QString& installerPath)
{
    const QString done = installerPath + QStringLiteral(".done");
    // QFile::rename() doesn't overwrite, so an earlier ".done" file has to go first. Once renamed,
    // the installer is no longer found by FTS2SETUP.
    if (QFileInfo::exists(done))
        QFile::remove(done);
    return QFile::rename(installerPath, done);
}

} // namespace kelm
