/*
 * Unpacks a ZIP archive in three passes, so that a bad package leaves the existing files as they
 * were. The first pass checks names, links, entry count and declared sizes without writing. The
 * second writes the accepted entries into a temporary folder inside the target, counting the real
 * bytes. The third renames each file into place, setting aside what it replaces so that a failure
 * can be undone. The temporary folder and the set-aside files vanish when the function returns, so
 * any undo must happen before that.
 */
#include "sector/packageunpacker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <memory>

namespace kelm {

namespace {

// zip_discard closes the archive without writing anything back. As a unique_ptr deleter it runs on
// every early return.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// An entry that passed the checks. It is opened later by index, because its cleaned name may
// differ from the one in the archive.
struct Entry {
    zip_uint64_t index;
    QString name; // with '/' separators
    bool dir;
};

QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text is copied before zip_error_fini, which may free the string it came from.
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

} // namespace

QString packageSizeText(qint64 bytes)
{
    // The shift drops fractions: 1.5 MB reads "1 MB", and 65536 bytes read "64 KB".
    return bytes >= (qint64(1) << 20) ? QStringLiteral("%1 MB").arg(bytes >> 20) : QStringLiteral("%1 KB").arg(bytes >> 10);
}

bool isSafeEntryName(const QString& raw)
{
    QString name = raw;
    // Backslashes count as separators, so "..\\x" is caught like "../x".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\0')))
        return false;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return false;
    // Only a whole step of ".." is refused: "a..b" passes, while "a/../b" fails even though it
    // would end up inside the folder.
    for (const QString& part : name.split(QLatin1Char('/'))) {
        if (part == QLatin1String(".."))
            return false;
    }
    return true;
}

UnpackResult unpackPackage(const QString& archivePath, const QString& targetDir, const UnpackLimits& limits)
{
    UnpackResult result;
    int code = 0;
    std::unique_ptr<zip_t, ZipCloser> zip(zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &code));
    if (!zip) {
        result.error = QStringLiteral("%1 is not a readable package: %2").arg(QFileInfo(archivePath).fileName(), zipErrorText(code));
        return result;
    }

