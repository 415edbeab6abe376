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

// What one package may unpack to: a sector package is some sector and include files and a few
// colour schemes; far more is a damaged or hostile archive (a "zip bomb").
struct UnpackLimits {
    qint64 maxTotalBytes = qint64(512) << 20; // all entries together, unpacked
    qint64 maxEntries = 10000;
};

struct UnpackResult {
    bool ok = false;
    QString error;     // what went wrong, for the information box
    QStringList files; // the files written, relative to the target folder
};

// Refuses the whole package, writing nothing, when it holds more entries or unpacks to more bytes
// than `limits` allow (the sizes the archive declares are checked first, the bytes actually
// unpacked while writing).
UnpackResult unpackPackage(const QString& archivePath, const QString& targetDir, const UnpackLimits& limits = {});

// A size limit as the messages give it: "512 MB", or "64 KB" below a megabyte.
QString packageSizeText(qint64 bytes);

// Whether an archive entry name stays inside the folder it is unpacked into.
bool isSafeEntryName(const QString& name);

} // namespace kelm
