#include <gtest/gtest.h>

#include "app/commandline.h"
#include "net/clientversion.h"

using namespace kelm;
using Action = CommandLine::Action;

TEST(CommandLine, OptionsHelpVersionAndMistakes)
{
    struct Case {
        QStringList args;
        Action action;
        const char* textHas;
    } cases[] = {
        {{}, Action::Run, ""},
        {{"--connect", "--record", "/tmp/s.krec", "--folder", "d"}, Action::Run, ""},
        {{"-platform", "offscreen", "--connect"}, Action::Run, ""}, // Qt's own options pass through
        {{"--help"}, Action::Help, "--record <FILE>"},
        {{"-h"}, Action::Help, "Usage: kelm-atc [options]"},
        {{"--version"}, Action::Version, "kelm-atc "},
        {{"--bogus"}, Action::Error, "Unknown option 'bogus'"},
        {{"--record"}, Action::Error, "Missing value after '--record'"},
        {{"stray"}, Action::Error, "unexpected argument 'stray'"},
    };
    for (const Case& c : cases) {
        const CommandLine line = FREADCOMMANDLINE(QStringList{"kelm-atc"} + c.args);
        EXPECT_EQ(line.action, c.action) << qPrintable(c.args.join(' '));
        EXPECT_TRUE(line.text.contains(QString::fromUtf8(c.textHas))) << qPrintable(line.text);
        if (c.action == Action::Error) { // a mistake shows how to do it right
            EXPECT_TRUE(line.text.contains("Usage: kelm-atc")) << qPrintable(line.text);
        }
    }
    const CommandLine run = FREADCOMMANDLINE({"kelm-atc", "--connect", "--record", "/tmp/s.krec", "--folder", "d"});
    EXPECT_TRUE(run.connect);
    EXPECT_EQ(run.recordFile, "/tmp/s.krec");
    EXPECT_EQ(run.folder, "d");
    // Every option a user can give is in the help.
    const QString help = FREADCOMMANDLINE({"kelm-atc", "--help"}).text;
    for (const char* option : {"--connect", "--record", "--folder", "--help", "--version"})
        EXPECT_TRUE(help.contains(option)) << option;
    EXPECT_FALSE(help.contains("platform")); // Qt's options are Qt's to document
    EXPECT_EQ(FREADCOMMANDLINE({"kelm-atc", "-v"}).text, "kelm-atc " + clientVersionText() + "\n");
}
