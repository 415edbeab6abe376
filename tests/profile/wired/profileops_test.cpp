/*
 * Exercises loading, saving and choosing profiles and colour schemes against real files and a real
 * client, checking both the resulting state and the signals emitted on the way. Most tests take a
 * ProfileFixture, put state into its client, write or save a file, then run the operation and
 * compare. Signal spies are created after the setup steps whose signals must not be counted. Where
 * the sector matters, a SectorProbe stands in for the map side through the profile's link
 * callbacks and logs the calls. Several tests load or save twice in a row, because what the second
 * pass skips depends on what the first one left behind.
 */
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "app/startup.h"
#include "app/colorops.h"
#include "profile/profilefile.h"
#include "app/profileops.h"
#include "profile/filesizelimit.h"
#include "profile/profiletestutil.h"

using namespace kelm;
using kelm::test::ProfileFixture;

namespace {

// Records what loading a profile asked of the sector.
struct SectorProbe {
    // Each entry is file name and rotation joined by "@", so Demo.ksx loaded unrotated is logged
    // as "Demo.ksx@0". Dropping the folder keeps expectations independent of where the fixture
    // puts its files.
    QStringList loads;
    QList<int> reparses;
    // The answer given to the question whether a sector is loaded. It is read at call time, so a
    // test can flip it after attach().
    bool loaded = true;

    // The callbacks capture this probe and the client by reference, so the probe must stay in
    // place and alive for as long as the client may call them.
    void attach(Client& c)
    {
        c.profile().profileLinks.sectorLoaded = [this] { return loaded; };
        c.profile().profileLinks.loadSector = [this, &c](const QString& path, int rotation) {
            loads << QStringLiteral("%1@%2").arg(QFileInfo(path).fileName()).arg(rotation);
            c.profile().RCPROF.RFL.CSECTOR = path;
            return true;
        };
        c.profile().profileLinks.reparseSector = [this](int rotation) { reparses << rotation; };
    }
};

} // namespace

// A profile that names few settings is an overlay on the current state, not a reset. A handful of
// fields are the exception and are set on every load whatever the file holds.
TEST(ProfileLoad, ALonePortLineKeepsEverythingElse)
{
    ProfileFixture fx;
    Client& c = fx.client;
    c.profile().RCPREF.NRDRZMSP = 12;
    c.profile().RCPREF.NRDRROT = 30;
    c.profile().RCPROF.RCON.CALLS = QStringLiteral("EHAM_APP");
    c.profile().RCPROF.RCON.LFREQ2 = c.profile().RCPROF.RCON.LFREQ7 = true;
    c.profile().RCPROF.RAT.CATISI = QStringLiteral("D");
    c.profile().RCPROF.RAT.CMTR = QStringLiteral("EHAM 141025Z 24012KT");
    c.profile().RCPROF.RAT.CICAO = QStringLiteral("EHAM");
    QSignalSpy loaded(&c.profile(), &ProfileState::profileLoaded);

    // "abc" is not a number, so the port is expected to end up at 6809, the same value the
    // built-in defaults give.
    const QString path = fx.write(QStringLiteral("Profiles/port.cpr"), "port=abc\r\n");
    ASSERT_TRUE(FLDPROF(c, path));
    EXPECT_EQ(c.profile().RCPROF.RCON.PORT, 6809);
    EXPECT_EQ(c.profile().RCPREF.NRDRZMSP, 12);
    EXPECT_EQ(c.profile().RCPROF.RCON.CALLS, QStringLiteral("EHAM_APP"));
    EXPECT_EQ(c.profile().RCPROF.RAT.CICAO, QStringLiteral("EHAM"));
    // What loading always sets:
    EXPECT_EQ(c.profile().RCPREF.NRDRROT, 0);
    EXPECT_FALSE(c.profile().RCPROF.RCON.LFREQ2);
    EXPECT_FALSE(c.profile().RCPROF.RCON.LFREQ7);
    EXPECT_TRUE(c.profile().RCPROF.RAT.CATISI.isEmpty());
    EXPECT_TRUE(c.profile().RCPROF.RAT.CMTR.isEmpty());
    EXPECT_EQ(c.profile().RCPROF.CFILE, path);
    EXPECT_EQ(loaded.count(), 1);
}

