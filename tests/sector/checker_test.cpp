// The sector checker tool and the demo sector.
#include <QProcess>

#include <gtest/gtest.h>

#include "sectortestutil.h"
#include "support/testdirs.h"

using namespace kelm;
using namespace kelm::test;

namespace {

// Result of one run of the tool. The status stays -1 until check fills it, and empty output lines
// are dropped, so lines.last() is the verdict even when the output ends in a newline.
struct CheckRun {
    int status = -1;
    QStringList lines;
    QStringList errors; // standard error

    // The count line of a code ("DVOR 2"), which goes on with what the code means.
    bool counts(const QString& codeAndCount) const
    {
        // The space after the count keeps DVOR 2 from matching a line for DVOR 20. The length test
        // asks for at least three characters after that space, so for these 6 characters the line
        // needs 10 or more.
        for (const QString& l : lines)
            if (l.startsWith(codeAndCount + ' ') && l.size() > codeAndCount.size() + 3)
                return true;
        return false;
    }
};

CheckRun check(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(KELM_SECTOR_CHECK), args);
    // An EXPECT is used since the fatal ASSERT macros need a function returning void. Both streams
    // are read only after the wait, which lasts at most 60 seconds.
    EXPECT_TRUE(p.waitForFinished(60000));
    CheckRun r;
    r.status = p.exitCode();
    r.lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    r.errors = QString::fromUtf8(p.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    return r;
}

CheckRun check(const QString& file)
{
    return check(QStringList{file});
}

TEST(Checker, PrintsCountsProblemsAndTheVerdict)
{
    const QString file = fixture("sector/data/checker/broken.ksx");
    const CheckRun r = check(file);
    // Problems inside the sector don't fail the run: four are listed below, yet the status is 0
    // and the last line is ok.
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.counts("DVOR 2"));
    EXPECT_TRUE(r.counts("LVOR 2"));
    EXPECT_TRUE(r.counts("DFIX 2"));
    EXPECT_TRUE(r.counts("AAIRP 1"));
    EXPECT_TRUE(r.counts("LFILLC 0"));
    const QString include = fixture("sector/data/checker/Include/fixes.txt");
    QStringList problems;
    // Problem lines start with the path of the file they concern and count lines with a code, so
    // the path prefix picks out the problems, including those reported under the include file's
    // own path.
    for (const QString& l : r.lines) {
        if (l.startsWith(file) || l.startsWith(include))
            problems << l;
    }
    ASSERT_EQ(problems.size(), 4) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems[0].startsWith(file + ":10: too few fields"));
    EXPECT_TRUE(problems[1].startsWith(file + ":11: include file \"missing.txt\" not found"));
    EXPECT_TRUE(problems[2].startsWith(file + ":13: undefined colour"));
    EXPECT_TRUE(problems[3].startsWith(include + ":2: unknown navaid name \"XYZ\""));
    EXPECT_EQ(r.lines.last(), "ok");
}

TEST(Checker, WrongArgumentsAndMissingFilesAreOneClearError)
{
    // A file that is not there: one line naming it, nothing on standard output, status 2.
    const QString missing = fixture("sector/data/checker/none.ksx");
    CheckRun r = check(missing);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.lines.isEmpty()) << r.lines.join('\n').toStdString();
    ASSERT_EQ(r.errors.size(), 1);
    EXPECT_EQ(r.errors[0], "kelm-sector-check: " + missing + ": no such file");
    // A folder is no sector file either.
    r = check(fixture("sector/data/checker/Include"));
    EXPECT_EQ(r.status, 2);
    ASSERT_EQ(r.errors.size(), 1);
    EXPECT_TRUE(r.errors[0].endsWith(": is not a file"));

    // --help: the usage and what the report's codes mean, no report of zeros.
    r = check(QStringList{"--help"});
    EXPECT_EQ(r.status, 0);
    ASSERT_FALSE(r.lines.isEmpty());
    EXPECT_TRUE(r.lines[0].startsWith("usage: kelm-sector-check FILE.ksx"));
    EXPECT_TRUE(r.lines.join('\n').contains("Dxxx N"));
    // An empty report would contain a DGEO 0 line, so its absence shows that the help text comes
    // without one.
    EXPECT_FALSE(r.counts("DGEO 0"));
    // No file, or two: the usage on standard error, status 2.
    for (const QStringList& args : {QStringList{}, QStringList{"a.ksx", "b.ksx"}, QStringList{"--verbose"}}) {
        // An option such as --verbose is refused in the same way as a wrong number of files.
        r = check(args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.lines.isEmpty());
        ASSERT_FALSE(r.errors.isEmpty());
        EXPECT_TRUE(r.errors[0].startsWith("usage:"));
    }
}

TEST(Checker, DemoSectorIsClean)
{
    const CheckRun r = check(sourceDir() + "/data/demo/SectorFiles/Amsterdam.ksx");
    EXPECT_EQ(r.status, 0);
    // Problem lines put a colon and a space before their message, so no line of the output may
    // contain that pair.
    for (const QString& l : r.lines)
        EXPECT_FALSE(l.contains(": ")) << l.toStdString();
    EXPECT_EQ(r.lines.last(), "ok");
    EXPECT_TRUE(r.counts("AAIRP 15"));
    EXPECT_TRUE(r.counts("ASID 4"));
    EXPECT_TRUE(r.counts("ASTAR 3"));
}

TEST(Checker, DemoSectorHasEveryKindOfItem)
{
    SectorFolder unused;
    oSector s;
    QList<oATCFreq> atc;
    SectorReport report;
    SectorReadOptions options;
    options.sectorDir = sourceDir() + "/data/demo/SectorFiles";
    ASSERT_TRUE(FLDSECTOR(options.sectorDir + "/Amsterdam.ksx", s, atc, report, options));
    SectorParser({}, {}).PRDSECTOREXE(s);
    for (const LinePathArray* a : {&s.LGEO, &s.LRW, &s.LRWC, &s.LTAXI, &s.LTAXIC, &s.LTAXIL, &s.LVOR, &s.LNDB,
                                   &s.LFIX, &s.LVFR, &s.LAIRP, &s.LARTCC, &s.LARTCCLAB, &s.LARTCCL, &s.LARTCCH,
                                   &s.LGATES, &s.LAWLOW, &s.LAWHIGH, &s.LAWLOWL, &s.LVFRRTE, &s.LMVA, &s.LMVAL,
                                   &s.LDANGER, &s.LRESTRICT, &s.LPROHIBIT, &s.LAPPRON, &s.LBUILDING, &s.LPIER,
                                   &s.LSTOPLINE}) {
        // Emptiness is checked first because the loop below would pass without testing anything on
        // an empty list.
        EXPECT_FALSE(a->isEmpty());
        for (const SectorItem& i : *a)
            EXPECT_TRUE(i.LVIS);
    }
    EXPECT_FALSE(s.LFILLC.isEmpty());
    EXPECT_FALSE(atc.isEmpty());
    const auto eham = std::find_if(s.AAIRP.begin(), s.AAIRP.end(), [](const oAirport& a) { return a.ICAO == "EHAM"; });
    // The iterator is dereferenced below, which is undefined at end(), so the test must stop here
    // when EHAM is absent.
    ASSERT_NE(eham, s.AAIRP.end());
    // Each runway contributes two ends, so 12 means six runways.
    EXPECT_EQ(eham->ARW.size(), 12);
    EXPECT_TRUE(eham->LVFR);
    EXPECT_TRUE(eham->LMRV);
}

} // namespace
