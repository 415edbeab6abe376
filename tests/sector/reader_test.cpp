// Phase 1: sorting the lines of a sector file into the text lists.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThreadPool>

#include <csignal>
#include <thread>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "sectortestutil.h"

using namespace kelm;
using namespace kelm::test;

namespace {

const TextList& listNamed(const oSector& s, const QString& name)
{
    static const QHash<QString, TextList oSector::*> lists = {
        {"DGEO", &oSector::DGEO},         {"DRW", &oSector::DRW},           {"DRWC", &oSector::DRWC},
        {"DTAXI", &oSector::DTAXI},       {"DTAXIC", &oSector::DTAXIC},     {"DTAXIL", &oSector::DTAXIL},
        {"DVOR", &oSector::DVOR},         {"DNDB", &oSector::DNDB},         {"DFIX", &oSector::DFIX},
        {"DAIRP", &oSector::DAIRP},       {"DARTCC", &oSector::DARTCC},     {"DARTCCLAB", &oSector::DARTCCLAB},
        {"DARTCCL", &oSector::DARTCCL},   {"DAWLOW", &oSector::DAWLOW},     {"DAWHIGHL", &oSector::DAWHIGHL},
        {"DSID", &oSector::DSID},         {"DFILLC", &oSector::DFILLC},     {"DMVA", &oSector::DMVA},
        {"DMVAL", &oSector::DMVAL},       {"DAPPRON", &oSector::DAPPRON},   {"DSTOPLINE", &oSector::DSTOPLINE},
        {"DPIER", &oSector::DPIER},       {"DVFR", &oSector::DVFR},         {"DGATES", &oSector::DGATES},
    };
    return s.*lists.value(name);
}

struct Case {
    const char* name;
    QByteArray text;
    const char* list;
    QStringList expected;
};

class SortedLines : public ::testing::TestWithParam<Case> {};

TEST_P(SortedLines, GoToTheirList)
{
    const Case& c = GetParam();
    // The file also needs an [INFO] so that nothing depends on a missing centre.
    const ReadSector r = loadSector(c.text);
    EXPECT_TRUE(r.ok);
    // Without include files the airport lines get their two flags appended.
    EXPECT_EQ(lines(listNamed(r.sector, c.list)), c.expected) << c.name;
}

const QByteArray kSeg = "N052.00.00.000;E004.00.00.000;N052.10.00.000;E004.10.00.000;";

INSTANTIATE_TEST_SUITE_P(
    Reader, SortedLines,
    ::testing::Values(
        Case{"two characters are ignored, three are kept", "[SID]\nab\nabc\n", "DSID", {"abc"}},
        Case{"blanks then // is a comment", "[SID]\n   // note\nabc\n", "DSID", {"abc"}},
        Case{"lower-case header", "[geo]\n" + kSeg + "coast;\n", "DGEO", {kSeg + "coast;"}},
        Case{"PARKING goes to the taxiways", "[GEO]\n" + kSeg + "PARKING;\n", "DTAXI", {kSeg + "PARKING;"}},
        Case{"APPRON and STOPBAR", "[GEO]\n" + kSeg + "APPRON;\n" + kSeg + "STOPBAR;\n", "DSTOPLINE", {kSeg + "STOPBAR;"}},
        Case{"coloured line takes its defined colour",
             "[DEFINE]\nMYCOLOUR;#FF0000\n[GEO]\n" + kSeg + "mycolour;\n", "DGEO", {kSeg + "mycolour;#FF0000;"}},
        Case{"the last definition of a colour wins",
             "[DEFINE]\nX;#FF0000\nX;#00FF00\n[GEO]\n" + kSeg + "X;\n", "DGEO", {kSeg + "X;#00FF00;"}},
        Case{"undefined colour is dropped", "[GEO]\n" + kSeg + "MYCOLOUR;\n", "DGEO", {}},
        Case{"F; with leading blanks in GEO is geography", "[GEO]\n  F;" + kSeg + "COAST;\n", "DGEO", {"  F;" + kSeg + "COAST;"}},
        Case{"leading blanks allowed in ARTCC", "[ARTCC]\n  T;A;N052;E004;\n  L;B;N052;E004;\n  X;C;N;E;\n", "DARTCC", {"  T;A;N052;E004;"}},
        Case{"airspace labels", "[AIRSPACE]\nL;EHAA;52.0;4.0;14\n", "DARTCCLAB", {"L;EHAA;52.0;4.0;14"}},
        Case{"low airspace", "[AIRSPACE LOW]\nT;A;52.0;4.0;\n", "DARTCCL", {"T;A;52.0;4.0;"}},
        Case{"runway shorter than 11 trimmed is ignored", "[RUNWAY]\n   EHAM;09;27   \nEHAM;09;27;;;90;270;N1;E1;N2;E2\n",
             "DRWC", {"EHAM;09;27;;;90;270;N1;E1;N2;E2"}},
        Case{"VOR needs 5 trimmed characters", "[VOR]\nAB;1\nSPL;108.4;N052.19.54.000;E004.45.01.000;\n", "DVOR",
             {"SPL;108.4;N052.19.54.000;E004.45.01.000;"}},
        Case{"MVA lines by their letter", "[MVA]\nT;A;52;4;\nL;A;52;4;X;12;\nQ;A;52;4;\n", "DMVAL", {"L;A;52;4;X;12;"}},
        Case{"lines before any section are ignored", "abcdef\n[SID]\nabc\n", "DSID", {"abc"}},
        Case{"unknown sections are ignored", "[NOTES]\nabcdef\n[SID]\nabc\n", "DSID", {"abc"}},
        Case{"airport lines get the two flags", "[AIRPORT]\nEHAM;x;3000;52.3;4.76;Schiphol;\n", "DAIRP",
             {"EHAM;x;3000;52.3;4.76;Schiphol;0;0;"}}),
    [](const ::testing::TestParamInfo<Case>& param) { return "case" + std::to_string(param.index); });

struct InfoCase {
    QByteArray info;
    double lat, lon, vr, hr, nvar;
};

class InfoSection : public ::testing::TestWithParam<InfoCase> {};

TEST_P(InfoSection, SetsCentreRatiosAndVariation)
{
    const InfoCase& c = GetParam();
    const ReadSector r = loadSector("[INFO]\n" + c.info);
    EXPECT_NEAR(r.sector.RGEO.LAT, c.lat, 1e-9);
    EXPECT_NEAR(r.sector.RGEO.LON, c.lon, 1e-9);
    EXPECT_DOUBLE_EQ(r.sector.MAP_VERTICAL_RATIO, c.vr);
    EXPECT_DOUBLE_EQ(r.sector.MAP_HORIZONTAL_RATIO, c.hr);
    EXPECT_DOUBLE_EQ(r.sector.NVAR, c.nvar);
}

INSTANTIATE_TEST_SUITE_P(
    Reader, InfoSection,
    ::testing::Values(InfoCase{"52.3\n4.75\n60\n40\n2.5\n\n", 52.3, 4.75, 60, 40, -2.5},
                      InfoCase{"N052.18.00.000\nE004.45.00.000\n60\n40\n0\n\n", 52.3, 4.75, 60, 40, 0},
                      // A zero does not count as a decimal centre: both are read as coordinate text.
                      InfoCase{"0.0\n4.75\n60\n40\n0\n\n", 0, 0, 60, 40, 0},
                      InfoCase{"52.3\n4.75\nabc\n\n-1.5\n\n", 52.3, 4.75, 50, 65, 1.5},
                      // The first line must not be a comment or a short line.
                      InfoCase{"// centre\n\n52.3\n4.75\n60\n40\n2\n\n", 52.3, 4.75, 60, 40, -2}));

TEST(Reader, SecondInfoOverridesAndTheLinesAfterItAreIgnored)
{
    const ReadSector r = loadSector("[INFO]\n52.0\n4.0\n50\n65\n0\n\nabcdef\n[INFO]\n53.0\n5.0\n51\n66\n1\n\n");
    EXPECT_DOUBLE_EQ(r.sector.RGEO.LAT, 53);
    EXPECT_DOUBLE_EQ(r.sector.MAP_HORIZONTAL_RATIO, 66);
    ASSERT_EQ(r.report.droppedCount, 1);
    EXPECT_EQ(r.report.issues[0].origin.line, 8);
}

TEST(Reader, AtcPositionsAndDefinitions)
{
    const ReadSector r = loadSector("[ATC]\nEHAA_CTR;123.850\nX;1\nabc\n[DEFINE]\nA_VERY_LONG_NAME_THAT_IS_LONGER_THAN_FIFTY_CHARACTERS_X;#123456789012345678\n");
    ASSERT_EQ(r.atc.size(), 1);
    EXPECT_EQ(r.atc[0].CPOS, "EHAA_CTR");
    EXPECT_EQ(r.atc[0].CFREQ, "123.850");
    ASSERT_EQ(r.sector.ADEFCLR.size(), 1);
    EXPECT_EQ(r.sector.ADEFCLR[0].CDESCR.size(), 50);
    EXPECT_EQ(r.sector.ADEFCLR[0].CCLR, "#12345678901234");
}

TEST(Reader, IncludeNamesAreCollectedPerSection)
{
    const ReadSector r = loadSector("[VOR]\nF;vors.txt\n[ARTCC]\n  F;ctr.txt\n[FILLCOLOR]\n F;tex.txt\n[GEO]\nF;coast.txt \n");
    EXPECT_EQ(r.sector.CFLVOR, QStringList{"vors.txt"});
    EXPECT_EQ(r.sector.CFLARTCC, QStringList{"ctr.txt"});
    EXPECT_EQ(r.sector.CFLFILL, QStringList{"tex.txt"});
    EXPECT_EQ(r.sector.CFLGEO, QStringList{"coast.txt "});
}

TEST(Reader, LineEndsAndGarbage)
{
    SectorFolder folder;
    // CR LF, LF and a lone CR end lines; NUL bytes and high bytes are just bytes.
    QByteArray text("[SID]\r\nabc\ndef\rghi\r\n");
    text.append(QByteArray("\0\x01\xff;x", 5));
    folder.write("a.ksx", text, false);
    const ReadSector r = readSector(folder, "a.ksx");
    EXPECT_TRUE(r.ok);
    ASSERT_EQ(r.sector.DSID.size(), 4);
    EXPECT_EQ(r.sector.DSID.at(2), "ghi");
    EXPECT_EQ(r.sector.DSID.at(3).size(), 5);
}

TEST(Reader, MissingFileFailsWithItsPath)
{
    SectorFolder folder;
    const ReadSector r = readSector(folder, "nothing.ksx");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.report.failed);
    EXPECT_TRUE(r.report.failure.contains("nothing.ksx"));
    EXPECT_EQ(r.sector.textLineCount(), 0);
}