// NumFreq follows the highest monitor in use, not how many are on. With only 2 and 5 on, 5 is
// written, and loading turns on the first 5 - 1 = 4 monitors, which are 2 to 5. The gaps at 3 and
// 4 therefore come back switched on.
TEST(ProfileLoad, MonitorsAreTheFirstNumFreqMinusOne)
{
    ProfileFixture fx;
    Client& c = fx.client;
    SectorProbe probe;
    probe.attach(c);
    c.profile().RCPROF.RCON.CALLS = QStringLiteral("EHRD_TWR");
    c.profile().RCPROF.RCON.LFREQ2 = c.profile().RCPROF.RCON.LFREQ5 = true;
    const ProfileSaveResult saved = FSVPROF(c);
    ASSERT_TRUE(saved.written);
    EXPECT_TRUE(ProfileFixture::read(saved.path).contains("\r\nNumFreq=5\r\n"));
    // Cleared so that flags found set after the load can only have come from the file.
    c.profile().RCPROF.RCON.LFREQ2 = c.profile().RCPROF.RCON.LFREQ5 = false;
    ASSERT_TRUE(FLDPROF(c, saved.path));
    const oConnection& con = c.profile().RCPROF.RCON;
    EXPECT_TRUE(con.LFREQ2 && con.LFREQ3 && con.LFREQ4 && con.LFREQ5);
    EXPECT_FALSE(con.LFREQ6 || con.LFREQ7 || con.LFREQ8 || con.LFREQ9);
}

TEST(ProfileLoad, SectorFileLoadsOnlyWhenItDiffersAndReparsesOnlyWhenRotated)
{
    ProfileFixture fx;
    Client& c = fx.client;
    SectorProbe probe;
    probe.attach(c);
    const QString sector = fx.write(QStringLiteral("SectorFiles/Demo.ksx"), "x\r\n");
    // The file asks for a rotation of 45, yet the sector is expected to load at 0, because loading
    // puts the map back to unrotated.
    const QString profile = fx.write(QStringLiteral("Profiles/a.cpr"),
                                      ("Sectorfile=" + sector + "\r\nRadarRotation=45\r\n").toUtf8());

    ASSERT_TRUE(FLDPROF(c, profile));
    EXPECT_EQ(probe.loads, QStringList{QStringLiteral("Demo.ksx@0")});
    EXPECT_EQ(c.profile().RCFILES.CSECTOR, sector);

    ASSERT_TRUE(FLDPROF(c, profile)); // same sector, map unrotated: nothing to redraw
    EXPECT_EQ(probe.loads.size(), 1);
    // Had the first load kept the 45 from the file, this one would have found a rotated map and
    // asked for a reparse.
    EXPECT_TRUE(probe.reparses.isEmpty());

    c.profile().RCPREF.NRDRROT = 90; // rotated meanwhile: redrawn unrotated
    ASSERT_TRUE(FLDPROF(c, profile));
    EXPECT_EQ(probe.loads.size(), 1);
    EXPECT_EQ(probe.reparses, QList<int>{0});
}

// The two missing files are treated differently. The sector name falls back to the one in use,
// while the colour file's name is taken over from the profile although its colours are not, so no
// colour change is signalled.
TEST(ProfileLoad, MissingSectorOrColourFileKeepsWhatIsInUse)
{
    ProfileFixture fx;
    Client& c = fx.client;
    SectorProbe probe;
    probe.attach(c);
    c.profile().RCFILES.CSECTOR = QStringLiteral("/in/use.ksx");
    c.profile().RCCOLSCH.CL_BACK = 0x111111;
    QSignalSpy colours(&c.profile(), &ProfileState::colorSchemeChanged);
    const QString profile = fx.write(QStringLiteral("Profiles/b.cpr"),
                                      "Sectorfile=C:\\KeLc\\SectorFiles\\gone.sct\r\n"
                                      "Colorfile=/nowhere/gone.clr\r\n");
    ASSERT_TRUE(FLDPROF(c, profile));
    EXPECT_TRUE(probe.loads.isEmpty());
    EXPECT_EQ(c.profile().RCPROF.RFL.CSECTOR, QStringLiteral("/in/use.ksx"));
    EXPECT_EQ(c.profile().RCPROF.RFL.CCOLOR, QStringLiteral("/nowhere/gone.clr"));
    EXPECT_EQ(c.profile().RCCOLSCH.CL_BACK, 0x111111u);
    EXPECT_EQ(colours.count(), 0);
}

