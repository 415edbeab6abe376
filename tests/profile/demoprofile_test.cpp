#include <QProcess>

#include <gtest/gtest.h>

#include "app/startup.h"
#include "profile/profileops.h"
#include "profiletestutil.h"
#include "support/testdirs.h"

using namespace kelm;

// The demo profile of a fresh run folder signs on as the demo member and brings its colours.
TEST(DemoProfile, FirstStartOpensTheDemoProfile)
{
    test::ProfileFixture fx;
    QProcess prepare;
    prepare.start(QStringLiteral("bash"), {test::sourceDir() + QStringLiteral("/scripts/prepare-run-folder.sh"), fx.dir.path()});
    ASSERT_TRUE(prepare.waitForFinished(30000));
    ASSERT_EQ(prepare.exitCode(), 0);

    Client& c = fx.client;
    QStringList sectorLoads;
    c.profileLinks.loadSector = [&](const QString& path, int) { sectorLoads << path; return true; };
    // The sector file comes from the sector data; here only that the profile asks for it.
    fx.write(QStringLiteral("SectorFiles/Demo.ksx"), "; demo\r\n");

    const QString last = FLASTPROFILE(c.RKELCPR.CMNDIR);
    EXPECT_EQ(last, QFileInfo(fx.dir.path() + QStringLiteral("/Profiles/EHAA_CTR.cpr")).absoluteFilePath());
    ASSERT_TRUE(FLDPROF(c, last));
    EXPECT_EQ(c.RCPROF.RCON.CALLS, QStringLiteral("EHAA_CTR"));
    EXPECT_EQ(c.RCPROF.RCON.CVID, QStringLiteral("100001"));
    EXPECT_TRUE(c.RCPROF.RCON.CPASSW.isEmpty());
    EXPECT_EQ(c.RCPROF.RAT.CICAO, QStringLiteral("EHAM"));
    EXPECT_EQ(c.RCCOLSCH.CL_COAST, 0x505050u); // the demo colours, not the built-in ones
    ASSERT_EQ(sectorLoads.size(), 1);
    EXPECT_EQ(QFileInfo(sectorLoads[0]).canonicalFilePath(),
              QFileInfo(fx.dir.path() + QStringLiteral("/SectorFiles/Demo.ksx")).canonicalFilePath());
}
