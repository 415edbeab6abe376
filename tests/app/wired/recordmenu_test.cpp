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

// One entry both starts and stops a recording: the first press opens a session file silently, the
// second closes it and tells the user where it is. Diagnostics then writes one zip file and names
// it in its message.
TEST(MenuBar, RecordStartsAndStopsARecordingAndDiagnosticsWritesABundle)
{
    QTemporaryDir dir;
    Client client;
    // Puts the program folders under the temporary folder, which is where Recordings and
    // Diagnostics are looked for below.
    client.shell().RKELCPR = FPROGFOLDERS(dir.path());
    QWidget window;
    MenuBar menu(client, &window, &window);
    QSignalSpy messages(&client.shell(), &AppShell::messageRequested);

    menu.press(menutag::Record);
    ASSERT_TRUE(client.recorder().isRecording());
    EXPECT_EQ(menu.button(menutag::Record)->labelColor(), winColor(0x00C6C6));
    // The path is taken while the recording runs, to find the file again after it has stopped.
    const QString path = client.recorder().path();
    EXPECT_TRUE(path.startsWith(dir.filePath(QStringLiteral("Recordings/session-"))));
    // There is no server connection in this test, yet the line sent still reaches the recorder.
    client.session().send(QStringLiteral("#TMEHAA_CTR:@23850:recorded"));
    EXPECT_EQ(messages.count(), 0);

    menu.press(menutag::Record);
    EXPECT_FALSE(client.recorder().isRecording());
    EXPECT_EQ(menu.button(menutag::Record)->labelColor(), winColor(0xFFFFFF));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.at(0).at(1).toString(), QStringLiteral("INFO"));
    // The message shows the path with the platform's own separators, so the expected path is
    // converted first.
    EXPECT_TRUE(messages.at(0).at(0).toString().contains(QDir::toNativeSeparators(path)));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.startsWith(kRecordingMagic));
    // A line sent is marked with \" > \"; lines received carry \" < \", as the snapshot test below
    // shows.
    EXPECT_TRUE(text.contains(" > #TMEHAA_CTR:@23850:recorded\n"));

    menu.press(menutag::Diagnostics);
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.at(1).at(1).toString(), QStringLiteral("INFO"));
    const QStringList zips = QDir(dir.filePath(QStringLiteral("Diagnostics"))).entryList({QStringLiteral("*.zip")});
    ASSERT_EQ(zips.size(), 1);
    EXPECT_TRUE(messages.at(1).at(0).toString().contains(zips.first()));
}

// A recording started mid-session begins with what the client already knows, marked as a
// snapshot: the flight plans and the latest reports.
TEST(MenuBar, ARecordingStartedMidSessionBeginsWithASnapshot)
{
    QTemporaryDir dir;
    Client client;
    client.shell().RKELCPR = FPROGFOLDERS(dir.path());
    // The same report arrives twice, but the snapshot holds only one line for the aircraft: the
    // checks below find the report, the plan and the end mark directly after one another.
    for (int i = 0; i < 2; ++i)
        client.traffic().PANTCPTRAF(QStringLiteral("N:KLM1:1200:1:52.75000:5.20000:9000:250:0:0"));
    client.traffic().PANTCPFLPL(QStringLiteral("KLM1:*A:I:B738:250:EHAM:::FL100:EGLL:::::::::"));
    QWidget window;
    MenuBar menu(client, &window, &window);
    menu.press(menutag::Record);
    ASSERT_TRUE(client.recorder().isRecording());
    const QString path = client.recorder().path();
    // The second press stops the recording, so the file is complete before it is read.
    menu.press(menutag::Record);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    const qsizetype from = lines.indexOf("# snapshot: what the client knew when the recording started");
    // indexOf gives -1 when the heading is missing, and the offsets from it would then point at
    // the wrong lines, so the test ends here.
    ASSERT_GE(from, 0);
    // Snapshot lines look like received ones at time 0.000, with the packet's leading mark in
    // front: the report given above as N:... is written as @N:...
    EXPECT_TRUE(lines.at(from + 1).startsWith("0.000 < @N:KLM1:1200:")) << lines.at(from + 1).toStdString();
    EXPECT_TRUE(lines.at(from + 2).startsWith("0.000 < $FPKLM1:")) << lines.at(from + 2).toStdString();
    // The departure airport shows that the plan's contents are written, not just its callsign.
    EXPECT_TRUE(lines.at(from + 2).contains(":EHAM:")) << lines.at(from + 2).toStdString();
    EXPECT_EQ(lines.at(from + 3), QByteArray("# end of the snapshot"));
}