TEST(ProfileLoad, ColourFileOfTheProfileIsReadWithANewGeneration)
{
    ProfileFixture fx;
    Client& c = fx.client;
    const QString clr = fx.write(QStringLiteral("ColorSchemes/Night.clr"), "RADARBACK=clNavy\r\n");
    const QString profile = fx.write(QStringLiteral("Profiles/c.cpr"), ("Colorfile=" + clr + "\r\n").toUtf8());
    const quint64 before = c.profile().colorSchemeGeneration();
    QSignalSpy colours(&c.profile(), &ProfileState::colorSchemeChanged);
    ASSERT_TRUE(FLDPROF(c, profile));
    // Colour values hold blue in the high byte and red in the low one, so navy, which is
    // half-strength blue, reads 0x800000.
    EXPECT_EQ(c.profile().RCCOLSCH.CL_BACK, 0x800000u);
    EXPECT_EQ(colours.count(), 1);
    EXPECT_GT(c.profile().colorSchemeGeneration(), before);
    // The file picked in the chooser is the one loaded: not read again.
    c.profile().RCFILES.CCOLOR = clr;
    // A marker value that differs from the file's navy: if it survives the load, the colour file
    // was not read a second time.
    c.profile().RCCOLSCH.CL_BACK = 0;
    ASSERT_TRUE(FLDPROF(c, profile));
    EXPECT_EQ(c.profile().RCCOLSCH.CL_BACK, 0u);
}

TEST(ProfileSave, NamedAfterTheCallSignAndOnlyWithASector)
{
    ProfileFixture fx;
    Client& c = fx.client;
    SectorProbe probe;
    probe.attach(c);
    QSignalSpy messages(&c.shell(), &AppShell::messageRequested);

    // Without a sector the menu save returns false silently, leaving no message, no profile and no
    // last.ini.
    probe.loaded = false;
    EXPECT_FALSE(profileMenuSave(c));
    EXPECT_EQ(messages.count(), 0);
    EXPECT_TRUE(QDir(c.shell().RKELCPR.CPROFDIR).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFile::exists(fx.dir.filePath(QStringLiteral("last.ini"))));

    probe.loaded = true;
    // A call sign of blanks alone counts as empty and gives the fallback name "noname".
    c.profile().RCPROF.RCON.CALLS = QStringLiteral("  ");
    ASSERT_TRUE(profileMenuSave(c));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.at(0).at(0).toString(), QStringLiteral("Profile noname saved in profiles folder."));
    EXPECT_EQ(messages.at(0).at(1).toString(), QStringLiteral("FILESAVE"));
    const QString expected = c.shell().RKELCPR.CPROFDIR + QStringLiteral("/noname.cpr");
    EXPECT_TRUE(QFile::exists(expected));
    EXPECT_EQ(c.profile().RCPROF.CFILE, expected);
    EXPECT_EQ(FLASTPROFILE(c.shell().RKELCPR.CMNDIR), expected);

    // A call sign from a hand-edited file cannot lead the save out of the profiles folder.
    c.profile().RCPROF.RCON.CALLS = QStringLiteral("../../evil");
    const ProfileSaveResult saved = FSVPROF(c);
    // Each dot and slash becomes an underscore: "../../" is six characters, hence six underscores
    // before "evil".
    EXPECT_EQ(saved.fileName, QStringLiteral("______evil.cpr"));
    EXPECT_EQ(QFileInfo(saved.path).absolutePath(), QFileInfo(c.shell().RKELCPR.CPROFDIR).absoluteFilePath());
}

