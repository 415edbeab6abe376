// kelm-atc: the KELM ATC radar client. The working directory is the program folder that holds
// the profiles, sector files, colour schemes and sounds.
#include <QApplication>
#include <QCommandLineParser>
#include <QLocale>

#include <cstdio>

#include "app/autoconnect.h"
#include "app/hookcheck.h"
#include "app/ui/mainwiring.h"
#include "app/ui/tfh.h"
#include "geo/vectorstate.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    kelm::clearVectorState();
    QApplication::setApplicationName(QStringLiteral("KELM ATC"));
    QApplication::setOrganizationName(QStringLiteral("KELM"));
    // "." as decimal separator whatever the user's regional settings: files and protocol depend on it.
    QLocale::setDefault(QLocale::c());

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("KELM ATC radar client. Run it in its program folder."));
    options.addHelpOption();
    const QCommandLineOption connectOption(QStringLiteral("connect"),
        QStringLiteral("Sign on once the profile's sector has loaded (the password is taken from "
                       "KELM_PASSWORD when the profile holds none)."));
    options.addOption(connectOption);
    const QCommandLineOption recordOption(QStringLiteral("record"),
        QStringLiteral("Record every line of the session to FILE (docs/recording.md; kelm-sim --replay plays it)."),
        QStringLiteral("FILE"));
    options.addOption(recordOption);
    options.process(app);

    kelm::TfH mainWindow;
    kelm::wireMainWindow(mainWindow);
#ifndef NDEBUG
    kelm::reportUnsetHooks(mainWindow.client());
#endif
    if (options.isSet(recordOption)) {
        QString error;
        if (!mainWindow.client().recorder().start(options.value(recordOption), &error)) {
            std::fprintf(stderr, "kelm-atc: cannot record: %s\n", qPrintable(error));
            return 1;
        }
    }
    if (options.isSet(connectOption))
        kelm::AutoConnect::arm(mainWindow.client(), qEnvironmentVariable("KELM_PASSWORD"));
    mainWindow.show();
    return app.exec();
}