TEST(Reader, DroppedLinesAreReportedWithTheirLineNumbers)
{
    const ReadSector r = loadSector("[GEO]\n" + kSeg + "NOCOLOUR;\n[VOR]\nAB;1\n");
    ASSERT_EQ(r.report.issues.size(), 2);
    EXPECT_EQ(r.report.issues[0].origin.line, 2);
    EXPECT_TRUE(r.report.issues[0].reason.contains("NOCOLOUR"));
    EXPECT_EQ(r.report.issues[1].origin.line, 4);
    EXPECT_EQ(r.report.droppedCount, 2);
}

} // namespace

namespace {

TEST(Reader, AHundredMegabyteLineIsJustADroppedLine)
{
    SectorFolder folder;
    {
        QFile f(folder.file("huge.ksx"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[INFO]\n52.0\n4.0\n50\n65\n0\n\n[GEO]\n");
        const QByteArray chunk(1 << 20, 'x');
        for (int i = 0; i < 100; ++i)
            f.write(chunk);
        f.write("\n[VOR]\nSPL;108.4;52.3;4.7;\n");
    }
    ReadSector r = readSector(folder, "huge.ksx");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.sector.DGEO.size(), 0);
    EXPECT_EQ(r.sector.DVOR.size(), 1);
    ASSERT_EQ(r.report.droppedCount, 1);
    EXPECT_EQ(r.report.issues[0].origin.line, 9);
}

} // namespace

namespace {

// Stretches of a few dozen bytes sorted on a pool give what one reader line by line gives: the
// same lines in the same order with the same origins, the same report and "[INFO]"; and so do
// the same files read from memory.
TEST(Reader, ParallelStretchesEqualOneReader)
{
    QByteArray main = "// head\n[DEFINE]\nRED;#FF0000\n[GEO]\n52;4;53;5;RED;\n52;4;53;5;BLUE;\n";
    for (int i = 0; i < 300; ++i)
        main += "52;4;53;" + QByteArray::number(i) + ";" + (i % 3 ? "COAST;" : "RED;") + "\n";
    main += "[INFO]\n// comment\n52.0\n4.0\n[50]\n65\n1.5\nSUB\nstray line outside\n[DEFINE]\nBLUE;#0000FF\n"
            "[GEO]\n52;4;53;5;BLUE;\nF;geo.txt\n[VOR]\nSPL;108.4;52.3;4.7;\nF;nav.txt\n[BOGUS]\nignored;line\n"
            "[ARTCC]\nT;A;52;4;\nL;A;52;4;\nX;bad\n[AIRPORT]\nEHAM;;3000;52.3;4.7;Schiphol;\nEHRD;;3000;52;4;R;\n";
    SectorFolder f;
    f.write("s.ksx", main);
    QByteArray geo;
    for (int i = 0; i < 200; ++i)
        geo += "51;4;52;" + QByteArray::number(i) + (i % 2 ? ";COAST;\r" : ";BLUE;\n");
    f.write("Include/SUB/geo.txt", geo, false);
    f.write("Include/SUB/nav.txt", "NAV;110.0;52;4;\nX\n", false);
    f.write("Include/SUB/EHAM.sid", "EHAM;24;S1;52;4;\n52.1;4.1;\n");
    f.write("Include/SUB/EHRD.vfi", "P1;Point;52;4;\n");

    ReadSector one = readSector(f, "s.ksx");
    ReadSector many;
    many.report.collectIssues = true;
    QThreadPool pool;
    pool.setMaxThreadCount(3);
    SectorReadOptions options;
    options.sectorDir = f.path();
    options.pool = &pool;
    options.stretchBytes = 40;
    many.ok = FLDSECTOR(f.file("s.ksx"), many.sector, many.atc, many.report, options);

    // The same files held in memory, as the fuzzer feeds them, read as from the disk.
    MemoryFiles files;
    QDirIterator it(f.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        files.insert(QDir::cleanPath(QFileInfo(file).absoluteFilePath()), file.readAll());
    }
    // Gone from the disk: whatever is read now came from memory.
    ASSERT_TRUE(QDir(f.path()).removeRecursively());
    ReadSector fromMemory;
    fromMemory.report.collectIssues = true;
    options.files = &files;
    fromMemory.ok = FLDSECTOR(f.file("s.ksx"), fromMemory.sector, fromMemory.atc, fromMemory.report, options);
    // And without a pool, as the fuzzer reads them.
    ReadSector inOrder;
    inOrder.report.collectIssues = true;
    SectorReadOptions noPool;
    noPool.sectorDir = f.path();
    noPool.files = &files;
    inOrder.ok = FLDSECTOR(f.file("s.ksx"), inOrder.sector, inOrder.atc, inOrder.report, noPool);
    // The stored lines point into the files' bytes, which the sectors keep: the files may go.
    files.clear();

    ASSERT_TRUE(one.ok);
    EXPECT_EQ(one.sector.NVAR, -1.5);
    EXPECT_EQ(one.sector.CINCLMAP, "SUB/");
    EXPECT_EQ(one.sector.DGEO.size(), 300 + 200 + 2);
    EXPECT_EQ(one.sector.DAIRP.at(1), "EHRD;;3000;52;4;R;1;0;");
    auto issues = [](const SectorReport& r) {
        QStringList out;
        for (const SectorIssue& i : r.issues)
            out << QStringLiteral("%1:%2: %3").arg(i.origin.file).arg(i.origin.line).arg(i.reason);
        return out;
    };
    for (const ReadSector* other : {&many, &fromMemory, &inOrder}) {
        ASSERT_TRUE(other->ok);
        EXPECT_EQ(other->sector.CINCLMAP, one.sector.CINCLMAP);
        EXPECT_EQ(other->sector.MAP_VERTICAL_RATIO, one.sector.MAP_VERTICAL_RATIO);
        for (auto list : {&oSector::DGEO, &oSector::DVOR, &oSector::DARTCC, &oSector::DARTCCLAB, &oSector::DAIRP,
                          &oSector::DSID, &oSector::DVFR}) {
            const TextList& a = one.sector.*list;
            const TextList& b = other->sector.*list;
            ASSERT_EQ(lines(a), lines(b));
            for (qsizetype i = 0; i < a.size(); ++i) {
                EXPECT_EQ(a.origin(i).file, b.origin(i).file) << i;
                EXPECT_EQ(a.origin(i).line, b.origin(i).line) << i;
            }
        }
        EXPECT_EQ(one.sector.CFLGEO, other->sector.CFLGEO);
        EXPECT_EQ(one.report.files, other->report.files);
        EXPECT_EQ(one.report.linesRead, other->report.linesRead);
        EXPECT_EQ(one.report.droppedCount, other->report.droppedCount);
        EXPECT_EQ(one.report.warningCount, other->report.warningCount);
        EXPECT_EQ(issues(one.report), issues(other->report));
    }
    EXPECT_TRUE(issues(one.report).contains("0:315: line outside any section")) << issues(one.report).join('\n').toStdString();
}

} // namespace

namespace {

// Stored lines point into the bytes of the files they were read from: they must stay right
// after the reader, its files and the folder are gone, in copies of the sector, and after a copy
// is changed. The main file is big enough to be held in large pages.
TEST(Reader, StoredLinesOutliveTheFilesTheyWereReadFrom)
{
    oSector copy;
    {
        SectorFolder folder;
        QByteArray main = "[INFO]\n52.0\n4.0\n50\n65\n0\n\n[FIXES]\nF;fixes.txt\n[VOR]\n";
        for (int i = 0; i < 180000; ++i)
            main += "V" + QByteArray::number(i) + ";112.300;52.1;4.2;\n";
        ASSERT_GT(main.size(), 4 << 20);
        folder.write("big.ksx", main);
        folder.write("Include/fixes.txt", "FIXA;52.5;4.5;\nFIXB;52.6;4.6;\n");
        ReadSector r = readSector(folder, "big.ksx");
        ASSERT_TRUE(r.ok);
        copy = r.sector;
    }
    ASSERT_EQ(copy.DVOR.size(), 180000);
    EXPECT_EQ(copy.DVOR.at(0), "V0;112.300;52.1;4.2;");
    EXPECT_EQ(copy.DVOR.at(179999), "V179999;112.300;52.1;4.2;");
    EXPECT_EQ(copy.DFIX.at(1), "FIXB;52.6;4.6;");
    TextList changed = copy.DVOR;
    changed.append(QByteArrayView("EXTRA;1;2;3;"));
    changed.replace(0, QByteArrayView("FIRST;1;2;3;"));
    copy = oSector();
    EXPECT_EQ(changed.size(), 180001);
    EXPECT_EQ(changed.at(0), "FIRST;1;2;3;");
    EXPECT_EQ(changed.at(1), "V1;112.300;52.1;4.2;");
    EXPECT_EQ(changed.at(180000), "EXTRA;1;2;3;");
}

// Lists start out sharing one empty state: filling one list leaves every other list empty, also
// after it was emptied while a copy held its lines.
TEST(TextList, FillingOneListLeavesTheOthersEmpty)
{
    TextList a, b;
    a.append(QByteArrayView("A;1;"));
    EXPECT_EQ(a.size(), 1);
    EXPECT_TRUE(b.isEmpty());
    const TextList copy = a;
    a.clear();
    b.append(QByteArrayView("B;1;"));
    a.append(QByteArrayView("A;2;"));
    EXPECT_EQ(copy.size(), 1);
    EXPECT_EQ(copy.at(0), "A;1;");
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a.at(0), "A;2;");
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(b.at(0), "B;1;");
    EXPECT_TRUE(TextList().isEmpty());
    EXPECT_TRUE(oSector().DGEO.isEmpty());
}

// A file whose size is not known beforehand (a pipe) is read by growing the buffer, past the
// size from which files are held in large pages.
TEST(ReadWholeFile, GrowsForAFileOfUnknownSize)
{
    QTemporaryDir dir;
    const QByteArray fifo = QFile::encodeName(dir.filePath("pipe"));
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    QByteArray sent;
    for (int i = 0; sent.size() < (6 << 20); ++i)
        sent += "line " + QByteArray::number(i) + "\n";
    std::thread writer([&] {
        QFile f(QFile::decodeName(fifo));
        if (f.open(QIODevice::WriteOnly))
            f.write(sent);
    });
    FileBytes got;
    QString error;
    const bool ok = readWholeFile(QFile::decodeName(fifo), 64 << 20, got, error);
    writer.join();
    ASSERT_TRUE(ok) << error.toStdString();
    EXPECT_EQ(got.size(), sent.size());
    EXPECT_TRUE(got.view() == QByteArrayView(sent));

    // The cap holds for such a file too. The reader stops early: the writer's end of the pipe
    // must not end the test with SIGPIPE.
    const auto oldHandler = std::signal(SIGPIPE, SIG_IGN);
    std::thread again([&] {
        QFile f(QFile::decodeName(fifo));
        if (f.open(QIODevice::WriteOnly))
            f.write(sent);
    });
    EXPECT_FALSE(readWholeFile(QFile::decodeName(fifo), 1 << 20, got, error));
    again.join();
    std::signal(SIGPIPE, oldHandler);
    EXPECT_EQ(got.size(), 0);
}

} // namespace
