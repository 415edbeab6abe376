// The loader: loads off the GUI thread, publishes stages, supersedes, re-parses, reports.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "app/client.h"
#include "sector/sectortestutil.h"

using namespace kelm;
using namespace kelm::test;

namespace {

// Sector files in a temporary folder are loaded through SectorLoader, either alone or inside a
// Client that passes failures on to the shell as messages. A test starts a load, which returns at
// once, waits for the loader to become idle, and then looks at the recorded signals and the target
// sector. Results reach the target in stages marked by a growing generation number; a failed or
// cancelled load leaves the target as it was.
const QByteArray kSector = "[INFO]\n52.0\n4.0\n50\n65\n0\n\n[ATC]\nEHAA_CTR;123.850\n"
                           "[VOR]\nSPL;108.4;52.3;4.7;\n[AIRPORT]\nEHAM;x;3000;52.3;4.76;Schiphol;\n"
                           "[ARTCC]\nT;A;52;4;\n[LOW AIRWAY]\nT;L1;52;4;\n";

TEST(Loader, PublishesStagesWithNewGenerations)
{
    SectorFolder folder;
    const QString path = folder.write("a.ksx", kSector);
    oSector target;
    QList<oATCFreq> atc;
    // The loader writes into target and atc, so both are declared before it and outlive it.
    SectorLoader loader(target, atc);
    loader.setSectorDir(folder.path());
    QSignalSpy stages(&loader, &SectorLoader::stagePublished);
    QSignalSpy finished(&loader, &SectorLoader::finished);
    QSignalSpy reading(&loader, &SectorLoader::readingChanged);
    loader.load(path, {});
    // load() returns while the work is still going on, so the target may not be checked before
    // waitForIdle().
    EXPECT_TRUE(loader.isBusy());
    ASSERT_TRUE(loader.waitForIdle());
    ASSERT_EQ(stages.size(), 4);
    EXPECT_EQ(stages[0][0].value<SectorParser::Stage>(), SectorParser::Stage::Airports);
    EXPECT_EQ(stages[3][0].value<SectorParser::Stage>(), SectorParser::Stage::Done);
    // The second argument of the signal is the generation, which has risen between the first stage
    // and the last.
    EXPECT_LT(stages[0][1].toULongLong(), stages[3][1].toULongLong());
    EXPECT_EQ(target.NGENERATION, loader.generation());
    ASSERT_EQ(finished.size(), 1);
    EXPECT_TRUE(finished[0][0].toBool());
    // One change when reading begins and one when it ends.
    EXPECT_EQ(reading.size(), 2);
    EXPECT_EQ(target.AAIRP.size(), 1);
    EXPECT_EQ(target.LVOR.size(), 1);
    EXPECT_EQ(target.CFILE, path);
    ASSERT_EQ(atc.size(), 1);
    EXPECT_EQ(atc[0].CPOS, "EHAA_CTR");
}

TEST(Loader, UnreadableFileIsReportedAndTheSectorKept)
{
    SectorFolder folder;
    const QString good = folder.write("a.ksx", kSector);
    Client client;
    client.sector().sectorLoader().setSectorDir(folder.path());
    client.sector().sectorLoader().load(good, {});
    ASSERT_TRUE(client.sector().sectorLoader().waitForIdle());
    // Taken after the good load, to show later that the failed one did not touch the sector.
    const quint64 generation = client.sector().RSECTOR.NGENERATION;

    // The spies are made after the first load has ended, so they count signals of the failing load
    // alone.
    QSignalSpy messages(&client.shell(), &AppShell::messageRequested);
    QSignalSpy finished(&client.sector().sectorLoader(), &SectorLoader::finished);
    client.sector().sectorLoader().load(folder.file("gone.ksx"), {});
    ASSERT_TRUE(client.sector().sectorLoader().waitForIdle());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0][1].toString(), "ERROR");
    EXPECT_TRUE(messages[0][0].toString().contains("gone.ksx"));
    EXPECT_FALSE(finished[0][0].toBool());
    // An unchanged generation means that nothing was published, not even an early stage.
    EXPECT_EQ(client.sector().RSECTOR.NGENERATION, generation);
    EXPECT_EQ(client.sector().RSECTOR.AAIRP.size(), 1);
}

