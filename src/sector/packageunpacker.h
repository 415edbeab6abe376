#pragma once
// Unpacks a sector package (a ZIP archive) into the sector folder, all or nothing.
//
// An entry with an absolute name, a drive letter or a ".." step, or a link, would write
// outside the folder: such a package is refused whole. The entries are first unpacked into a
// staging folder beside the target and moved into place only when all of them were written;
// a failure on the way puts back what was replaced.
#include <QString>
#include <QStringList>

namespace kelm {

struct UnpackResult {
    bool ok = false;
    QString error;     // what went wrong, for the information box
    QStringList files; // the files written, relative to the target folder
};

UnpackResult unpackPackage(const QString& archivePath, const QString& targetDir);

// Whether an archive entry name stays inside the folder it is unpacked into.
bool isSafeEntryName(const QString& name);

} // namespace kelm
