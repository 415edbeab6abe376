// Parsing one stored line of every kind.
#include <gtest/gtest.h>

#include <cmath>

#include "sector/linecalc.h"
#include "sector/navaidnames.h"

using namespace kelm;

namespace {

// Feeds single stored lines to the line parser and checks the position, names, type fields, colour
// and screen coordinates that come out. FLINECALC() takes the text, a kind number and a context
// and returns a line path; parseSectorLine() does the same work into a ParsedLine that also
// carries a fault code, and uses a scratch object that may be passed from line to line. The
// context built here puts the centre at 52 north, 4 east, and holds the rotation and an optional
// table of navaid names, without which only written coordinates give a position.
LineCalcContext context(const NavaidNames* names = nullptr, qint32 rotation = 0)
{
    oSector s;
    s.RGEO = FGEOTOSTR(52.0, 4.0);
    return lineCalcContext(s, rotation, names);
}

// One row of the table below: the line, its kind number and the expected result. Kinds that have a
// single position expect the same point at both ends, and a line that cannot be used expects zeros
// with visible false.
struct KindCase {
    const char* line;
    int kind;
    double frLat, frLon, toLat, toLon;
    bool visible;
    const char* desc;
};

class Kinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(Kinds, PositionsAndName)
{
    const KindCase& c = GetParam();
    const oLinePath p = FLINECALC(c.line, c.kind, context());
    EXPECT_NEAR(p.FRGEO.LAT, c.frLat, 1e-9) << c.line;
    EXPECT_NEAR(p.FRGEO.LON, c.frLon, 1e-9) << c.line;
    EXPECT_NEAR(p.TOGEO.LAT, c.toLat, 1e-9) << c.line;
    EXPECT_NEAR(p.TOGEO.LON, c.toLon, 1e-9) << c.line;
    EXPECT_EQ(p.LVIS, c.visible) << c.line;
    EXPECT_EQ(p.CDESC, QString::fromUtf8(c.desc)) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    LineCalc, Kinds,
    ::testing::Values(
        KindCase{"N052.30.00.000;E004.45.00.000;N052.00.00.000;W001.00.00.000;COAST;", 0, 52.5, 4.75, 52, -1, true, ""},
        KindCase{"52.5;4.75;53;5;COAST;", 0, 52.5, 4.75, 53, 5, true, ""},
        // Decimal when the first pair is decimal: an unreadable second pair reads as 0.
        KindCase{"52.5;4.75;x;y;COAST;", 0, 52.5, 4.75, 0, 0, true, ""},
        KindCase{"N0523000000;E0044500000;N0520000000;E0040000000;COAST;", 0, 52.5, 4.75, 52, 4, true, ""},
        KindCase{"52.5;4.75;53", 0, 0, 0, 0, 0, false, ""},
        KindCase{"SPL;108.400;N052.19.54.000;E004.45.00.000;", 1, 52.331666666666667, 4.75, 52.331666666666667, 4.75, true, "SPL"},
        KindCase{"ARTIP;52.5;4.75;", 2, 52.5, 4.75, 52.5, 4.75, true, "ARTIP"},
        KindCase{"EHAM;x;3000;52.3;4.76;Schiphol;0;0;", 3, 52.3, 4.76, 52.3, 4.76, true, "EHAM"},
        KindCase{"T;EHAA;  52.5 ; 4.75 ;", 4, 52.5, 4.75, 52.5, 4.75, true, "EHAA"},
        KindCase{"EHAM;09;27;;;90;270;52.3;4.7;52.31;4.8", 5, 52.3, 4.7, 52.31, 4.8, true, ""},
        // A runway line of ten fields is stored without a position.
        KindCase{"EHAM;09;27;;;90;270;52.3;4.7;52.31", 5, 0, 0, 0, 0, false, ""},
        KindCase{"T;UL980;52.5;4.75;", 6, 52.5, 4.75, 52.5, 4.75, true, "UL980"},
        KindCase{"T;UL980;52.5;4.75", 6, 0, 0, 0, 0, false, ""},
        KindCase{" 52.5 ; 4.75 ", 7, 52.5, 4.75, 52.5, 4.75, true, ""},
        KindCase{"EHAM;18R;ARTIP1A;52.5;4.75;", 8, 52.5, 4.75, 52.5, 4.75, true, "ARTIP1A"},
        KindCase{"52.5;4.75;<br>", 8, 52.5, 4.75, 52.5, 4.75, true, ""},
        KindCase{"D7;EHAM;52.5;4.75;Pier D", 9, 52.5, 4.75, 52.5, 4.75, true, "D7"},
        KindCase{"A;EHAM;52.5;4.75", 10, 52.5, 4.75, 52.5, 4.75, true, "A"},
        KindCase{"P1;Lake;52.5;4.75;;EHAM;", 11, 52.5, 4.75, 52.5, 4.75, true, "P1"},
        KindCase{"R1;52.5;4.75;;EHAM;", 12, 52.5, 4.75, 52.5, 4.75, true, "R1"},
        KindCase{"T;M1; 52.5; 4.75", 13, 52.5, 4.75, 52.5, 4.75, true, "M1"},
        // Lower-case n is not north.
        KindCase{"A;n052.30.00.000;E004.00.00.000;", 2, -52.5, 4, -52.5, 4, true, "A"}),
    [](const ::testing::TestParamInfo<KindCase>& param) { return "case" + std::to_string(param.index); });

// The centre lies at 4000, 4000 and y grows downwards. With the default scale a degree of latitude
// is 50 units and a degree of longitude 65, so 53 north gives y = 4000 - 50 and 5 east gives x =
// 4000 + 65.
TEST(LineCalc, ProjectsAroundTheCentre)
{
    const oLinePath p = FLINECALC("53.0;4.0;52.0;5.0;COAST;", 0, context());
    EXPECT_DOUBLE_EQ(p.FRX, 4000);
    EXPECT_DOUBLE_EQ(p.FRY, 4000 - 50);
    EXPECT_DOUBLE_EQ(p.TOX, 4000 + 65);
    EXPECT_DOUBLE_EQ(p.TOY, 4000);
}

TEST(LineCalc, SegmentColours)
{
    EXPECT_FALSE(FLINECALC("52;4;53;5;COAST;", 0, context()).LCLR);
    EXPECT_EQ(FLINECALC("52;4;53;5;COAST;", 0, context()).CCLR, kNoColour);
    // Red is written first in the text but is stored in the lowest byte, so #FF0000 becomes
    // 0x0000FF. The short form #FFF is not taken as a colour and leaves the line without one.
    const oLinePath red = FLINECALC("52;4;53;5;X;#FF0000;", 0, context());
    EXPECT_TRUE(red.LCLR);
    EXPECT_EQ(red.CCLR, 0x0000FFu);
    EXPECT_FALSE(FLINECALC("52;4;53;5;X;#FFF;", 0, context()).LCLR);
}

TEST(LineCalc, KindFields)
{
    const LineCalcContext c = context();
    // In a fix line the fourth field is the type and the fifth the boundary mark. A type that is
    // no number, as in the line below, reads as 0.
    const oLinePath fix = FLINECALC("ABCDE;N052.00.00.000;E004.00.00.000;3;1", 2, c);
    EXPECT_EQ(fix.NTYPE, 3);
    EXPECT_TRUE(fix.LBOUND);
    EXPECT_EQ(FLINECALC("ABCDE;52;4;x;", 2, c).NTYPE, 0);

    const oLinePath apt = FLINECALC("EHAM;x;3000;52.3;4.76;Schiphol;0;0;", 3, c);
    EXPECT_EQ(apt.NTYPE, 3000);
    EXPECT_EQ(apt.CDESC2, "Schiphol");

    // Empty course fields are filled from the runway names: 09L gives 9 * 10 = 90 and 27R gives
    // 270, the letter being ignored. RWCRS1O stays 0 because it takes just a course that was
    // written in the line.
    const oLinePath rw = FLINECALC("EHAM;09L;27R;;;;;52.3;4.7;52.31;4.8", 5, c);
    EXPECT_EQ(rw.RWICAO, "EHAM");
    EXPECT_EQ(rw.RWID1, "09L");
    EXPECT_DOUBLE_EQ(rw.RWCRS1, 90);
    EXPECT_DOUBLE_EQ(rw.RWCRS2, 270);
    EXPECT_DOUBLE_EQ(rw.RWCRS1O, 0);
    // A written course of 183.5 wins over the 180 that the name 18 would give, and then appears in
    // both fields. The unreadable "x" is treated like an empty field, so the other end falls back
    // to 36 * 10 = 360.
    const oLinePath rw2 = FLINECALC("EHAM;18;36;;;183.5;x;52.3;4.7;52.31;4.8", 5, c);
    EXPECT_DOUBLE_EQ(rw2.RWCRS1, 183.5);
    EXPECT_DOUBLE_EQ(rw2.RWCRS1O, 183.5);
    EXPECT_DOUBLE_EQ(rw2.RWCRS2, 360);

    const oLinePath nav = FLINECALC("SPL;108.400000;52;4;", 1, c);
    EXPECT_EQ(nav.FREQ, "108.4000");

    // NDIST is the text size of a label. An L line without a usable size gets 12, a T line gets 0.
    const oLinePath lab = FLINECALC("L;EHAA;52;4;", 4, c);
    EXPECT_DOUBLE_EQ(lab.NDIST, 12); // the trailing ';' makes an empty size field
    EXPECT_DOUBLE_EQ(FLINECALC("L;EHAA;52;4;14", 4, c).NDIST, 14);
    EXPECT_DOUBLE_EQ(FLINECALC("T;EHAA;52;4", 4, c).NDIST, 0);

    // The same kind number covers headers and points, so the parser has to tell them apart by
    // their content. A header fills the airport and runway fields; a point fills CDESCSIDSTAR, or
    // sets LBRAKE when its text is <br>.
    const oLinePath hdr = FLINECALC("EHAM;18R/18C;ARTIP1A;52;4;", 8, c);
    EXPECT_EQ(hdr.RWICAO, "EHAM");
    EXPECT_EQ(hdr.CSIDSTARRW, "18R/18C");
    const oLinePath pt = FLINECALC("52;4;SUGOL", 8, c);
    EXPECT_FALSE(pt.LBRAKE);
    EXPECT_EQ(pt.CDESCSIDSTAR, "SUGOL");
    EXPECT_TRUE(FLINECALC("52;4;<br>", 8, c).LBRAKE);

    const oLinePath gate = FLINECALC("D7;EHAM;52;4;Pier D", 9, c);
    EXPECT_EQ(gate.RWICAO, "EHAM");
    EXPECT_EQ(gate.CDESC2, "Pier D");
    EXPECT_EQ(FLINECALC("P1;Lake;52;4;;EHAM;", 11, c).RWICAO, "EHAM");
    EXPECT_EQ(FLINECALC("R1;52;4;;EHAM;", 12, c).RWICAO, "EHAM");

    struct Mva {
        const char* line;
        const char* icao;
        const char* text;
        double size;
    };
    // A T line may name its airport in the fifth field, where an L line has its text instead. The
    // text is trimmed, " 25 " becoming "25"; the size "x" cannot be read and turns into 12, and
    // the airport of an L line follows after the size.
    for (const Mva& m : {Mva{"T;M;52;4", "", "", 0}, Mva{"T;M;52;4;EHAM", "EHAM", "", 0},
                         Mva{"L;M;52;4; 25 ;x", "", "25", 12}, Mva{"L;M;52;4;25;14;EHAM;", "EHAM", "25", 14}}) {
        const oLinePath p = FLINECALC(m.line, 13, c);
        EXPECT_EQ(p.RWICAO, m.icao) << m.line;
        EXPECT_EQ(p.CDESC2, m.text) << m.line;
        EXPECT_DOUBLE_EQ(p.NDIST, m.size) << m.line;
    }
}

TEST(LineCalc, TextsAreCutToTheirWidths)
{
    // The name is longer than its limit of 50, the frequency longer than 8 and the airport code
    // longer than 4; each is cut at the end and the line is still accepted.
    const QByteArray longName(80, 'A');
    const oLinePath p = FLINECALC(longName + ";1234567890;52;4;", 1, context());
    EXPECT_EQ(p.CDESC.size(), 50);
    EXPECT_EQ(p.FREQ, "12345678");
    EXPECT_EQ(FLINECALC("ABCDEF;09L;27R;;;;;52;4;53;5", 5, context()).RWICAO, "ABCD");
}

TEST(LineCalc, NamesInPlaceOfCoordinates)
{
    LinePathArray vor, ndb, fix, vfr;
    // The navaids themselves are parsed without a name table, since the table is built from their
    // finished positions. The arrays must therefore be filled before NavaidNames is made.
    const LineCalcContext plain = context();
    vor.append(FLINECALC("SPL;108.4;52.3;4.7;", 1, plain));
    fix.append(FLINECALC("SPL;53;5;", 2, plain));
    fix.append(FLINECALC("ARTIP;52.5;5.5;", 2, plain));
    fix.append(FLINECALC("ARTIP;52.6;5.6;", 2, plain));
    vfr.append(FLINECALC("lake;Big lake;52.1;4.1;;EHAM;", 11, plain));
    const NavaidNames names(vor, ndb, fix, vfr);
    // The context is given a pointer to the table, so the table has to exist for as long as the
    // context is used.
    const LineCalcContext c = context(&names);

    // A name present as VOR and fix: the VOR; twice among the fixes: the later one.
    const oLinePath p = FLINECALC("SPL;SPL;ARTIP;ARTIP;COAST;", 0, c);
    // A name stands in both the latitude and the longitude field of an end. SPL is 52.3 as a VOR
    // and 53 as a fix, ARTIP is 52.5 and then 52.6, so these values show which entry was picked.
    EXPECT_DOUBLE_EQ(p.FRGEO.LAT, 52.3);
    EXPECT_DOUBLE_EQ(p.TOGEO.LAT, 52.6);
    EXPECT_EQ(p.CDESC2, "SPL");
    EXPECT_TRUE(p.LVIS);
    // Lower case finds VFR points only.
    EXPECT_DOUBLE_EQ(FLINECALC("T;X;lake;lake;", 6, c).FRGEO.LAT, 52.1);
    EXPECT_DOUBLE_EQ(FLINECALC("T;X;spl;spl;", 6, c).FRGEO.LAT, 0);
    // Unknown names leave no position.
    ParsedLine parsed;
    LineCalcScratch scratch;
    // The same parsed and scratch objects go through all the following calls, so a fault or
    // position left from the line before must not show up in the next result.
    parseSectorLine("NOPE;NOPE;", SectorKind::PolygonVertex, c, scratch, parsed);
    EXPECT_EQ(parsed.fault, LineFault::UnknownName);
    EXPECT_FALSE(parsed.item.LVIS);
    parseSectorLine("52;4;53", SectorKind::Line, c, scratch, parsed);
    EXPECT_EQ(parsed.fault, LineFault::TooFewFields);
    parseSectorLine("52;4;NOPE;NOPE;COAST;", SectorKind::Line, c, scratch, parsed);
    EXPECT_EQ(parsed.fault, LineFault::SecondPoint); // decimal first pair: the second reads as 0
    // Here the first end is found by name and the second is not. The fault then points at the
    // second end instead of being reported as UnknownName.
    parseSectorLine("SPL;SPL;NOPE;NOPE;COAST;", SectorKind::Line, c, scratch, parsed);
    EXPECT_EQ(parsed.fault, LineFault::SecondPoint);
}

// Half a degree north is 30 nautical miles. Turned by 90 degrees to the east that distance spans
// 0.5 / cos(52) = 0.81 degrees of longitude, so the shown point lies near 4.81 east and about 53
// units right of the centre, well past the bounds tested. FRGEOV holds the turned position while
// FRGEO keeps the real one.
TEST(LineCalc, RotationTurnsAboutTheCentre)
{
    const LineCalcContext c = context(nullptr, 90);
    // A point due north of the centre is shown due east at the same distance.
    const oLinePath p = FLINECALC("T;A;52.5;4.0;", 4, c);
    EXPECT_NEAR(p.FRGEOV.LAT, 52.0, 0.01);
    EXPECT_GT(p.FRGEOV.LON, 4.5);
    EXPECT_GT(p.FRX, 4000 + 30);
    EXPECT_NEAR(p.FRY, 4000, 1);
    EXPECT_DOUBLE_EQ(p.FRGEO.LAT, 52.5);
}

TEST(LineCalc, GarbageNeverBreaksIt)
{
    const LineCalcContext c = context();
    // The length 6 is given because the text starts with zero bytes and would otherwise end at
    // once. The value 1e308 is still a finite number, but multiplying it by the map scale would
    // overflow to infinity.
    const QByteArray garbage[] = {QByteArray(), QByteArray(";;;;;;;;;;;;;;;;;;;;;;"), QByteArray("\0\0\0;\xff\xfe", 6),
                                  QByteArray(200000, ';'), QByteArray("1e308;1e308;-1e308;1e308;"),
                                  QByteArray("N999.99.99.999;E999.99.99.999;N;E;")};
    const auto onGlobe = [](const oGeoPos& g) {
        return std::isfinite(g.LAT) && std::isfinite(g.LON) && std::abs(g.LAT) <= 90 && std::abs(g.LON) <= 180;
    };
    for (const QByteArray& g : garbage) {
        // The known kinds run from 0 to 13, so -1 and 14 also test numbers that stand for no kind.
        for (int kind = -1; kind <= 14; ++kind) {
            const oLinePath p = FLINECALC(g, kind, c);
            SCOPED_TRACE(testing::Message() << "kind " << kind << " text " << g.left(40).toHex().constData());
            EXPECT_TRUE(onGlobe(p.FRGEO) && onGlobe(p.TOGEO) && onGlobe(p.FRGEOV) && onGlobe(p.TOGEOV));
            EXPECT_TRUE(std::isfinite(p.FRX) && std::isfinite(p.FRY) && std::isfinite(p.TOX) && std::isfinite(p.TOY));
            // A visible line must have a position: visible with both ends at zero is not allowed
            // for any input.
            EXPECT_FALSE(p.LVIS && p.FRGEO.isZero() && p.TOGEO.isZero());
        }
    }
}

// Numbers beyond the globe are no position, and the checker says so, whichever way they are written.
TEST(LineCalc, OffGlobeCoordinatesAreNoPosition)
{
    const LineCalcContext c = context();
    for (const char* text : {"1e308;1e308;1e308;1e308;", "91;4;91;4;", "52;181;52;181;", "nan;4;nan;4;",
                             "N095.00.00.000;E004.00.00.000;N095.00.00.000;E004.00.00.000;"}) {
        SCOPED_TRACE(text);
        LineCalcScratch scratch;
        ParsedLine parsed;
        parseSectorLine(QByteArrayView(text), SectorKind(0), c, scratch, parsed);
        // The position is dropped as a pair. In "52;181" the latitude alone would be valid, yet
        // both values become 0.
        EXPECT_EQ(parsed.item.FRLAT, 0);
        EXPECT_EQ(parsed.item.FRLON, 0);
        EXPECT_FALSE(parsed.item.LVIS);
        EXPECT_NE(parsed.fault, LineFault::None);
    }
}

} // namespace

