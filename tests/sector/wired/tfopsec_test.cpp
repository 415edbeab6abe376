// The sector chooser: its lists, loading a local sector, downloading a package.
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>

#include <gtest/gtest.h>
#include <zip.h>

#include "app/client.h"
#include "app/ui/tfwait.h"
#include "app/ui/tfyesno.h"
#include "app/ui/actiongrid.h"
#include "sector/ui/tfopsec.h"
#include "sector/sectortestutil.h"
#include "support/httpfolder.h"
#include "support/uitest.h"

using namespace kelm;
using namespace kelm::test;

namespace {

// A small sector with exactly one VOR, so a finished load shows as LVOR.size() == 1. The same
// bytes serve as the local files and as the content of the zip package.
const QByteArray kSector = "[INFO]\n52.0\n4.0\n50\n65\n0\n\n[VOR]\nSPL;108.4;52.3;4.7;\n";

// The window is built from client, yesNo and wait, so these are declared before it. Destruction
// runs the other way round: the window goes first and the folder with the files last.
struct Chooser {
    SectorFolder folder;
    Client client;
    TfYesNo yesNo;
    TfWait wait;
    TfOpSec window{client, yesNo, wait};

    Chooser()
    {
        // The window already exists when these folders are set, so its lists have to be filled on
        // show(), not in its constructor.
        client.shell().RKELCPR.CSECDIR = folder.file("SectorFiles");
        client.shell().RKELCPR.CCLRDIR = folder.file("ColorSchemes");
        folder.write("SectorFiles/Amsterdam.ksx", kSector);
        folder.write("SectorFiles/Brussels.ksx", kSector);
        folder.write("SectorFiles/notes.txt", "not a sector");
        folder.write("SectorFiles/Include/Inner.ksx", kSector);
        // Each pair is a file name and a title. The server grid shows the title, while the name is
        // what gets reported when a download fails. No test puts missing.zip in the web folder.
        client.sector().ASECDWNLD = {{"netherlands.zip", "Netherlands FIR"}, {"missing.zip", "Missing"}};
    }
};

TEST(TfOpSec, ShowsTheSectorFilesAndThePackages)
{
    Chooser c;
    // Listening starts before show(), so the count of two below is one signal for showing and one
    // for hiding.
    QSignalSpy visible(&c.window, &TfOpSec::visibleChanged);
    c.window.show();
    EXPECT_EQ(c.window.captionLabel()->text(), "SECTORS");
    // Only sector files directly in the sector folder.
    EXPECT_EQ(c.window.sgLocal()->rows(), (QStringList{"Amsterdam", "Brussels"}));
    EXPECT_EQ(c.window.sgServer()->rows(), (QStringList{"Netherlands FIR", "Missing"}));
    EXPECT_EQ(c.window.sgLocal()->horizontalHeaderItem(1)->text(), "OPEN");
    EXPECT_EQ(c.window.sgServer()->horizontalHeaderItem(1)->text(), "DWN");
    EXPECT_EQ(c.window.sgServer()->rowHeight(0), 45);
    // The package list arrives while shown: the lists are built again.
    c.client.sector().PLDSSECDWNLD("belgium.zip;Belgium\n");
    // The new list replaces the fixture's two packages instead of being added to them.
    EXPECT_EQ(c.window.sgServer()->rows(), QStringList{"Belgium"});
    c.window.hide();
    EXPECT_TRUE(c.window.RFILES().isEmpty());
    ASSERT_EQ(visible.size(), 2);
    EXPECT_FALSE(visible[1][0].toBool());
}

TEST(TfOpSec, OpenLoadsTheSectorAndShowsProgress)
{
    Chooser c;
    // Traffic and stations of the old sector are on screen.
    c.client.traffic().PANTCPTRAF(QStringLiteral("N:KLM1234:1200:1:52.3:4.7:3000:250:0:0"));
    c.client.comms().PANTCPATC(QStringLiteral("EHAA_CTR:23850:6:600:7:52.30000:4.76000:0"));
    // Without entries here the checks for emptied lists below would pass even if nothing were
    // cleared.
    ASSERT_EQ(c.client.traffic().table().size(), 1);
    ASSERT_EQ(c.client.comms().AATC().size(), 1);
    c.window.show();
    c.window.sgLocal()->activateRow(1);
    // Emptied at once, before the new sector is read.
    EXPECT_EQ(c.client.traffic().table().size(), 0);
    EXPECT_TRUE(c.client.comms().AATC().isEmpty());
    // Reading goes on after activateRow() returns, so the sector and the status text are looked at
    // only once the loader is idle.
    ASSERT_TRUE(c.client.sector().sectorLoader().waitForIdle());
    EXPECT_TRUE(c.client.sector().RSECTOR.CFILE.endsWith("Brussels.ksx"));
    EXPECT_EQ(c.client.sector().RSECTOR.LVOR.size(), 1);
    EXPECT_EQ(c.window.statusLabel()->text(), "Brussels loaded");
    EXPECT_TRUE(c.window.isVisible()); // the chooser stays open
}

TEST(TfOpSec, ASecondChoiceWhileReadingIsRefused)
{
    Chooser c;
    // The first load is held while it reads, however fast the machine: the second click surely
    // arrives while it runs.
    std::atomic_bool release = false;
    // The hook blocks the loader while the test goes on clicking, so the flag is shared between
    // threads and must be atomic. It stays true once set, which lets the later load of Brussels
    // pass straight through.
    c.client.sector().sectorLoader().setBeforeRead([&](const QString&) {
        while (!release.load())
            QThread::msleep(5);
    });
    c.window.show();
    QSignalSpy messages(&c.client.shell(), &AppShell::messageRequested);
    c.window.sgLocal()->activateRow(0);
    // The second click must not come before the first load has begun, or there would be nothing to
    // refuse it.
    ASSERT_TRUE(waitUntil([&] { return c.client.sector().sectorLoader().isReading(); }, 5000));
    c.window.sgLocal()->activateRow(1);
    // Let go before the checks, because a failing ASSERT returns from the test at once. The
    // refusal is already recorded, as it is reported during the click itself.
    release = true;
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0][0].toString(), "One moment please, loading prior sector choice");
    EXPECT_EQ(messages[0][1].toString(), "INFO");
    ASSERT_TRUE(c.client.sector().sectorLoader().waitForIdle());
    // Still row 0: the refused choice was dropped, not queued to run after the first.
    EXPECT_TRUE(c.client.sector().RSECTOR.CFILE.endsWith("Amsterdam.ksx"));
    // Once it is done, a choice is taken again.
    c.window.sgLocal()->activateRow(1);
    ASSERT_TRUE(c.client.sector().sectorLoader().waitForIdle());
    EXPECT_TRUE(c.client.sector().RSECTOR.CFILE.endsWith("Brussels.ksx"));
    EXPECT_EQ(messages.size(), 1);
}

