#pragma once
// Finds include files below a sector's include folder the way Windows does: names are matched
// without regard to case, "\" separates folders, trailing blanks and dots of a name are
// ignored. Names that would lead outside the include folder (absolute paths, "..") are
// refused, so a sector from a package can read nothing but its own files.
#include <QByteArray>
#include <QHash>
#include <QString>

namespace kelm {

// Files held in memory instead of on disk, by their clean absolute path ("/s/Include/a.txt"):
// the folders are the paths' prefixes. Lets a fuzzer feed whole sectors without file I/O.
using MemoryFiles = QHash<QString, QByteArray>;

class IncludeResolver {
public:
    // root: the folder no include may leave (the sector folder's "Include"). files: when set,
    // folders are listed from these paths instead of the disk.
    explicit IncludeResolver(const QString& root, const MemoryFiles* files = nullptr);

    const QString& root() const { return root_; }

    // The existing file for `name` below `folder` (a folder below the root), or an empty text
    // when there is none. `refused` is set when the name leaves the root.
    QString findFile(const QString& folder, const QString& name, bool* refused = nullptr);
    // The existing folder `name` below the root, or empty.
    QString findFolder(const QString& name);

private:
    QString resolve(const QString& folder, const QString& name, bool wantDir, bool* refused);
    // The real name of `entry` inside `dir`, matched without regard to case; empty when none.
    QString entryIn(const QString& dir, const QString& entry, bool wantDir);

    QString root_;
    const MemoryFiles* files_ = nullptr;
    // Folder listings, read once per folder: lower-case name -> real name.
    struct Listing {
        QHash<QString, QString> files;
        QHash<QString, QString> dirs;
    };
    QHash<QString, Listing> listings_;
};

} // namespace kelm
