// Phase 2: the whole sector parsed, airports, polygons and procedures built; the parallel
// parse gives exactly the single-threaded result.
#include <QThreadPool>

#include <gtest/gtest.h>

#include "sector/linecalc.h"
#include "sectortestutil.h"

using namespace kelm;
using namespace kelm::test;

namespace {

// Small sector texts go through loadSector, which writes them to a temporary folder, reads them
// into text lists and parses these on the calling thread; the tests then check the lists,
// airports, polygons and procedures that result. The texts start with kInfo, whose lines are
// latitude, longitude, vertical ratio, horizontal ratio, variation and an empty include folder
// name. Where pool and single thread are compared, both parse copies of one read sector, so a
// difference can come from the parse alone.
const QByteArray kInfo = "[INFO]\n52.0\n4.0\n50\n65\n0\n\n";

TEST(Parser, EveryListGetsOneItemPerLine)
{
    const ReadSector r = loadSector(kInfo +
                                    "[VOR]\nSPL;108.4;52.3;4.7;\n[NDB]\nCH;1;\n[FIXES]\nARTIP;52.5;5.5;\n"
                                    "[GEO]\n52;4;53;5;COAST;\n52;4;53;5;RUNWAY;\n"
                                    "[ARTCC]\nT;A;52;4;\nT;A;53;4;\nL;A;52.5;4;\n"
                                    "[LOW AIRWAY]\nT;L1;52;4;\n[GATES]\nG1;EHAM;52;4;\n[MVA]\nT;M;52;4;\n");
    const oSector& s = r.sector;
    // LVOR is built from DVOR, so equal sizes mean that no text line was lost or doubled on the
    // way.
    EXPECT_EQ(s.LVOR.size(), s.DVOR.size());
    EXPECT_EQ(s.LNDB.size(), 1); // too few fields, still one item
    EXPECT_FALSE(s.LNDB[0].LVIS);
    EXPECT_EQ(s.LFIX.size(), 1);
    EXPECT_EQ(s.LGEO.size(), 1);
    EXPECT_EQ(s.LRW.size(), 1);
    EXPECT_EQ(s.LARTCC.size(), 2);
    EXPECT_EQ(s.LARTCCLAB.size(), 1);
    EXPECT_EQ(s.LAWLOW.size(), 1);
    EXPECT_EQ(s.LGATES.size(), 1);
    EXPECT_EQ(s.LMVA.size(), 1);
    // This one is the NDB line "CH;1;": it is counted as having no position and stays in the list
    // as an invisible item.
    EXPECT_EQ(r.report.noPositionCount, 1);
    // The centre point, its default and the anchor.
    EXPECT_TRUE(s.LCTRPNT.LVIS);
    // The [INFO] centre 52.0, 4.0 lands on 4000 in map coordinates, while the anchor below keeps
    // it in degrees.
    EXPECT_DOUBLE_EQ(s.LCTRPNT.FRX, 4000);
    EXPECT_DOUBLE_EQ(s.LANCHOR.FRGEO.LAT, 52.0);
    EXPECT_DOUBLE_EQ(s.LCTRPNTDFLT.TOY, 4000);
}

TEST(Parser, NamesResolveOnTheFirstLoadEvenInListsParsedBeforeTheNavaids)
{
    // ARTIP and SPL are defined after the [GEO] line that uses them. A name given in both the
    // latitude and the longitude field stands for that point's own latitude and longitude, so the
    // line runs from 52.5, 5.5 to 52.3, 4.7.
    const ReadSector r = loadSector(kInfo + "[GEO]\nARTIP;ARTIP;SPL;SPL;COAST;\n[FIXES]\nARTIP;52.5;5.5;\n"
                                            "[VOR]\nSPL;108.4;52.3;4.7;\n");
    ASSERT_EQ(r.sector.LGEO.size(), 1);
    EXPECT_DOUBLE_EQ(r.sector.LGEO[0].FRLAT, 52.5);
    EXPECT_DOUBLE_EQ(r.sector.LGEO[0].TOLON, 4.7);
    EXPECT_EQ(r.sector.LGEO.CDESC2(0), "ARTIP");
}

TEST(Parser, ProceduresFromHeadersAndPoints)
{
    // A header has airport, runway, name and a position; the shorter lines after it are its
    // points. The [STAR] section opens with a point that has no header to belong to.
    const ReadSector r = loadSector(kInfo + "[SID]\nEHAM;24;ZZZ1A;52.3;4.7;\n52.4;4.6;\n52.5;4.5;<br>\n"
                                            "EHAM;24;AAA1A;52.3;4.7;\n[STAR]\n52.0;4.0;\nEHAM;18R;ARR1A;52.6;4.6;\n");
    const oSector& s = r.sector;
    ASSERT_EQ(s.ASID.size(), 2);
    EXPECT_EQ(s.ASID[0].CNM, "AAA1A"); // sorted by name
    EXPECT_EQ(s.ASID[1].CNM, "ZZZ1A");
    // The position in the header is not a route point: ZZZ1A has two point lines and gets two
    // entries.
    ASSERT_EQ(s.ASID[1].ARTE.size(), 2);
    // The third field of the second point is "<br>", which sets the break flag.
    EXPECT_TRUE(s.ASID[1].ARTE[1].LBRAKE);
    EXPECT_EQ(s.ASID[1].ARTE.at(0).CDESCSIDSTAR, "");
    EXPECT_EQ(s.ASID[1].CICAO, "EHAM");
    EXPECT_EQ(s.ASID[1].CRW, "24");
    EXPECT_FALSE(s.ASID[1].LVIS);
    ASSERT_EQ(s.ASTAR.size(), 1); // the point before any header is dropped
    // The procedures go to ASID and ASTAR alone; the plain line lists stay empty.
    EXPECT_TRUE(s.LSID.isEmpty());
    EXPECT_TRUE(s.LSTAR.isEmpty());
    EXPECT_EQ(r.report.droppedCount, 1);
}

TEST(Parser, Polygons)
{
    // Besides two good headers, the text holds a vertex before the first header, a vertex with a
    // surplus third field and a line with one field.
    const ReadSector r = loadSector(kInfo + "[FILLCOLOR]\n52;4\nAREA;#FF0000;2;#00FF00;1\n52;4\n52.1;4.1;x\nabc\n"
                                            "STATIC;#00FF00;x;#008000;;;FF;\n52;4\n");
    const oSector& s = r.sector;
    ASSERT_EQ(s.LFILLC.size(), 2);
    EXPECT_EQ(s.LFILLC[0].CNM, "AREA");
    // The colour is stored with red in the lowest byte, so #FF0000 becomes 0x0000FF. Pure green,
    // as in the next check, reads the same both ways.
    EXPECT_EQ(s.LFILLC[0].CCLR, 0x0000FFu);
    EXPECT_EQ(s.LFILLC[0].CCLRLN, 0x00FF00u);
    EXPECT_EQ(s.LFILLC[0].NLNWDT, 2);
    EXPECT_TRUE(s.LFILLC[0].LOPEN);
    EXPECT_FALSE(s.LFILLC[0].LFILE);
    EXPECT_TRUE(s.LFILLC[0].LVIS);
    // The vertex with the surplus "x" counts, the line "abc" does not.
    EXPECT_EQ(s.LFILLC[0].LFILLC.size(), 2);
    EXPECT_DOUBLE_EQ(s.LFILLC[0].LFILLC[1].FRLAT, 52.1);
    EXPECT_TRUE(s.LFILLC[1].LFILE);
    // The width field of this header is "x", which is no number, so the width becomes 1.
    EXPECT_EQ(s.LFILLC[1].NLNWDT, 1);
    EXPECT_EQ(s.LFILLC[1].LFILLC.size(), 1);
    EXPECT_EQ(r.report.droppedCount, 2); // the vertex before any header, the one-field line
}

TEST(Parser, AirportsFromTheirLines)
{
    SectorParseSettings settings;
    // The setting names EHRD and not EHAM, so the control flag is expected on EHRD alone.
    settings.CIN = "EHRD:0:0:1:1;";
    const ReadSector r = loadSector(kInfo + "[AIRPORT]\nEHRD;x;3000;51.9;4.4;Rotterdam;\nEHAM;x;4000;52.3;4.7;Schiphol;\n"
                                            "[RUNWAY]\nEHAM;09;27;;;87;267;52.3;4.7;52.31;4.8\n",
                                    settings);
    const oSector& s = r.sector;
    ASSERT_EQ(s.AAIRP.size(), 2);
    EXPECT_EQ(s.AAIRP[0].ICAO, "EHAM");
    EXPECT_EQ(s.AAIRP[0].NTRANSALT, 4000);
    EXPECT_EQ(s.AAIRP[0].CNAME, "Schiphol");
    EXPECT_FALSE(s.AAIRP[0].LCTRL);
    // One runway line gives two entries, one for each end, 09 and 27.
    EXPECT_EQ(s.AAIRP[0].ARW.size(), 2);
    EXPECT_EQ(s.AAIRP[0].ARW[0].LCNTR.size(), 30);
    EXPECT_TRUE(s.AAIRP[1].LCTRL);
    EXPECT_FALSE(s.AAIRP[1].LAUTRW);
    EXPECT_TRUE(s.AAIRP[1].LMRVC);
    EXPECT_EQ(s.LAIRP[0].CDESC, "EHRD"); // file order
    // AAIRP has EHAM first while LAIRP follows the file, so the same airport has index 0 in one
    // and 1 in the other. Code must not use an index from one list in the other.
    EXPECT_DOUBLE_EQ(s.AAIRP[0].X, s.LAIRP[1].FRX);
}

TEST(Parser, ParallelEqualsSingleThreaded)
{
    // A sector of all kinds, large enough for many chunks per list.
    QByteArray text = kInfo + "[VOR]\n";
    for (int i = 0; i < 1000; ++i)
        text += "V" + QByteArray::number(i) + ";108.4;" + QByteArray::number(50 + i * 0.001) + ";4.5;\n";
    text += "[FIXES]\n";
    for (int i = 0; i < 1000; ++i)
        text += "F" + QByteArray::number(i) + ";N052.30.00.000;E00" + QByteArray::number(4 + i % 5) + ".00.00.000;\n";
    text += "[GEO]\n";
    // Both ends are given by name, so each of these lines needs the navaids and fixes to be known,
    // whichever chunk it falls in.
    for (int i = 0; i < 20000; ++i)
        text += "V" + QByteArray::number(i % 1000) + ";V" + QByteArray::number(i % 1000) + ";F" + QByteArray::number(i % 1000) +
                ";F" + QByteArray::number(i % 1000) + ";COAST;\n";
    text += "[ARTCC]\n";
    for (int i = 0; i < 10000; ++i)
        text += "T;A" + QByteArray::number(i / 100) + ";" + QByteArray::number(51 + i * 0.0001) + ";5;\n";
    // Polygons and procedures, each with a line before its first header (dropped, in order).
    text += "[FILLCOLOR]\n52.9;4.9\n";
    // Every 50th line is a header: 200 polygons of 49 vertices. Chunk borders can fall inside a
    // polygon, whose vertices must still join the right header.
    for (int i = 0; i < 10000; ++i)
        text += i % 50 == 0 ? QByteArray("P;#FF0000;1;#00FF00\n") : "52." + QByteArray::number(i) + ";4.1\n";
    text += "[SID]\n52.2;4.2;FL50\n";
    // Every 20th line is a header, which gives the 100 procedures expected below, with 19 points
    // each. The [STAR] loop does the same.
    for (int i = 0; i < 2000; ++i)
        text += i % 20 == 0 ? "EHAM;24;S" + QByteArray::number(i) + ";52;4;\n" : "52." + QByteArray::number(i) + ";4.2;FL70\n";
    text += "[STAR]\n52.3;4.3;FL80\n";
    for (int i = 0; i < 2000; ++i)
        text += i % 20 == 0 ? "EHAM;06;R" + QByteArray::number(i) + ";52;4;\n" : "52." + QByteArray::number(i) + ";4.3;FL90\n";

    SectorFolder folder;
    folder.write("big.ksx", text);
    ReadSector one = readSector(folder, "big.ksx");
    // The copy is taken before either sector is parsed, so both runs start from the same text
    // lines and empty results.
    oSector two = one.sector;
    SectorParseSettings settings;
    // A turned map makes the turned coordinates differ from the plain ones, so comparing them
    // means something.
    settings.NRDRROT = 7;
    SectorReport reportOne, reportTwo;
    // The issues themselves are compared below, not just their number, so both reports have to
    // collect them.
    reportOne.collectIssues = reportTwo.collectIssues = true;
    SectorParser::Options single;
    single.report = &reportOne;
    SectorParser(settings, single).PRDSECTOREXE(one.sector);
    QThreadPool pool;
    pool.setMaxThreadCount(3);
    SectorParser::Options options;
    options.pool = &pool;
    options.report = &reportTwo;
    SectorParser(settings, options).PRDSECTOREXE(two);

    for (auto list : {&oSector::LGEO, &oSector::LVOR, &oSector::LFIX, &oSector::LARTCC}) {
        const LinePathArray& a = one.sector.*list;
        const LinePathArray& b = two.*list;
        ASSERT_EQ(a.size(), b.size());
        for (qsizetype i = 0; i < a.size(); ++i) {
            // Compared exactly, without a tolerance: splitting the work must not change a single
            // bit of the result.
            ASSERT_EQ(a[i].FRX, b[i].FRX) << i;
            ASSERT_EQ(a[i].TOY, b[i].TOY) << i;
            ASSERT_EQ(a[i].CDESC, b[i].CDESC) << i;
            ASSERT_EQ(a.FRGEOV(i).LAT, b.FRGEOV(i).LAT) << i;
        }
    }
    ASSERT_EQ(one.sector.LFILLC.size(), two.LFILLC.size());
    // The last polygon lies furthest from the start, so a header or vertex lost at a chunk border
    // before it could show here.
    EXPECT_EQ(one.sector.LFILLC.last().LFILLC.size(), two.LFILLC.last().LFILLC.size());
    for (auto list : {&oSector::ASID, &oSector::ASTAR}) {
        ASSERT_EQ((one.sector.*list).size(), 100);
        ASSERT_EQ((two.*list).size(), 100);
        for (qsizetype i = 0; i < 100; ++i) {
            EXPECT_EQ((one.sector.*list)[i].CNM, (two.*list)[i].CNM);
            EXPECT_EQ((one.sector.*list)[i].ARTE.size(), (two.*list)[i].ARTE.size());
        }
    }
    // What was dropped, in the same order: the polygon's stray vertex before the procedures'.
    EXPECT_EQ(reportOne.droppedCount, 3);
    EXPECT_EQ(reportTwo.droppedCount, reportOne.droppedCount);
    // The line number is put before the reason, so the comparison covers origin and order as well
    // as the text.
    auto reasons = [](const SectorReport& r) {
        QStringList out;
        for (const SectorIssue& i : r.issues)
            out << QString::number(i.origin.line) + ": " + i.reason;
        return out;
    };
    EXPECT_EQ(reasons(reportTwo), reasons(reportOne));
    EXPECT_TRUE(reasons(reportOne).join('|').contains("polygon vertex before any polygon header"));
    // Names used as coordinates resolved in every chunk.
    EXPECT_DOUBLE_EQ(two.LGEO[19999].TOLON, 4 + 999 % 5);
    EXPECT_TRUE(two.LGEO[19999].LVIS);
}

TEST(Parser, CancelStopsIt)
{
    // The flag is set before the parse starts, so the result does not depend on timing. loadSector
    // parses without it; the second parse is the one that must return false.
    std::atomic_bool cancel{true};
    SectorParser::Options options;
    options.cancel = &cancel;
    ReadSector r = loadSector(kInfo + "[VOR]\nSPL;108.4;52.3;4.7;\n");
    EXPECT_FALSE(SectorParser({}, options).PRDSECTOREXE(r.sector));
}

} // namespace

