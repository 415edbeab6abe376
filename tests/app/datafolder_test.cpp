#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/datafolder.h"
#include "support/testdirs.h"

using namespace kelm;

namespace {

using test::writeFile;

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// <root>/bin and, when installed, <root>/share/kelm-atc/demo with a profile and a sector.
struct Prefix {
    QTemporaryDir root;
    QString bin() const { return root.filePath("bin"); }
    QString demo() const { return root.filePath("share/kelm-atc/demo"); }
    void install(bool packaged)
    {
        QDir().mkpath(bin());
        writeFile(demo() + "/Profiles/EHAA_CTR.cpr", "[FILES]\r\nSectorfile=SectorFiles/Amsterdam.ksx\r\n");
        writeFile(demo() + "/SectorFiles/Amsterdam.ksx", "[INFO]\r\n");
        writeFile(demo() + "/SectorFiles/Include/empty.txt", "");
        if (packaged)
            writeFile(root.filePath("share/kelm-atc/packaged"), "deb\n");
        // Installed files belong to the system: read-only for the user.
        QFile::setPermissions(demo() + "/Profiles/EHAA_CTR.cpr", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
};

} // namespace

TEST(DataFolder, InstalledCopiesUseTheUserLocationAndTheTreeUsesTheWorkingDirectory)
{
    Prefix installed;
    installed.install(false);
    Prefix packaged;
    packaged.install(true);
    Prefix tree; // a build tree: the program with no shared data beside it
    QDir().mkpath(tree.bin());

    struct Case {
        const char* name;
        const Prefix* prefix;
        QString explicitFolder;
        bool installed, packaged;
        QString folder;
    } cases[] = {
        {"installed", &installed, {}, true, false, "/home/u/.local/share/KELM/KELM ATC"},
        {"packaged", &packaged, {}, true, true, "/home/u/.local/share/KELM/KELM ATC"},
        {"build tree", &tree, {}, false, false, "/work/run"},
        {"explicit wins when installed", &installed, "/tmp/mine", true, false, "/tmp/mine"},
        {"explicit relative to the working dir", &tree, "mine", false, false, "/work/run/mine"},
    };
    for (const Case& c : cases) {
        const InstallLayout layout = FINSTALLLAYOUT(c.prefix->bin());
        EXPECT_EQ(layout.installed, c.installed) << c.name;
        EXPECT_EQ(layout.packaged, c.packaged) << c.name;
        EXPECT_EQ(selfUpdateMayReplaceFiles(layout), !c.packaged) << c.name;
        EXPECT_EQ(FDATAFOLDER(layout, c.explicitFolder, "/work/run", "/home/u/.local/share/KELM/KELM ATC"),
                  c.folder)
            << c.name;
    }
    EXPECT_EQ(FINSTALLLAYOUT(installed.bin()).shareDir, QDir::cleanPath(installed.root.filePath("share/kelm-atc")));
}

TEST(DataFolder, FirstStartCopiesTheDemoAndLaterStartsKeepWhatTheUserChanged)
{
    Prefix p;
    p.install(false);
    QTemporaryDir home;
    const QString folder = home.filePath("data/KELM/KELM ATC");

    QString error;
    ASSERT_EQ(PSEEDDATAFOLDER(folder, p.demo(), &error), SeedResult::Seeded) << qPrintable(error);
    EXPECT_EQ(readFile(folder + "/SectorFiles/Amsterdam.ksx"), "[INFO]\r\n");
    EXPECT_TRUE(QFileInfo(folder + "/SectorFiles/Include").isDir());
    // The demo profile opens on the first start, named relative to the folder.
    EXPECT_EQ(readFile(folder + "/last.ini"), "Profiles/EHAA_CTR.cpr\r\n");
    EXPECT_FALSE(QFileInfo::exists(folder + ".first-start"));
    // The copies are the user's to change even where the installed files are read-only.
    EXPECT_TRUE(QFile::permissions(folder + "/Profiles/EHAA_CTR.cpr") & QFile::WriteOwner);

    writeFile(folder + "/Profiles/EHAA_CTR.cpr", "changed");
    QFile::remove(folder + "/SectorFiles/Amsterdam.ksx");
    EXPECT_EQ(PSEEDDATAFOLDER(folder, p.demo(), &error), SeedResult::Kept);
    EXPECT_EQ(readFile(folder + "/Profiles/EHAA_CTR.cpr"), "changed");
    EXPECT_FALSE(QFileInfo::exists(folder + "/SectorFiles/Amsterdam.ksx")); // a deleted file stays deleted
}

TEST(DataFolder, AnEmptyFolderIsFilledAndAFailedCopyLeavesNothingHalfDone)
{
    Prefix p;
    p.install(false);
    QTemporaryDir home;
    const QString empty = home.filePath("empty");
    QDir().mkpath(empty);
    EXPECT_EQ(PSEEDDATAFOLDER(empty, p.demo(), nullptr), SeedResult::Seeded);
    EXPECT_TRUE(QFileInfo(empty + "/Profiles/EHAA_CTR.cpr").isFile());

    QString error;
    const QString missingDemo = home.filePath("nowhere");
    EXPECT_EQ(PSEEDDATAFOLDER(home.filePath("fresh"), missingDemo, &error), SeedResult::Failed);
    EXPECT_TRUE(error.contains("missing")) << qPrintable(error);
    EXPECT_FALSE(QFileInfo::exists(home.filePath("fresh")));

    // A parent that is a file: nothing can be created, and nothing is left behind.
    writeFile(home.filePath("blocker"), "x");
    EXPECT_EQ(PSEEDDATAFOLDER(home.filePath("blocker/data"), p.demo(), &error), SeedResult::Failed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(home.filePath("blocker")), "x");
}