TEST(ProfileSave, FailedSaveIsReportedAndKeepsTheOldFile)
{
    ProfileFixture fx;
    Client& c = fx.client;
    SectorProbe probe;
    probe.attach(c);
    c.profile().RCPROF.RCON.CALLS = QStringLiteral("EHAA_CTR");
    ASSERT_TRUE(profileMenuSave(c));
    const QByteArray good = ProfileFixture::read(c.profile().RCPROF.CFILE);
    // Changes the content to be saved, so that comparing with the earlier bytes can tell the old
    // file from a new one.
    c.profile().RCPREF.NRDRZMSP = 17;
    // Created after the first save, whose own success message would otherwise be counted.
    QSignalSpy messages(&c.shell(), &AppShell::messageRequested);
    {
        test::FileSizeLimit limit(1000); // the profile is several kilobytes: the write fails part way
        EXPECT_FALSE(profileMenuSave(c));
    }
    // A save that wrote straight over the profile would leave a truncated file here.
    EXPECT_EQ(ProfileFixture::read(c.profile().RCPROF.CFILE), good);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.at(0).at(1).toString(), QStringLiteral("ERROR"));
}

// The second argument says whether the client is connected. If it is, a message takes the place of
// the chooser request.
TEST(ProfileMenu, OpenIsRefusedWhileConnected)
{
    ProfileFixture fx;
    QSignalSpy chooser(&fx.client.shell(), &AppShell::profileChooserRequested);
    QSignalSpy messages(&fx.client.shell(), &AppShell::messageRequested);
    profileMenuOpen(fx.client, true);
    EXPECT_EQ(chooser.count(), 0);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.at(0).at(0).toString(), QStringLiteral("First disconnect from the server"));
    EXPECT_EQ(messages.at(0).at(1).toString(), QStringLiteral("OPEN PROFILE"));
    profileMenuOpen(fx.client, false);
    EXPECT_EQ(chooser.count(), 1);
}

TEST(ProfilePassword, NeverInTheFileAndKeptInTheKeychain)
{
    ProfileFixture fx;
    Client& c = fx.client;
    // An older profile with the password in the clear loads it as before.
    const QString old = fx.write(QStringLiteral("Profiles/EHAM_APP.cpr"),
                                 "Callsign=EHAM_APP\r\nRemember=1\r\nVID=100001\r\nPassW=s3cret-x\r\n");
    ASSERT_TRUE(FLDPROF(c, old));
    EXPECT_EQ(c.profile().RCPROF.RCON.CPASSW, QStringLiteral("s3cret-x"));
    // The next save moves it into the keychain and empties the line.
    const ProfileSaveResult saved = FSVPROF(c);
    ASSERT_TRUE(saved.written);
    const QByteArray text = ProfileFixture::read(saved.path);
    EXPECT_FALSE(text.contains("s3cret"));
    // The key stays in the file with an empty value; only the password itself is left out.
    EXPECT_TRUE(text.contains("\r\nPassW=\r\n"));
    // The keychain entry is filed under the VID, not the call sign or the profile name.
    EXPECT_EQ(fx.keychain->stored.value(QStringLiteral("100001")), QStringLiteral("s3cret-x"));

    // Loading again takes it from the keychain.
    c.profile().RCPROF.RCON.CPASSW.clear();
    ASSERT_TRUE(FLDPROF(c, saved.path));
    EXPECT_EQ(c.profile().RCPROF.RCON.CPASSW, QStringLiteral("s3cret-x"));

    // "Remember" off: forgotten by the keychain too.
    c.profile().RCPROF.RCON.REMEMB = false;
    ASSERT_TRUE(FSVPROF(c).written);
    EXPECT_FALSE(fx.keychain->stored.contains(QStringLiteral("100001")));
    c.profile().RCPROF.RCON.CPASSW.clear();
    ASSERT_TRUE(FLDPROF(c, saved.path));
    EXPECT_TRUE(c.profile().RCPROF.RCON.CPASSW.isEmpty());
}

