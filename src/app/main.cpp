// kelm-atc: the KELM ATC radar client. Its data folders (profiles, sector files, colour schemes,
// sounds) are the user's data location when installed, the working directory otherwise
// (app/datafolder.h says how it decides).
#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QStandardPaths>

#include <cstdio>

#include "app/autoconnect.h"
#include "app/commandline.h"
#include "app/datafolder.h"
#include "app/hookcheck.h"
#include "app/ui/mainwiring.h"
#include "app/ui/tfh.h"
#include "geo/vectorstate.h"

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const kelm::CommandLine options = kelm::FREADCOMMANDLINE(arguments);
    switch (options.action) {
    case kelm::CommandLine::Action::Help:
    case kelm::CommandLine::Action::Version:
        std::fputs(qPrintable(options.text), stdout);
        return 0;
    case kelm::CommandLine::Action::Error:
        std::fputs(qPrintable(options.text), stderr);
        return 2;
    case kelm::CommandLine::Action::Run:
        break;
    }

    QApplication app(argc, argv);
    kelm::clearVectorState();
    QApplication::setApplicationName(QStringLiteral("KELM ATC"));
    QApplication::setOrganizationName(QStringLiteral("KELM"));
    // "." as decimal separator whatever the user's regional settings: files and protocol depend on it.
    QLocale::setDefault(QLocale::c());

    const kelm::InstallLayout layout = kelm::FINSTALLLAYOUT(QCoreApplication::applicationDirPath());
    const QString folder = kelm::FDATAFOLDER(layout, options.folder, QDir::currentPath(),
                                             QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    if (layout.installed && options.folder.isEmpty()) {
        QString error;
        if (kelm::PSEEDDATAFOLDER(folder, QDir(layout.shareDir).filePath(QStringLiteral("demo")), &error)
            == kelm::SeedResult::Failed)
            std::fprintf(stderr, "kelm-atc: the demo data was not copied to %s: %s\n", qPrintable(folder),
                         qPrintable(error));
    }

    kelm::TfH mainWindow(folder);
    mainWindow.client().shell().RINSTALL = layout;
    kelm::wireMainWindow(mainWindow);
    // In every build: a feature that does nothing must say so (ABOUT lists the same).
    kelm::reportUnsetHooks(mainWindow.client());
    if (!options.recordFile.isEmpty()) {
        QString error;
        if (!mainWindow.client().recorder().start(options.recordFile, &error)) {
            std::fprintf(stderr, "kelm-atc: cannot record: %s\n", qPrintable(error));
            return 1;
        }
    }
    if (options.connect)
        kelm::AutoConnect::arm(mainWindow.client(), qEnvironmentVariable("KELM_PASSWORD"));
    mainWindow.show();
    return app.exec();
}
