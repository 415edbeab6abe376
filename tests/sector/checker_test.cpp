// The sector checker tool and the demo sector.
#include <QProcess>

#include <gtest/gtest.h>

#include "sectortestutil.h"
#include "support/testdirs.h"

using namespace kelm;
using namespace kelm::test;

namespace {

struct CheckRun {
    int status = -1;
    QStringList lines;
};

CheckRun check(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral(KELM_SECTOR_CHECK), {file});
    EXPECT_TRUE(p.waitForFinished(60000));
    CheckRun r;
    r.status = p.exitCode();
    r.lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return r;
}

TEST(Checker, PrintsCountsProblemsAndTheVerdict)
{
    const QString file = fixture("sector/data/checker/broken.ksx");
    const CheckRun r = check(file);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.lines.contains("DVOR 2"));
    EXPECT_TRUE(r.lines.contains("LVOR 2"));
    EXPECT_TRUE(r.lines.contains("DFIX 2"));
    EXPECT_TRUE(r.lines.contains("AAIRP 1"));
    EXPECT_TRUE(r.lines.contains("LFILLC 0"));
    const QString include = fixture("sector/data/checker/Include/fixes.txt");
    QStringList problems;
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

TEST(Checker, UnreadableFileFails)
{
    const CheckRun r = check(fixture("sector/data/checker/none.ksx"));
    EXPECT_EQ(r.status, 1);
    ASSERT_FALSE(r.lines.isEmpty());
    EXPECT_TRUE(r.lines.last().startsWith("failed: cannot open the sector file"));
    EXPECT_TRUE(r.lines.contains("DGEO 0"));
}

TEST(Checker, DemoSectorIsClean)
{
    const CheckRun r = check(sourceDir() + "/data/demo/SectorFiles/Amsterdam.ksx");
    EXPECT_EQ(r.status, 0);
    for (const QString& l : r.lines)
        EXPECT_FALSE(l.contains(": ")) << l.toStdString();
    EXPECT_EQ(r.lines.last(), "ok");
    EXPECT_TRUE(r.lines.contains("AAIRP 15"));
    EXPECT_TRUE(r.lines.contains("ASID 4"));
    EXPECT_TRUE(r.lines.contains("ASTAR 3"));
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
        EXPECT_FALSE(a->isEmpty());
        for (const SectorItem& i : *a)
            EXPECT_TRUE(i.LVIS);
    }
    EXPECT_FALSE(s.LFILLC.isEmpty());
    EXPECT_FALSE(atc.isEmpty());
    const auto eham = std::find_if(s.AAIRP.begin(), s.AAIRP.end(), [](const oAirport& a) { return a.ICAO == "EHAM"; });
    ASSERT_NE(eham, s.AAIRP.end());
    EXPECT_EQ(eham->ARW.size(), 12);
    EXPECT_TRUE(eham->LVFR);
    EXPECT_TRUE(eham->LMRV);
}

} // namespace
