// A profile and the real sector loader: the profile's sector is loaded with its airport choices,
// re-parsed unrotated only when the map was rotated, and the choices go back into the saved file.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "app/profileops.h"
#include "profile/profiletestutil.h"

using namespace kelm;

namespace {

// Two airports in a fixed order, which the tests rely on: AAIRP[0] is EHAM and AAIRP[1] is EHRD.
// Only EHAM has a runway, so a test that needs one must use index 0.
const QByteArray kSector = "[INFO]\r\n52.0\r\n4.0\r\n50\r\n65\r\n0\r\n\r\n"
                           "[AIRPORT]\r\nEHAM;x;3000;52.3;4.76;Schiphol;\r\nEHRD;x;3000;51.95;4.44;Rotterdam;\r\n"
                           "[RUNWAY]\r\nEHAM;06;24;;;58;238;52.28;4.73;52.31;4.78\r\n";

} // namespace

// Takes one profile through four stages: first load, a repeat that needs no parsing, a repeat
// after the map was rotated, and a save. NGENERATION tells the stages apart, as it grows with a
// new parse.
TEST(ProfileSector, LoadsTheSectorWithItsAirportChoicesAndSavesThemBack)
{
    test::ProfileFixture fx;
    Client& c = fx.client;
    const QString sector = fx.write(QStringLiteral("SectorFiles/Demo.ksx"), kSector);
    // The last of an airport's four numbers is LCTRL: raising that flag for EHRD further down
    // turns its 0:0:0:0 into 0:0:0:1 in the saved file.
    const QString profile = fx.write(QStringLiteral("Profiles/EHAA_CTR.cpr"),
                                     ("Callsign=EHAA_CTR\r\nSectorfile=" + sector
                                      + "\r\nICAOCtr=EHAM:1:0:0:1;EHRD:0:0:0:0;\r\n").toUtf8());
    EXPECT_FALSE(c.profile().profileLinks.sectorLoaded());
    ASSERT_TRUE(FLDPROF(c, profile));
    // The loader finishes on its own time, so the sector model may be read only after this wait.
    ASSERT_TRUE(c.sector().sectorLoader().waitForIdle());
    ASSERT_EQ(c.sector().RSECTOR.AAIRP.size(), 2);
    EXPECT_EQ(c.sector().RSECTOR.AAIRP[0].ICAO, QStringLiteral("EHAM"));
    EXPECT_TRUE(c.sector().RSECTOR.AAIRP[0].LCTRL);
    EXPECT_TRUE(c.sector().RSECTOR.AAIRP[0].LAUTRW);
    EXPECT_FALSE(c.sector().RSECTOR.AAIRP[1].LCTRL);
    EXPECT_EQ(c.profile().RCFILES.CSECTOR, sector);
    EXPECT_TRUE(c.profile().profileLinks.sectorLoaded());

    // Same sector, map unrotated: nothing is parsed again.
    const quint64 generation = c.sector().RSECTOR.NGENERATION;
    ASSERT_TRUE(FLDPROF(c, profile));
    // Asked straight after the load and without waiting, since a wait would hide a parse that had
    // been started.
    EXPECT_FALSE(c.sector().sectorLoader().isBusy());
    EXPECT_EQ(c.sector().RSECTOR.NGENERATION, generation);
    // Rotated meanwhile: parsed again, unrotated.
    c.profile().RCPREF.NRDRROT = 45;
    ASSERT_TRUE(FLDPROF(c, profile));
    ASSERT_TRUE(c.sector().sectorLoader().waitForIdle());
    // Growth is checked, not a fixed step, so the test does not depend on how often the number
    // moves during one parse.
    EXPECT_GT(c.sector().RSECTOR.NGENERATION, generation);
    EXPECT_EQ(c.profile().RCPREF.NRDRROT, 0);

    // The controller hands EHRD over to himself; the save keeps it.
    c.sector().RSECTOR.AAIRP[1].LCTRL = true;
    ASSERT_TRUE(profileMenuSave(c));
    const QByteArray text = test::ProfileFixture::read(c.profile().RCPROF.CFILE);
    // The line breaks on both sides pin the whole line: nothing may follow the last airport, and
    // EHAM's choices must come back as they were read.
    EXPECT_TRUE(text.contains("\r\nICAOCtr=EHAM:1:0:0:1;EHRD:0:0:0:1;\r\n")) << text.left(600).constData();
}