    // Check every entry before writing anything.
    const auto tooLarge = [&] {
        return QStringLiteral("The package was refused: it would unpack to more than %1, far more than a sector package holds.")
            .arg(packageSizeText(limits.maxTotalBytes));
    };
    QList<Entry> entries;
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    if (count > limits.maxEntries) {
        result.error = QStringLiteral("The package was refused: it holds %1 entries, more than the %2 a sector package may hold.")
                           .arg(count).arg(limits.maxEntries);
        return result;
    }
    qint64 declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip.get(), zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
            // Each size is capped at one byte above the limit, so a huge declared value can
            // neither turn negative nor overflow the sum, yet still trips the check. With a limit
            // of 100, an entry of 500 counts as 101 and is refused. Entries without a declared
            // size are counted only while unpacking.
            declared += qint64(std::min<zip_uint64_t>(st.size, zip_uint64_t(limits.maxTotalBytes) + 1));
            if (declared > limits.maxTotalBytes) {
                result.error = tooLarge();
                return result;
            }
        }
        const char* rawName = zip_get_name(zip.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = rawName ? QString::fromUtf8(rawName) : QString();
        if (!isSafeEntryName(name)) {
            result.error = QStringLiteral("The package was refused: its entry \"%1\" would be written outside the sector folder.").arg(name);
            return result;
        }
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // For archives made on Unix the upper 16 bits of the attributes hold the file mode, which
        // tells a symbolic link from a file.
        if (zip_file_get_external_attributes(zip.get(), zip_uint64_t(i), 0, &system, &attributes) == 0
            && system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16)) {
            result.error = QStringLiteral("The package was refused: its entry \"%1\" is a link.").arg(name);
            return result;
        }
        QString clean = name;
        clean.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Must be read before cleanPath, which strips the trailing slash that marks a folder.
        const bool dir = clean.endsWith(QLatin1Char('/'));
        clean = QDir::cleanPath(clean);
        // An entry such as "./" names the target folder itself, so there is nothing to unpack.
        if (clean == QLatin1String("."))
            continue;
        entries.append({zip_uint64_t(i), clean, dir});
    }

    if (!QDir().mkpath(targetDir)) {
        result.error = QStringLiteral("The sector folder %1 cannot be created.").arg(QDir::toNativeSeparators(targetDir));
        return result;
    }
    // Staging inside the target normally keeps both on one file system, so moving a file into
    // place is a rename and not a second copy. The folder removes itself on every return.
    QTemporaryDir staging(QDir(targetDir).filePath(QStringLiteral(".unpack-XXXXXX")));
    if (!staging.isValid()) {
        result.error = QStringLiteral("No room to unpack the package in %1.").arg(QDir::toNativeSeparators(targetDir));
        return result;
    }
    const QDir stage(staging.path());

    // Unpack everything into the staging folder, counting what is really written: the sizes an
    // archive declares can lie.
    qint64 written = 0;
    QStringList files;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (const Entry& e : entries) {
        const QString path = stage.filePath(e.name);
        if (e.dir) {
            if (!QDir().mkpath(path)) {
                result.error = QStringLiteral("Cannot create the folder %1.").arg(e.name);
                return result;
            }
            continue;
        }
        // An archive may list a file without an entry for its folder, so the parent is created
        // here too.
        if (!QDir().mkpath(QFileInfo(path).path())) {
            result.error = QStringLiteral("Cannot create the folder for %1.").arg(e.name);
            return result;
        }
        std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(zip.get(), e.index, 0));
        QFile out(path);
        if (!in || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            result.error = QStringLiteral("Cannot unpack %1.").arg(e.name);
            return result;
        }
        while (true) {
            const zip_int64_t got = zip_fread(in.get(), buffer.data(), zip_uint64_t(buffer.size()));
            if (got < 0) {
                result.error = QStringLiteral("The package is damaged: %1 cannot be read.").arg(e.name);
                return result;
            }
            if (got == 0)
                break;
            // Counted over all entries together and checked before the write, so no more than the
            // limit reaches the disk.
            written += got;
            if (written > limits.maxTotalBytes) {
                result.error = tooLarge();
                return result;
            }
            if (out.write(buffer.constData(), got) != got) {
                result.error = QStringLiteral("Cannot write %1: %2").arg(e.name, out.errorString());
                return result;
            }
        }
        // A full disk may show only when buffered data is written out, so a file is listed only
        // after a good flush.
        if (!out.flush()) {
            result.error = QStringLiteral("Cannot write %1: %2").arg(e.name, out.errorString());
            return result;
        }
        files.append(e.name);
    }

    // Move into place, keeping what is replaced until every file is there.
    const QDir target(targetDir);
    // Lies within the staging folder, so the replaced files are deleted with it once the install
    // has succeeded.
    const QDir backup(stage.filePath(QStringLiteral(".replaced")));
    struct Moved {
        QString name;
        bool replaced;
    };
    QList<Moved> moved;
    // Undoes the moves newest first. The new file is removed before the old one returns, because
    // QFile::rename does not overwrite. A file that replaced nothing is just removed.
    auto rollBack = [&] {
        for (qsizetype i = moved.size() - 1; i >= 0; --i) {
            const QString dest = target.filePath(moved[i].name);
            QFile::remove(dest);
            if (moved[i].replaced)
                QFile::rename(backup.filePath(moved[i].name), dest);
        }
    };
    for (const QString& name : std::as_const(files)) {
        const QString dest = target.filePath(name);
        if (!QDir().mkpath(QFileInfo(dest).path())) {
            rollBack();
            result.error = QStringLiteral("Cannot create the folder for %1.").arg(name);
            return result;
        }
        bool replaced = false;
        // An existing file is moved aside rather than deleted: that clears the name for the rename
        // below and keeps the old content for rollBack().
        if (QFileInfo::exists(dest)) {
            const QString keep = backup.filePath(name);
            QDir().mkpath(QFileInfo(keep).path());
            if (!QFile::rename(dest, keep)) {
                rollBack();
                result.error = QStringLiteral("Cannot replace %1.").arg(QDir::toNativeSeparators(dest));
                return result;
            }
            replaced = true;
        }
        if (!QFile::rename(stage.filePath(name), dest)) {
            // This file is not in the moved list yet, so rollBack() would miss it; its old version
            // is put back here first.
            if (replaced)
                QFile::rename(backup.filePath(name), dest);
            rollBack();
            result.error = QStringLiteral("Cannot write %1.").arg(QDir::toNativeSeparators(dest));
            return result;
        }
        // Recorded only after the rename succeeded, so rollBack() never removes a file this run
        // did not put there.
        moved.append({name, replaced});
    }
    // Set only once every file is in place; each earlier return leaves ok false with an error
    // text.
    result.ok = true;
    result.files = files;
    return result;
}

} // namespace kelm