namespace {

// The parser turns the ends one at a time (remembering repeated ends); the result must be the
// geodesy's own projection of the same line path, to the bit.
TEST(LineCalc, TurnedEndsEqualTheLinePathProjection)
{
    for (const qint32 rotation : {0, 90, 355}) {
        // Centre, variation and both map ratios differ from those of context(), so a projection
        // that ignored one of them and used a default would not match.
        oSector s;
        s.RGEO = FGEOTOSTR(52.3, 4.76);
        s.NVAR = 1.37;
        s.MAP_HORIZONTAL_RATIO = 37;
        s.MAP_VERTICAL_RATIO = 60;
        const LineCalcContext c = lineCalcContext(s, rotation, nullptr);
        // The scratch is made anew with each context and then shared by its lines, so an end
        // remembered from one line really meets the next one.
        LineCalcScratch scratch;
        ParsedLine parsed;
        // The first three lines share ends, the third being the second reversed. The rest are the
        // limits of the geometry: the point exactly opposite the centre (4.76 - 180 = -175.24),
        // the centre itself, 0;0, points next to both poles, and values off the globe at the first
        // or the second end.
        const char* lines[] = {"52.0;4.0;53.0;5.0;COAST;", "53.0;5.0;53.5;5.5;COAST;", "53.5;5.5;53.0;5.0;COAST;",
                               "-52.3;-175.24;52.3;4.76;COAST;", "52.3;4.76;52.3;4.76;COAST;", "0;0;0;0;COAST;",
                               "89.99;0;-89.99;180;COAST;", "1e300;5;6;7;COAST;", "52;4;1e300;1e300;COAST;"};
        for (const char* line : lines) {
            parseSectorLine(line, SectorKind::Line, c, scratch, parsed);
            // The reference starts from the positions the parser has accepted, so this compares
            // turning and projection alone and not the reading of the text.
            oLinePath ref;
            ref.FRGEO.LAT = parsed.item.FRLAT;
            ref.FRGEO.LON = parsed.item.FRLON;
            ref.TOGEO.LAT = parsed.item.TOLAT;
            ref.TOGEO.LON = parsed.item.TOLON;
            ref = FLINEC(c.frame, s.RGEO, ref, s.NVAR, false);
            // EXPECT_EQ allows no tolerance, whereas EXPECT_DOUBLE_EQ would let the last few bits
            // differ.
            EXPECT_EQ(parsed.item.FRX, ref.FRX) << line << " " << rotation;
            EXPECT_EQ(parsed.item.FRY, ref.FRY) << line;
            EXPECT_EQ(parsed.item.TOX, ref.TOX) << line;
            EXPECT_EQ(parsed.item.TOY, ref.TOY) << line;
            EXPECT_EQ(parsed.item.LVIS, ref.LVIS) << line;
            EXPECT_EQ(parsed.FRGEOV.LAT, ref.FRGEOV.LAT) << line;
            EXPECT_EQ(parsed.TOGEOV.LON, ref.TOGEOV.LON) << line;
        }
    }
}

} // namespace