// Here the sector is in place before the profile is picked, so the choices must reach the airports
// without a parse that would have reset them.
TEST(ProfileSector, ChooserPickResetsRunwaysAndAppliesTheChoices)
{
    test::ProfileFixture fx;
    Client& c = fx.client;
    const QString sector = fx.write(QStringLiteral("SectorFiles/Demo.ksx"), kSector);
    c.sector().sectorLoader().load(sector, {});
    ASSERT_TRUE(c.sector().sectorLoader().waitForIdle());
    ASSERT_FALSE(c.sector().RSECTOR.AAIRP[0].ARW.isEmpty());
    // These two marks are what the pick has to undo. The profile says nothing about arrival
    // runways, so LARR can be cleared only by the reset, while LCTRL has a 0 of its own in the
    // EHAM entry.
    c.sector().RSECTOR.AAIRP[0].ARW[0].LARR = true;
    c.sector().RSECTOR.AAIRP[0].LCTRL = true;
    const QString profile = fx.write(QStringLiteral("Profiles/EHRD_TWR.cpr"),
                                     ("Sectorfile=" + sector + "\r\nICAOCtr=EHAM:0:0:0:0;EHRD:1:0:0:1;\r\n").toUtf8());
    ASSERT_TRUE(pickProfile(c, profile));
    EXPECT_FALSE(c.sector().sectorLoader().isBusy()); // the sector in use already
    EXPECT_FALSE(c.sector().RSECTOR.AAIRP[0].ARW[0].LARR);
    EXPECT_FALSE(c.sector().RSECTOR.AAIRP[0].LCTRL);
    EXPECT_TRUE(c.sector().RSECTOR.AAIRP[1].LCTRL);
    EXPECT_TRUE(c.sector().RSECTOR.AAIRP[1].LAUTRW);
}

// Traffic and the ATC list belong to the sector on screen: a profile naming the same sector
// keeps them, one naming another sector empties them.
TEST(ProfileSector, AnotherSectorEmptiesTrafficAndTheAtcList)
{
    test::ProfileFixture fx;
    Client& c = fx.client;
    const QString first = fx.write(QStringLiteral("SectorFiles/Demo.ksx"), kSector);
    // Both sector files hold the same bytes, so only the path tells them apart. Emptying must
    // follow from the name in the profile, not from a difference in content.
    const QString second = fx.write(QStringLiteral("SectorFiles/Other.ksx"), kSector);
    const QString same = fx.write(QStringLiteral("Profiles/A.cpr"), ("Callsign=EHAA_CTR\r\nSectorfile=" + first + "\r\n").toUtf8());
    const QString other = fx.write(QStringLiteral("Profiles/B.cpr"), ("Callsign=EHAA_CTR\r\nSectorfile=" + second + "\r\n").toUtf8());
    ASSERT_TRUE(FLDPROF(c, same));
    ASSERT_TRUE(c.sector().sectorLoader().waitForIdle());
    // Puts one aircraft and one ATC station in place, so the counts below are either 1 (kept) or 0
    // (emptied).
    const auto fill = [&c] {
        c.traffic().PANTCPTRAF(QStringLiteral("N:KLM1234:1200:1:52.3:4.7:3000:250:0:0"));
        c.comms().PANTCPATC(QStringLiteral("EHAM_TWR:18100:4:100:5:52.30000:4.76000:0"));
    };
    fill();
    ASSERT_TRUE(FLDPROF(c, same));
    ASSERT_TRUE(c.sector().sectorLoader().waitForIdle());
    EXPECT_EQ(c.traffic().table().size(), 1);
    EXPECT_EQ(c.comms().AATC().size(), 1);

    // There is no second fill: the rows that survived the reload of the same sector are the ones
    // that must go now.
    ASSERT_TRUE(FLDPROF(c, other));
    ASSERT_TRUE(c.sector().sectorLoader().waitForIdle());
    EXPECT_EQ(c.profile().RCFILES.CSECTOR, second);
    EXPECT_EQ(c.traffic().table().size(), 0);
    EXPECT_TRUE(c.comms().AATC().isEmpty());
}