// A load that breaks down on the worker (here: an exception before reading) is told under
// "ERROR", keeps the sector in use, and leaves the loader ready: the next load works.
TEST(Loader, AThrownErrorIsReportedAndTheNextLoadWorks)
{
    SectorFolder folder;
    const QString good = folder.write("a.ksx", kSector);
    const QString bad = folder.write("b.ksx", kSector);
    Client client;
    SectorLoader& loader = client.sector().sectorLoader();
    loader.setSectorDir(folder.path());
    // b.ksx holds a valid sector, so its load can fail only through this exception. The hook stays
    // installed and lets a.ksx pass.
    loader.setBeforeRead([bad](const QString& path) {
        if (path == bad)
            throw std::bad_alloc();
    });
    QSignalSpy messages(&client.shell(), &AppShell::messageRequested);
    QSignalSpy finished(&loader, &SectorLoader::finished);
    QSignalSpy reading(&loader, &SectorLoader::readingChanged);
    loader.load(bad, {});
    // An exception lost on the worker would leave the loader busy; the time limit turns that into
    // a failed test instead of a hang.
    ASSERT_TRUE(loader.waitForIdle(10000)) << "the failed load never ended";
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0][1].toString(), "ERROR");
    // std::bad_alloc knows nothing of the file, so the name in the message has to be added by the
    // code that reports it.
    EXPECT_TRUE(messages[0][0].toString().contains("b.ksx")) << messages[0][0].toString().toStdString();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_FALSE(finished[0][0].toBool());
    EXPECT_FALSE(loader.isReading());
    // No sector was loaded before, so the kept sector is the empty one.
    EXPECT_TRUE(client.sector().RSECTOR.CFILE.isEmpty());

    loader.load(good, {});
    ASSERT_TRUE(loader.waitForIdle(10000));
    ASSERT_EQ(finished.size(), 2);
    EXPECT_TRUE(finished[1][0].toBool());
    EXPECT_EQ(client.sector().RSECTOR.CFILE, good);
    EXPECT_EQ(client.sector().RSECTOR.LVOR.size(), 1);
    // Still the one message of the failed load: success adds none.
    EXPECT_EQ(messages.size(), 1);
}

TEST(Loader, ANewLoadSupersedesTheRunningOne)
{
    SectorFolder folder;
    QByteArray big = "[INFO]\n52.0\n4.0\n50\n65\n0\n\n[GEO]\n";
    // The size gives the first load enough work to be still running when the second is started
    // right after it.
    for (int i = 0; i < 200000; ++i)
        big += "52.0;4.0;52.1;4.1;COAST;\n";
    const QString first = folder.write("big.ksx", big);
    const QString second = folder.write("b.ksx", kSector);
    oSector target;
    QList<oATCFreq> atc;
    SectorLoader loader(target, atc);
    QSignalSpy finished(&loader, &SectorLoader::finished);
    loader.load(first, {});
    loader.load(second, {});
    ASSERT_TRUE(loader.waitForIdle());
    // The first never finishes as far as anyone can tell; only the second is published.
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished[0][1].toString(), second);
    EXPECT_EQ(target.CFILE, second);
    // kSector has no [GEO] section, so a line in this list could come only from the first file.
    EXPECT_TRUE(target.LGEO.isEmpty());
}

TEST(Loader, ReparseReusesTheTextAndTurnsTheMap)
{
    SectorFolder folder;
    const QString path = folder.write("a.ksx", kSector);
    oSector target;
    QList<oATCFreq> atc;
    SectorLoader loader(target, atc);
    loader.load(path, {});
    ASSERT_TRUE(loader.waitForIdle());
    // The position on the unturned map, for comparison after the turn.
    const double x = target.LVOR[0].FRX;
    QFile::remove(path); // the files are not read again
    SectorParseSettings turned;
    turned.NRDRROT = 90;
    loader.reparse(turned);
    ASSERT_TRUE(loader.waitForIdle());
    EXPECT_EQ(target.LVOR.size(), 1);
    // SPL lies 0.3 degrees north and 0.7 east of the centre, so a quarter turn moves it on the
    // map. Its latitude, checked next, is geographic and must not change.
    EXPECT_NE(target.LVOR[0].FRX, x);
    EXPECT_DOUBLE_EQ(target.LVOR[0].FRLAT, 52.3);
    EXPECT_EQ(target.CFILE, path);
    // The positions come from the reading phase; parsing again must neither clear nor double them.
    EXPECT_EQ(atc.size(), 1);
}

TEST(Loader, CancelPublishesNothingMore)
{
    SectorFolder folder;
    const QString path = folder.write("a.ksx", kSector);
    oSector target;
    QList<oATCFreq> atc;
    SectorLoader loader(target, atc);
    QSignalSpy finished(&loader, &SectorLoader::finished);
    loader.load(path, {});
    loader.cancel();
    ASSERT_TRUE(loader.waitForIdle());
    // A cancelled load sends no finished signal at all, whereas a failed one sends it with false.
    // Code that waits for this signal must not expect it after cancel().
    EXPECT_EQ(finished.size(), 0);
    // Generation 0 is that of a sector into which nothing was ever published.
    EXPECT_EQ(target.NGENERATION, 0u);
}

} // namespace
