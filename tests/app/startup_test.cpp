#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/client.h"
#include "app/startup.h"

#include "support/testdirs.h"

using namespace kelm;

namespace {

using test::writeFile;

struct StartUp : ::testing::Test {
    QTemporaryDir tmp;
    Client c;
    QStringList loaded;
    void SetUp() override
    {
        c.shell().RKELCPR = FPROGFOLDERS(tmp.path());
        c.shell().loadProfileHook = [this](const QString& p) {
            loaded << p;
            return true;
        };
    }
};

} // namespace

TEST_F(StartUp, WithoutLastIniTheSectorChooserOpens)
{
    QSignalSpy chooser(&c.shell(), &AppShell::sectorChooserRequested);
    QSignalSpy done(&c.shell(), &AppShell::startedUp);
    PSTARTPROF(c);
    EXPECT_EQ(chooser.count(), 1);
    EXPECT_EQ(done.count(), 1);
    EXPECT_TRUE(loaded.isEmpty());
}

TEST_F(StartUp, LastIniLoadsTheProfileItNames)
{
    writeFile(tmp.filePath("Profiles/EHAA.cpr"), "[Profile]\r\n");
    writeFile(tmp.filePath("last.ini"), "Profiles/EHAA.cpr\r\nignored\r\n");
    QSignalSpy chooser(&c.shell(), &AppShell::sectorChooserRequested);
    QSignalSpy done(&c.shell(), &AppShell::startedUp);
    PSTARTPROF(c);
    EXPECT_EQ(loaded, QStringList{tmp.filePath("Profiles/EHAA.cpr")});
    EXPECT_EQ(chooser.count(), 0);
    EXPECT_EQ(done.count(), 1);
}

TEST_F(StartUp, LastIniNamingAMissingProfileDoesNothingFurther)
{
    for (const QByteArray& text : {QByteArray("Profiles/gone.cpr\r\n"), QByteArray()}) {
        writeFile(tmp.filePath("last.ini"), text);
        QSignalSpy chooser(&c.shell(), &AppShell::sectorChooserRequested);
        QSignalSpy messages(&c.shell(), &AppShell::messageRequested);
        PSTARTPROF(c);
        EXPECT_TRUE(loaded.isEmpty());
        EXPECT_EQ(chooser.count(), 0);
        EXPECT_EQ(messages.count(), 0);
    }
}

TEST_F(StartUp, RemovesTheProgramFileASelfUpdateLeftBehind)
{
    writeFile(tmp.filePath("kelm-atc.old"), "old program");
    PSTARTPROF(c);
    EXPECT_FALSE(QFile::exists(tmp.filePath("kelm-atc.old")));
}

TEST(VoiceClientInstaller, IsOfferedUntilMarkedDone)
{
    QTemporaryDir tmp;
    EXPECT_TRUE(FTS2SETUP(tmp.path()).isEmpty());
    writeFile(tmp.filePath("setup/ts2.exe"), "MZ");
    const QString path = FTS2SETUP(tmp.path());
    EXPECT_EQ(path, tmp.filePath("setup/ts2.exe"));
    writeFile(path + ".done", "an earlier copy");
    EXPECT_TRUE(PTS2DONE(path));
    EXPECT_TRUE(FTS2SETUP(tmp.path()).isEmpty());
    QFile done(path + ".done");
    ASSERT_TRUE(done.open(QIODevice::ReadOnly));
    EXPECT_EQ(done.readAll(), "MZ");
}

