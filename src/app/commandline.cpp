/*
 * Turns the argument list into a CommandLine record and leaves printing and exiting to the caller.
 * Options are declared first, Qt's own included, then the list is parsed; errors are returned
 * before help, help before version, and only what passes all of these yields the run settings. It
 * works without an application object, which is why the usage line is written out here.
 */
#include "app/commandline.h"

#include <QCommandLineParser>

#include "net/clientversion.h"

namespace kelm {

namespace {

QString usage(const QCommandLineParser& parser)
{
    // helpText() names the executable from the application object, which does not exist yet.
    QString text = parser.helpText();
    // Only the first line is replaced: the text from its newline on is kept, and with no newline
    // at all the usage line stands alone.
    const qsizetype firstLine = text.indexOf(QLatin1Char('\n'));
    return QStringLiteral("Usage: kelm-atc [options]") + (firstLine < 0 ? QString() : text.mid(firstLine));
}

} // namespace

QString FVERSIONTEXT()
{
    return QStringLiteral("kelm-atc %1").arg(clientVersionText());
}

CommandLine FREADCOMMANDLINE(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "KELM ATC: an air traffic control radar client for the KELM flight-simulation network.\n"
        "Installed, it keeps its profiles, sector files, colour schemes, sounds, recordings and exams\n"
        "in the user's data folder (filled with the demo on the first start); run from a build or\n"
        "source tree, in the working directory."));
    // Makes "-platform" one option name; by default a single dash would be read as a run of short
    // options, starting with "p". It also means "-connect" works like "--connect".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption connect(QStringLiteral("connect"),
        QStringLiteral("Sign on once the profile's sector has loaded (the password is taken from "
                       "KELM_PASSWORD when the profile holds none)."));
    const QCommandLineOption record(QStringLiteral("record"),
        QStringLiteral("Record every line of the session to FILE (kelm-sim --replay plays it)."),
        QStringLiteral("FILE"));
    const QCommandLineOption folder(QStringLiteral("folder"),
        QStringLiteral("Keep the profiles, sector files, colour schemes and sounds in DIR instead."),
        QStringLiteral("DIR"));
    parser.addOptions({help, version, connect, record, folder});

    // Qt's own options, taken by the application object later; named here only so they are not
    // refused as unknown.
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin", "display",
                             "geometry", "qwindowgeometry", "title", "qwindowtitle", "icon",
                             "qwindowicon", "style", "stylesheet", "session", "qmljsdebugger"}) {
        // The value name makes the option consume its value: in "-platform offscreen" the second
        // word would otherwise be refused as an unexpected argument.
        QCommandLineOption qtOption(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qtOption);
    }
    // These take no value, so the word after them is still checked by itself.
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
        QCommandLineOption qtFlag(QString::fromLatin1(name));
        qtFlag.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qtFlag);
    }

    CommandLine result;
    // parse() reports failure by its result, whereas process() would print the message and end the
    // program itself.
    if (!parser.parse(arguments)) {
        result.action = CommandLine::Action::Error;
        result.text = QStringLiteral("kelm-atc: %1\n\n%2").arg(parser.errorText(), usage(parser));
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.action = CommandLine::Action::Error;
        result.text = QStringLiteral("kelm-atc: unexpected argument '%1'\n\n%2")
                          .arg(parser.positionalArguments().first(), usage(parser));
        return result;
    }
    // Asking for both help and version gives help.
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::Help;
        result.text = usage(parser);
        return result;
    }
    if (parser.isSet(version)) {
        result.action = CommandLine::Action::Version;
        result.text = FVERSIONTEXT() + QLatin1Char('\n');
        return result;
    }
    result.connect = parser.isSet(connect);
    // value() is empty when the option is absent, so an empty string stands for "not given".
    result.recordFile = parser.value(record);
    result.folder = parser.value(folder);
    return result;
}

} // namespace kelm
