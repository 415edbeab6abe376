/*
 * Runs one package install at a time as a chain of signals: a bounded download into a temporary
 * archive, unpacking on a worker thread, then moving the colour schemes. Each step starts the next
 * from its completion handler, and every way out of a started install goes through finish(), which
 * drops the archive, clears the busy flag and emits the result. The paths and file name are kept
 * in members between the steps, which is why a second install is turned away while one is running.
 */
#include "sector/packageinstaller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTemporaryFile>
#include <QtConcurrent/QtConcurrentRun>

namespace kelm {

PackageInstaller::PackageInstaller(QNetworkAccessManager* network, QObject* parent)
    : QObject(parent)
    , network_(network)
{
    // The watcher brings the worker's result back as a signal to this object, so the steps after
    // unpacking do not run on the worker.
    connect(&unpacking_, &QFutureWatcher<UnpackResult>::finished, this, &PackageInstaller::unpacked);
}

PackageInstaller::~PackageInstaller()
{
    // The order matters: the download writes into archive_ through its callback, and the worker
    // reads the archive by its path. Both must have ended before the archive is deleted.
    delete download_;
    unpacking_.waitForFinished();
    delete archive_;
}

bool PackageInstaller::isPlainFileName(const QString& name)
{
    // Both kinds of slash and the colon are refused on every platform, so "a/b.zip", "a\\b.zip"
    // and "C:b.zip" all fail.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1Char(':')) && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('\0'));
}

bool PackageInstaller::install(const QUrl& webFolder, const QString& fileName, const QString& sectorDir,
                               const QString& colourDir)
{
    if (busy_)
        return false;
    const QString name = fileName.trimmed();
    if (!isPlainFileName(name)) {
        // finish() emits the signal before install() returns, so the caller gets both the message
        // and false.
        busy_ = true;
        finish(false, QStringLiteral("The package name \"%1\" is not a plain file name; nothing was downloaded.").arg(fileName));
        return false;
    }
    busy_ = true;
    fileName_ = name;
    sectorDir_ = sectorDir;
    colourDir_ = colourDir;
    emit stageChanged(QStringLiteral("DOWNLOADING SECTOR.."));

    QDir().mkpath(sectorDir_);
    delete archive_;
    // The archive lies in the sector folder itself, so a folder that cannot be written to shows up
    // before anything is downloaded.
    archive_ = new QTemporaryFile(QDir(sectorDir_).filePath(QStringLiteral(".download-XXXXXX.zip")));
    if (!archive_->open()) {
        finish(false, QStringLiteral("Cannot write into the sector folder %1: %2")
                          .arg(QDir::toNativeSeparators(sectorDir_), archive_->errorString()));
        // True although the install has failed: the outcome was already given through finished().
        return true;
    }
    // Encoding keeps characters such as '#' and '?' part of the name: "a b#1.zip" becomes
    // "a%20b%231.zip". The web folder must end with a slash, or resolved() replaces its last
    // segment.
    QNetworkRequest request(webFolder.resolved(QUrl(QString::fromUtf8(QUrl::toPercentEncoding(name)))));
    // The archive is written slice by slice as it arrives, counted against the cap whatever the
    // server declares; a host that trickles is given up at the deadline.
    download_ = new BoundedDownload(*network_, request, DownloadLimits { maxDownloadBytes_, timeoutMs_, deadlineMs_ }, this,
        [this](const QByteArray& slice) { return archive_ && archive_->write(slice) == slice.size(); });
    connect(download_, &BoundedDownload::finished, this, &PackageInstaller::downloaded);
    return true;
}

void PackageInstaller::downloaded()
{
    // The pointer is cleared first, and the object is released with deleteLater() because this
    // slot runs inside its own signal.
    BoundedDownload* d = download_;
    download_.clear();
    if (!d)
        return;
    d->deleteLater();
    switch (d->outcome()) {
    case BoundedDownload::Outcome::Ok:
        break;
    case BoundedDownload::Outcome::TooLarge:
        finish(false, QStringLiteral("The sector package %1 was refused: it is larger than %2, far more than a sector package holds.")
                          .arg(fileName_, packageSizeText(maxDownloadBytes_)));
        return;
    case BoundedDownload::Outcome::TimedOut:
        finish(false, QStringLiteral("The sector package %1 could not be downloaded: %2.").arg(fileName_, d->errorText()));
        return;
    case BoundedDownload::Outcome::Failed:
        finish(false, QStringLiteral("The sector package %1 could not be downloaded: %2").arg(fileName_, d->errorText()));
        return;
    }
    // Status 0 passes as well as 200; any other status would mean saving an answer that is not the
    // package.
    if (d->httpStatus() != 0 && d->httpStatus() != 200) {
        finish(false, QStringLiteral("The sector package %1 could not be downloaded: the server answered %2.")
                          .arg(fileName_).arg(d->httpStatus()));
        return;
    }
    // Flushing brings out write errors that buffering has held back, and lets the size check see
    // all the data.
    if (!archive_->flush() || archive_->size() == 0) {
        finish(false, QStringLiteral("The sector package %1 could not be downloaded: it is empty or could not be saved.").arg(fileName_));
        return;
    }
    // Closing leaves the file on disk; it is removed only when archive_ is deleted in finish().
    // The worker opens it again by name.
    archive_->close();
    emit stageChanged(QStringLiteral("INSTALLING SECTOR.."));
    // The worker gets its own copies of the path, folder and limits, so it touches no member of
    // this object.
    const QString archivePath = archive_->fileName();
    const QString target = sectorDir_;
    const UnpackLimits limits = unpackLimits_;
    unpacking_.setFuture(QtConcurrent::run([archivePath, target, limits] { return unpackPackage(archivePath, target, limits); }));
}

void PackageInstaller::unpacked()
{
    const UnpackResult result = unpacking_.result();
    if (!result.ok) {
        finish(false, result.error);
        return;
    }
    // The sector files are in place by now. If a scheme cannot be moved, the install is reported
    // as failed but those files stay.
    QString error;
    if (!moveColourSchemes(sectorDir_, colourDir_, &error)) {
        finish(false, error);
        return;
    }
    finish(true, QString());
}

bool PackageInstaller::moveColourSchemes(const QString& sectorDir, const QString& colourDir, QString* error)
{
    const QDir sectors(sectorDir);
    // Takes every scheme lying in the folder, not just those of this package; the filter ignores
    // case, so "X.CLR" counts too.
    const QStringList schemes = sectors.entryList({QStringLiteral("*.clr")}, QDir::Files);
    if (schemes.isEmpty())
        return true;
    if (!QDir().mkpath(colourDir)) {
        if (error)
            *error = QStringLiteral("The colour scheme folder %1 cannot be created.").arg(QDir::toNativeSeparators(colourDir));
        return false;
    }
    for (const QString& name : schemes) {
        const QString dest = QDir(colourDir).filePath(name);
        // QFile::copy does not overwrite, so the old scheme has to go first. The source is removed
        // only after a good copy.
        QFile::remove(dest);
        if (!QFile::copy(sectors.filePath(name), dest)) {
            if (error)
                *error = QStringLiteral("The colour scheme %1 could not be copied to %2.").arg(name, QDir::toNativeSeparators(colourDir));
            return false;
        }
        QFile::remove(sectors.filePath(name));
    }
    return true;
}

void PackageInstaller::finish(bool ok, const QString& error)
{
    // All state is reset before the signal goes out, so a slot connected to finished() may start
    // the next install at once.
    delete archive_; // removes the downloaded archive
    archive_ = nullptr;
    busy_ = false;
    emit finished(ok, error);
}

} // namespace kelm
