#pragma once
// The sector chooser "SECTORS": the sector files of the sector folder ("LOCAL", OPEN loads
// one) and the packages of the web folder ("SERVER", DWN downloads and installs one). Loading
// runs in the background; the chooser stays open and shows how far it got.
#include <QNetworkAccessManager>
#include <QStringList>

#include "app/ui/toolwindow.h"
#include "sector/packageinstaller.h"

class QLabel;
class QSplitter;

namespace kelm {

class Client;
class ActionGrid;
class TfWait;
class TfYesNo;

class TfOpSec : public ToolWindow {
    Q_OBJECT
public:
    TfOpSec(Client& client, TfYesNo& yesNo, TfWait& wait, QWidget* parent = nullptr);
    ~TfOpSec() override;

    ActionGrid* sgLocal() const { return sgLocal_; }
    ActionGrid* sgServer() const { return sgServer_; }
    QLabel* statusLabel() const { return status_; }
    PackageInstaller& installer() { return installer_; }
    // Full paths of the sector files listed, while the chooser is shown.
    const QStringList& RFILES() const { return rfiles_; }

    // The local list from RFILES and the server list from the client's packages.
    void PSETLOC();
    void PSETDOWN();
    // "OPEN" of a local row and "DWN" of a server row.
    void sgLocalClick(int row);
    void sgServerClick(int row);

    // The sector files directly in a folder ("*.ksx", no sub-folders).
    static QStringList sectorFiles(const QString& folder);

signals:
    // Shown or hidden: the "SECTOR" menu entry colours its text by this.
    void visibleChanged(bool visible);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FormShow();
    void showProgress(qint64 lines, const QString& stage);
    void loadFinished(bool ok, const QString& path);
    void installFinished(bool ok, const QString& error);

    Client& client_;
    TfYesNo& yesNo_;
    TfWait& wait_;
    QNetworkAccessManager network_;
    PackageInstaller installer_;
    QStringList rfiles_;
    QSplitter* splitter_ = nullptr;
    ActionGrid* sgLocal_ = nullptr;
    ActionGrid* sgServer_ = nullptr;
    QLabel* status_ = nullptr;
    QString loadingName_;
};

} // namespace kelm
