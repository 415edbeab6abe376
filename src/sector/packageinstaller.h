#pragma once
// Downloads a sector package from the web folder and installs it into the sector folder:
// the archive is fetched (asynchronously), unpacked all or nothing, deleted, and the colour
// schemes it brought are moved to the colour-scheme folder. Every failure is reported.
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include "sector/boundeddownload.h"
#include "sector/packageunpacker.h"

class QNetworkAccessManager;
class QNetworkReply;
class QTemporaryFile;

namespace kelm {

class PackageInstaller : public QObject {
    Q_OBJECT
public:
    explicit PackageInstaller(QNetworkAccessManager* network, QObject* parent = nullptr);
    ~PackageInstaller() override;

    // webFolder: the client web folder ("…/KeLc3/"); fileName: the package's CFLNM.
    // False (and nothing started) when an install is running or the name is not a plain file name.
    bool install(const QUrl& webFolder, const QString& fileName, const QString& sectorDir,
                 const QString& colourDir);
    bool isBusy() const { return busy_; }
    // Idle time-out (nothing arrived) and total deadline of the download.
    void setTimeout(int ms) { timeoutMs_ = ms; }
    void setDeadline(int ms) { deadlineMs_ = ms; }
    // The largest download taken (a bigger one is stopped and refused) and what its unpacking
    // may write.
    void setLimits(qint64 maxDownloadBytes, const UnpackLimits& unpack)
    {
        maxDownloadBytes_ = maxDownloadBytes;
        unpackLimits_ = unpack;
    }

    // A package name is a plain file name: no folders, nothing leading out of the sector folder.
    static bool isPlainFileName(const QString& name);
    // Moves every "*.clr" file directly in sectorDir to colourDir, replacing same-named ones.
    static bool moveColourSchemes(const QString& sectorDir, const QString& colourDir, QString* error);

signals:
    // "DOWNLOADING SECTOR.." and "INSTALLING SECTOR..", for the wait window.
    void stageChanged(const QString& text);
    // ok: installed; otherwise `error` says why (for the information box).
    void finished(bool ok, const QString& error);

private:
    void downloaded();
    void unpacked();
    void finish(bool ok, const QString& error);

    QNetworkAccessManager* network_;
    QPointer<BoundedDownload> download_;
    QTemporaryFile* archive_ = nullptr;
    QFutureWatcher<UnpackResult> unpacking_;
    QString fileName_;
    QString sectorDir_;
    QString colourDir_;
    int timeoutMs_ = 60000;
    int deadlineMs_ = 10 * 60000;
    qint64 maxDownloadBytes_ = qint64(100) << 20;
    UnpackLimits unpackLimits_;
    bool busy_ = false;
};

} // namespace kelm
