#include <QProcess>

#include <gtest/gtest.h>

#include "app/startup.h"
#include "app/profileops.h"
#include "profile/profiletestutil.h"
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
    c.sector().sectorLoader().setSectorDir(c.shell().RKELCPR.CSECDIR);

    const QString last = FLASTPROFILE(c.shell().RKELCPR.CMNDIR);
    EXPECT_EQ(last, QFileInfo(fx.dir.path() + QStringLiteral("/Profiles/EHAA_CTR.cpr")).absoluteFilePath());
    ASSERT_TRUE(FLDPROF(c, last));
    EXPECT_EQ(c.profile().RCPROF.RCON.CALLS, QStringLiteral("EHAA_CTR"));
    EXPECT_EQ(c.profile().RCPROF.RCON.CVID, QStringLiteral("100001"));
    EXPECT_TRUE(c.profile().RCPROF.RCON.CPASSW.isEmpty());
    EXPECT_EQ(c.profile().RCPROF.RAT.CICAO, QStringLiteral("EHAM"));
    EXPECT_EQ(c.profile().RCPROF.RCON.CFREQ1, QStringLiteral("123.850"));
    EXPECT_EQ(c.profile().RCCOLSCH.CL_COAST, 0x505050u); // the demo colours, not the built-in ones
    // The demo sector loads, and the profile then names it.
    ASSERT_TRUE(c.sector().sectorLoader().waitForIdle());
    EXPECT_FALSE(c.sector().RSECTOR.AAIRP.isEmpty());
    EXPECT_EQ(QFileInfo(c.profile().RCFILES.CSECTOR).canonicalFilePath(),
              QFileInfo(fx.dir.path() + QStringLiteral("/SectorFiles/Amsterdam.ksx")).canonicalFilePath());
    EXPECT_TRUE(c.profile().profileLinks.sectorLoaded());
    // The demo station controls Schiphol (and only Schiphol).
    for (const oAirport& a : std::as_const(c.sector().RSECTOR.AAIRP))
        EXPECT_EQ(a.LCTRL, a.ICAO == QLatin1String("EHAM")) << a.ICAO.toStdString();
}
