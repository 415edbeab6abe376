// The PROFILE list's RECORD and DIAGNOSTICS entries: what a press leaves on disk and tells the user.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "app/client.h"
#include "app/prog.h"
#include "app/ui/barbutton.h"
#include "app/ui/menubar.h"
#include "app/wincolor.h"
#include "net/recording.h"

using namespace kelm;

TEST(MenuBar, RecordStartsAndStopsARecordingAndDiagnosticsWritesABundle)
{
    QTemporaryDir dir;
    Client client;
    client.shell().RKELCPR = FPROGFOLDERS(dir.path());
    QWidget window;
    MenuBar menu(client, &window, &window);
    QSignalSpy messages(&client.shell(), &AppShell::messageRequested);

    menu.press(menutag::Record);
    ASSERT_TRUE(client.recorder().isRecording());
    EXPECT_EQ(menu.button(menutag::Record)->labelColor(), winColor(0x00C6C6));
    const QString path = client.recorder().path();
    EXPECT_TRUE(path.startsWith(dir.filePath(QStringLiteral("Recordings/session-"))));
    client.session().send(QStringLiteral("#TMEHAA_CTR:@23850:recorded"));
    EXPECT_EQ(messages.count(), 0);

    menu.press(menutag::Record);
    EXPECT_FALSE(client.recorder().isRecording());
    EXPECT_EQ(menu.button(menutag::Record)->labelColor(), winColor(0xFFFFFF));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.at(0).at(1).toString(), QStringLiteral("INFO"));
    EXPECT_TRUE(messages.at(0).at(0).toString().contains(QDir::toNativeSeparators(path)));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.startsWith(kRecordingMagic));
    EXPECT_TRUE(text.contains(" > #TMEHAA_CTR:@23850:recorded\n"));

    menu.press(menutag::Diagnostics);
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.at(1).at(1).toString(), QStringLiteral("INFO"));
    const QStringList zips = QDir(dir.filePath(QStringLiteral("Diagnostics"))).entryList({QStringLiteral("*.zip")});
    ASSERT_EQ(zips.size(), 1);
    EXPECT_TRUE(messages.at(1).at(0).toString().contains(zips.first()));
}
