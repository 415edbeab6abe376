#pragma once
// kelm-atc's command line, read before any window exists so that --help, --version and a mistyped
// option answer on a terminal without a display.
#include <QString>
#include <QStringList>

namespace kelm {

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    bool connect = false; // --connect
    QString recordFile;   // --record FILE
    QString folder;       // --folder DIR
    QString text;         // what to print for Help, Version and Error (usage included)
};

// Reads the arguments (the program name first, as argv gives them). Qt's own window-system
// options (-platform, -display, ...) are accepted and left for the application to take.
CommandLine FREADCOMMANDLINE(const QStringList& arguments);

// "kelm-atc <version>".
QString FVERSIONTEXT();

} // namespace kelm