TEST(ProfilePassword, WithoutAKeychainTheUserIsToldOnce)
{
    // Both rounds expect the same outcome. Each builds a new fixture, so the notice given in the
    // first round can't silence the second.
    for (const bool refuses : {false, true}) {
        ProfileFixture fx;
        Client& c = fx.client;
        fx.keychain->serviceRuns = refuses; // no service at all, or one that fails
        fx.keychain->refuses = refuses;
        c.profile().RCPROF.RCON.CALLS = QStringLiteral("EHAA_CTR");
        c.profile().RCPROF.RCON.CVID = QStringLiteral("100001");
        c.profile().RCPROF.RCON.CPASSW = QStringLiteral("pw");
        QSignalSpy messages(&c.shell(), &AppShell::messageRequested);
        const ProfileSaveResult first = FSVPROF(c);
        // The second save must succeed as well but add no further message, which is why the count
        // below is still 1.
        ASSERT_TRUE(FSVPROF(c).written);
        ASSERT_EQ(messages.count(), 1) << refuses;
        EXPECT_EQ(messages.at(0).at(1).toString(), QStringLiteral("INFO"));
        EXPECT_TRUE(ProfileFixture::read(first.path).contains("\r\nPassW=\r\n"));
        EXPECT_EQ(c.profile().RCPROF.RCON.CPASSW, QStringLiteral("pw")); // still usable in this run
    }
}

TEST(ProfileChooser, PickLoadsWritesLastIniAndLetsTheSectorApplyChoices)
{
    ProfileFixture fx;
    Client& c = fx.client;
    int picked = 0;
    c.profile().profileLinks.profilePicked = [&] { ++picked; };
    QSignalSpy insets(&c.profile(), &ProfileState::insetsCloseRequested);
    const QString a = fx.write(QStringLiteral("Profiles/EHAA_CTR.cpr"), "Callsign=EHAA_CTR\r\n");
    fx.write(QStringLiteral("Profiles/notes.txt"), "x");
    fx.write(QStringLiteral("Profiles/sub/EHRD_TWR.cpr"), "x");
    // Only .cpr files directly in the folder are listed: the text file and the profile in the
    // subfolder are both left out.
    EXPECT_EQ(listProfileFiles(c.shell().RKELCPR.CPROFDIR), QStringList{QFileInfo(a).absoluteFilePath()});

    ASSERT_TRUE(pickProfile(c, a));
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(insets.count(), 1);
    EXPECT_EQ(FLASTPROFILE(c.shell().RKELCPR.CMNDIR), a);
    // A pick that can't be loaded returns false and doesn't run the profilePicked callback, so the
    // count stays at 1.
    EXPECT_FALSE(pickProfile(c, fx.dir.filePath(QStringLiteral("Profiles/gone.cpr"))));
    EXPECT_EQ(picked, 1);
}