TEST(TfOpSec, DownloadInstallsThePackageAndListsIt)
{
    Chooser c;
    SectorFolder web;
    {
        int error = 0;
        zip_t* z = zip_open(QFile::encodeName(web.file("netherlands.zip")).constData(), ZIP_CREATE, &error);
        ASSERT_NE(z, nullptr);
        // The last argument of zip_source_buffer is 0, so libzip does not take over the buffer. It
        // has to stay valid until zip_close(), which is when the archive is really written;
        // kSector lives for the whole program.
        zip_file_add(z, "Netherlands.ksx", zip_source_buffer(z, kSector.constData(), zip_uint64_t(kSector.size()), 0), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    HttpFolder server(web.path());
    c.client.shell().RDEPLOY.sectorWeb = server.url("/KeLc3/");
    c.window.show();

    QString question;
    // The answer is arranged before the click, because the question is modal and holds up
    // activateRow() until a button is pressed.
    answerNextModal("btnYes", [&](QWidget* w) { question = static_cast<TfYesNo*>(w)->message(); });
    c.window.sgServer()->activateRow(0);
    EXPECT_EQ(question, "Confirm to download sector Netherlands FIR");
    // The new row is named after the file inside the zip, Netherlands.ksx, not after the package
    // title "Netherlands FIR".
    ASSERT_TRUE(waitUntil([&] { return c.window.sgLocal()->rows().contains("Netherlands"); }, 10000));
    EXPECT_FALSE(c.wait.isVisible());

    // A package the web folder does not have: reported, the wait box closed.
    QSignalSpy messages(&c.client.shell(), &AppShell::messageRequested);
    answerNextModal("btnYes");
    c.window.sgServer()->activateRow(1);
    ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); }, 10000));
    EXPECT_EQ(messages[0][1].toString(), "ERROR");
    EXPECT_TRUE(messages[0][0].toString().contains("missing.zip"));
    EXPECT_FALSE(c.wait.isVisible());

    // "No" downloads nothing.
    const qsizetype before = server.requests.size();
    answerNextModal("btnNo");
    c.window.sgServer()->activateRow(0);
    // A request sent by mistake would need a moment to reach the server, so the count is compared
    // only after a short wait.
    QTest::qWait(50);
    EXPECT_EQ(server.requests.size(), before);
}

} // namespace
