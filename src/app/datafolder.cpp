#include "app/datafolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kelm {

namespace {

// Where the install puts the shared data, relative to the program's folder; the build passes the
// layout it installs with, so a different prefix or datadir still finds it.
#ifndef KELM_SHARE_FROM_BIN
#define KELM_SHARE_FROM_BIN "../share/kelm-atc"
#endif

// The demo data is a few megabytes; a copy that meets more than this is not copying the demo.
constexpr int kMaxSeedFiles = 5000;

bool copyTree(const QString& from, const QString& to, QString* error)
{
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    const QDir source(from);
    int count = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink())
            continue; // the shared data holds no links; never follow one out of it
        if (++count > kMaxSeedFiles) {
            *error = QStringLiteral("the demo data holds more than %1 files").arg(kMaxSeedFiles);
            return false;
        }
        const QString target = QDir(to).filePath(source.relativeFilePath(path));
        if (info.isDir()) {
            if (!QDir().mkpath(target)) {
                *error = QStringLiteral("cannot create %1").arg(QDir::toNativeSeparators(target));
                return false;
            }
            continue;
        }
        QDir().mkpath(QFileInfo(target).absolutePath());
        // Installed files are read-only; the controller's copies are theirs to change.
        if (!QFile::copy(path, target)) {
            *error = QStringLiteral("cannot copy %1 to %2")
                         .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(target));
            return false;
        }
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return true;
}

// The profile the demo opens with: the first one in Profiles, by name.
QString firstProfile(const QString& folder)
{
    const QStringList profiles = QDir(QDir(folder).filePath(QStringLiteral("Profiles")))
                                     .entryList({QStringLiteral("*.cpr")}, QDir::Files, QDir::Name);
    return profiles.isEmpty() ? QString() : QStringLiteral("Profiles/") + profiles.first();
}

} // namespace

InstallLayout FINSTALLLAYOUT(const QString& programDir)
{
    InstallLayout layout;
    if (programDir.isEmpty())
        return layout;
    const QString share = QDir::cleanPath(QDir(programDir).filePath(QStringLiteral(KELM_SHARE_FROM_BIN)));
    if (!QFileInfo(QDir(share).filePath(QStringLiteral("demo"))).isDir())
        return layout;
    layout.shareDir = share;
    layout.installed = true;
    layout.packaged = QFileInfo(QDir(share).filePath(QStringLiteral("packaged"))).isFile();
    return layout;
}

QString FDATAFOLDER(const InstallLayout& layout, const QString& explicitFolder, const QString& workingDir,
                    const QString& userDataLocation)
{
    if (!explicitFolder.isEmpty())
        return QDir(workingDir).absoluteFilePath(explicitFolder);
    if (layout.installed && !userDataLocation.isEmpty())
        return userDataLocation;
    return workingDir;
}

SeedResult PSEEDDATAFOLDER(const QString& folder, const QString& demoDir, QString* error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    QDir dir(folder);
    if (dir.exists() && !dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        return SeedResult::Kept;
    if (!QFileInfo(demoDir).isDir()) {
        *error = QStringLiteral("the demo data %1 is missing").arg(QDir::toNativeSeparators(demoDir));
        return SeedResult::Failed;
    }
    // Filled aside and moved into place in one step, so a failed copy never leaves a half-filled
    // folder that the next start would take for the controller's own.
    const QString stage = QDir::cleanPath(folder) + QStringLiteral(".first-start");
    QDir(stage).removeRecursively();
    auto fail = [&] {
        QDir(stage).removeRecursively();
        return SeedResult::Failed;
    };
    if (!QDir().mkpath(stage)) {
        *error = QStringLiteral("cannot create %1").arg(QDir::toNativeSeparators(stage));
        return fail();
    }
    if (!copyTree(demoDir, stage, error))
        return fail();
    const QString profile = firstProfile(stage);
    if (!profile.isEmpty()) {
        QSaveFile last(QDir(stage).filePath(QStringLiteral("last.ini")));
        if (!last.open(QIODevice::WriteOnly) || last.write(profile.toUtf8() + "\r\n") < 0 || !last.commit()) {
            *error = QStringLiteral("cannot write %1").arg(QDir::toNativeSeparators(last.fileName()));
            return fail();
        }
    }
    if (dir.exists() && !QDir().rmdir(folder)) {
        *error = QStringLiteral("cannot replace the empty folder %1").arg(QDir::toNativeSeparators(folder));
        return fail();
    }
    if (!QDir().rename(stage, folder)) {
        *error = QStringLiteral("cannot move %1 to %2")
                     .arg(QDir::toNativeSeparators(stage), QDir::toNativeSeparators(folder));
        return fail();
    }
    return SeedResult::Seeded;
}

} // namespace kelm