TEST(ColourEditor, ApplyAndSave)
{
    ProfileFixture fx;
    Client& c = fx.client;
    QSignalSpy colours(&c.profile(), &ProfileState::colorSchemeChanged);
    QSignalSpy messages(&c.shell(), &AppShell::messageRequested);
    oColorScheme edited;
    edited.CL_BACK = 0x202020;

    applyColorScheme(c, edited);
    EXPECT_EQ(c.profile().RCCOLSCH.CL_BACK, 0x202020u);
    EXPECT_EQ(colours.count(), 1);
    EXPECT_TRUE(c.profile().RCPROF.RFL.CCOLOR.isEmpty()); // nothing was picked in the chooser

    // Applying a scheme copies the chooser's file into the profile, and the name proposed for
    // saving is that file's name without folder and extension.
    c.profile().RCFILES.CCOLOR = QStringLiteral("/picked/Night.clr");
    applyColorScheme(c, edited);
    EXPECT_EQ(c.profile().RCPROF.RFL.CCOLOR, QStringLiteral("/picked/Night.clr"));
    EXPECT_EQ(proposedColorSchemeName(c), QStringLiteral("Night"));

    // An empty name saves nothing and shows no message.
    EXPECT_FALSE(saveColorScheme(c, edited, QString()));
    EXPECT_EQ(messages.count(), 0);
    // Changed after the last apply, so finding it in the client's scheme below shows that saving
    // also applies the colours.
    edited.CL_SID = 0x0000FF;
    ASSERT_TRUE(saveColorScheme(c, edited, QStringLiteral("MY DARK")));
    const QString path = c.shell().RKELCPR.CCLRDIR + QStringLiteral("/MY DARK.clr");
    EXPECT_EQ(c.profile().RCPROF.RFL.CCOLOR, path);
    EXPECT_EQ(c.profile().RCCOLSCH.CL_SID, 0x0000FFu);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.at(0).at(0).toString(), QStringLiteral("Colorscheme MY DARK saved."));
    EXPECT_EQ(messages.at(0).at(1).toString(), QStringLiteral("FILE SAVED"));
    EXPECT_EQ(listColorFiles(c.shell().RKELCPR.CCLRDIR), QStringList{QFileInfo(path).absoluteFilePath()});

    // A typed name stays inside the colour folder.
    ASSERT_TRUE(saveColorScheme(c, edited, QStringLiteral("../OUT")));
    EXPECT_EQ(QFileInfo(c.profile().RCPROF.RFL.CCOLOR).absolutePath(), QFileInfo(c.shell().RKELCPR.CCLRDIR).absoluteFilePath());
}

TEST(ProfileDefaults, FirstShowAppliesTheBuiltInValues)
{
    ProfileFixture fx;
    Client& c = fx.client;
    // Each value set here differs from its default, so a field the reset missed would show up
    // below.
    c.profile().RCPREF.NRDRZMSP = 17;
    c.profile().RCCOLSCH.CL_BACK = 0x123456;
    c.profile().RCPROF.RCON.CFREQ2 = QStringLiteral("118.100");
    c.profile().RCPROF.RCON.LFREQ4 = true;
    c.profile().RCPROF.RCON.PORT = 1;
    QSignalSpy colours(&c.profile(), &ProfileState::colorSchemeChanged);
    c.shell().requestDefaults();
    EXPECT_EQ(c.profile().RCPREF, oPreferences{});
    EXPECT_EQ(c.profile().RCCOLSCH, oColorScheme{});
    EXPECT_EQ(c.profile().RCPROF.RCON.CFREQ2, QStringLiteral("122.800"));
    EXPECT_FALSE(c.profile().RCPROF.RCON.LFREQ4);
    EXPECT_EQ(c.profile().RCPROF.RCON.PORT, 6809);
    EXPECT_EQ(colours.count(), 1);
}

TEST(ProfileOps, TheLoadedSectorIsTheProfilesOwnWhateverTheFormOfItsName)
{
    // A plain client is enough, since none of these paths is created on disk and the outcome rests
    // on the names.
    Client c;
    c.shell().RKELCPR.CMNDIR = QStringLiteral("/opt/kelm");
    c.sector().RSECTOR.CFILE = QStringLiteral("/opt/kelm/SectorFiles/Amsterdam.ksx");
    struct Case {
        const char* named;
        bool same;
    };
    // Relative names count from the main folder, so "SectorFiles/Amsterdam.ksx" becomes
    // "/opt/kelm/SectorFiles/Amsterdam.ksx", and ".." steps are resolved before comparing. An
    // empty name matches no sector.
    for (const Case& k : { Case { "SectorFiles/Amsterdam.ksx", true }, Case { "/opt/kelm/SectorFiles/Amsterdam.ksx", true },
             Case { "/opt/kelm/SectorFiles/../SectorFiles/Amsterdam.ksx", true }, Case { "SectorFiles/Brussels.ksx", false },
             Case { "", false } }) {
        c.profile().RCPROF.RFL.CSECTOR = QString::fromLatin1(k.named);
        EXPECT_EQ(isProfileSector(c), k.same) << k.named;
    }
}