namespace {

TEST(Parser, TurnedEndsComeBackFromTheMap)
{
    SectorParseSettings settings;
    settings.NRDRROT = 30;
    const ReadSector r = loadSector(kInfo + "[GEO]\n52.5;4.5;53.5;5.5;COAST;\n", settings);
    // The reference is the same line calculated directly with the same 30 degree turn, without
    // passing through the list.
    const oLinePath full = FLINECALC("52.5;4.5;53.5;5.5;COAST;", 0, lineCalcContext(r.sector, 30, nullptr));
    ASSERT_EQ(r.sector.LGEO.size(), 1);
    const oLinePath back = r.sector.LGEO.at(0);
    // The turned ends read back from the list may differ by rounding, hence the tolerance; the map
    // coordinate at the end must match exactly.
    EXPECT_NEAR(back.FRGEOV.LAT, full.FRGEOV.LAT, 1e-11);
    EXPECT_NEAR(back.FRGEOV.LON, full.FRGEOV.LON, 1e-11);
    EXPECT_NEAR(back.TOGEOV.LAT, full.TOGEOV.LAT, 1e-11);
    EXPECT_NEAR(back.TOGEOV.LON, full.TOGEOV.LON, 1e-11);
    // Makes sure the turn really moved the point; without it the checks above could pass on
    // unturned values.
    EXPECT_NE(back.FRGEOV.LAT, back.FRGEO.LAT);
    EXPECT_EQ(back.FRX, full.FRX);
}

} // namespace
