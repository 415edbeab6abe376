// The METAR decoder: the documented cases, real lines that show each unit and trap, and bad input.
#include <gtest/gtest.h>

#include "metarcorpus.h"
#include "weather/metaranalyze.h"

namespace kelm {
namespace {

// One row of the decoding tables: a report line and what the decoder must make of it. Rows are
// filled by position, so a field added or moved here shifts the values in both tables. A missing
// value has its own mark (-1, 0, an empty text or the None unit), so a row also states what must
// stay unset.
struct Case {
    const char* what;
    const char* line;
    // Two spaces follow a direction in range ("270  15KT"), one follows VRB, /// or a number above
    // 360 ("370 15KT"). Signs that the numbers can't carry, such as the P of P99KT, survive only
    // in this text.
    const char* wnd;   // shown wind
    // -1 when a wind group gives no usable direction (VRB, ///, 370) or is rejected as a whole. A
    // report without a wind group leaves 0, the same as calm or 000, so only the speed tells these
    // apart.
    int dir;
    // -1 when no wind was decoded; 0 is a real reading, calm.
    int speed;         // in the group's unit
    // -1 without a gust and also when the gust is not above the speed: 27015G10KT gives -1 here,
    // while the shown text keeps G10.
    int gust;
    WindUnit unit;
    // In the unit of qnhUnit, not converted: Q1013 gives 1013, A2992 gives 29.92. It is 0 when no
    // pressure was accepted.
    double qnh;
    PressureUnit qnhUnit;
};

constexpr auto KT = WindUnit::Knots;
constexpr auto MPS = WindUnit::MetresPerSecond;
constexpr auto KMH = WindUnit::KilometresPerHour;
// Expected together with speed -1, also where a wind group is present but holds no values
// (/////KT).
constexpr auto NOWIND = WindUnit::None;
constexpr auto HPA = PressureUnit::Hectopascal;
constexpr auto INHG = PressureUnit::InchesOfMercury;
constexpr auto NOQNH = PressureUnit::None;

void expectDecoded(const Case& c)
{
    // The checks below fail at the same place for every row, so the trace is what names the row
    // and its line.
    SCOPED_TRACE(std::string(c.what) + ": " + c.line);
    // Decoding starts from a fresh record, so a field the line does not set shows its default and
    // not a value of the row before.
    const oMetar m = FMETARANALYZE(oMetar{}, QString::fromLatin1(c.line));
    EXPECT_EQ(m.WND, QString::fromLatin1(c.wnd));
    EXPECT_EQ(m.WNDDIR, c.dir);
    EXPECT_EQ(m.NWNDSPD, c.speed);
    EXPECT_EQ(m.NWNDGST, c.gust);
    EXPECT_EQ(m.NWNDUNIT, c.unit);
    EXPECT_DOUBLE_EQ(m.QNH, c.qnh);
    EXPECT_EQ(m.NQNHUNIT, c.qnhUnit);
}

TEST(MetarAnalyze, DocumentedGroups)
{
    const Case cases[] = {
        {"Q group", "EHAM 121225Z Q1013", "", 0, -1, -1, NOWIND, 1013, HPA},
        {"A group", "KJFK 121251Z A2992", "", 0, -1, -1, NOWIND, 29.92, INHG},
        {"A29 is no pressure group", "KJFK 121251Z A29", "", 0, -1, -1, NOWIND, 0, NOQNH},
        // A later group that is no pressure group does not wipe out the reported QNH.
        {"QBE after Q1009", "UUEE 121230Z Q1009 QBE", "", 0, -1, -1, NOWIND, 1009, HPA},
        {"wind", "EHAM 121225Z 27015KT", "270  15KT", 270, 15, -1, KT, 0, NOQNH},
        {"variable wind", "EHAM 121225Z VRB03KT", "VRB 03KT", -1, 3, -1, KT, 0, NOQNH},
        {"calm", "EHAM 121225Z 00000KT", "CALM", 0, 0, -1, KT, 0, NOQNH},
        {"gust", "EHAM 121225Z 27015G25KT", "270  15G25KT", 270, 15, 25, KT, 0, NOQNH},
        {"three-digit speed", "EHAM 121225Z 270105G130KT", "270  105G130KT", 270, 105, 130, KT, 0, NOQNH},
        {"km/h", "UTTT 121230Z 09020KMH Q1002", "090  20KMH", 90, 20, -1, KMH, 1002, HPA},
        {"more than", "EHAM 121225Z 270P99KT", "270  P99KT", 270, 99, -1, KT, 0, NOQNH},
        {"direction not reported", "EHAM 121225Z ///15KT", "/// 15KT", -1, 15, -1, KT, 0, NOQNH},
        {"nothing reported", "ENSF 262120Z AUTO /////KT 9999NDV /// 12/06 Q1004 W///S7", "", -1, -1, -1, NOWIND, 1004, HPA},
        {"pressure not reported", "EHAM 121225Z 27015KT Q////", "270  15KT", 270, 15, -1, KT, 0, NOQNH},
        // Out of range: never a number.
        {"direction above 360", "EHAM 121225Z 37015KT Q0999", "370 15KT", -1, 15, -1, KT, 999, HPA},
        {"speed beyond any wind", "EHAM 121225Z 270260KT", "", -1, -1, -1, NOWIND, 0, NOQNH},
        {"gust not above the speed", "EHAM 121225Z 27015G10KT", "270  15G10KT", 270, 15, -1, KT, 0, NOQNH},
        {"pressure nobody measures", "EHAM 121225Z Q0500", "", 0, -1, -1, NOWIND, 0, NOQNH},
        {"inHg nobody measures", "KJFK 121251Z A9999", "", 0, -1, -1, NOWIND, 0, NOQNH},
        {"empty", "", "", 0, -1, -1, NOWIND, 0, NOQNH},
    };
    for (const Case& c : cases)
        expectDecoded(c);
}

// Real lines of the corpus, one per unit and per trap.
TEST(MetarAnalyze, RealLinesOfEachUnitAndTrap)
{
    // Many of these lines carry a second group that could pass for wind or pressure, and the first
    // must win: 13009KT stays although the remarks add 13020KT, and Q1012 stays although A2991
    // follows.
    const Case cases[] = {
        {"knots, inHg, AUTO", "KBDN 262135Z AUTO 36007KT 10SM CLR 16/03 A3008 RMK AO2", "360  07KT", 360, 7, -1, KT, 30.08, INHG},
        {"metres per second", "UKDD 262130Z 01002MPS 5000 BR FEW033 11/09 Q1018 08090070 BECMG 2100 BR", "010  02MPS", 10, 2, -1, MPS, 1018, HPA},
        {"calm in m/s", "UKBB 262130Z 00000MPS 4500 BR SKC 03/03 Q1019 88CLRD95 TEMPO 0400 FG", "CALM", 0, 0, -1, MPS, 1019, HPA},
        {"variable in m/s", "UKDR 262130Z VRB02MPS 4700 BR FEW100 10/09 Q1018 3609//70 TEMPO 0400 FG BKN002", "VRB 02MPS", -1, 2, -1, MPS, 1018, HPA},
        {"wind in the remarks", "EKVG 291550Z AUTO 13009KT 9999 BKN037/// BKN048/// 07/06 Q1009 RMK FEW011/// FEW035/// WIND SKEID 13020KT", "130  09KT", 130, 9, -1, KT, 1009, HPA},
        {"wind aloft in the remarks", "EKVG 262120Z AUTO 28022G35KT 9999NDV BKN021/// 11/07 Q1003 RMK BKN022/// WIND 850FT 28031G50KT", "280  22G35KT", 280, 22, 35, KT, 1003, HPA},
        {"runway wind after NOSIG", "LTAP 262120Z 28005KT CAVOK 11/08 Q1011 NOSIG RMK RWY23 30004KT", "280  05KT", 280, 5, -1, KT, 1011, HPA},
        {"trend wind", "LFBG 081130Z AUTO 23012KT 9999 SCT022 BKN072 BKN090 22/16 Q1011 TEMPO 26015G25KT 3000 TSRA SCT025CB BKN050", "230  12KT", 230, 12, -1, KT, 1011, HPA},
        {"QFE in the remarks", "UNAA 240830Z 34002MPS CAVOK M14/M18 Q1019 R02/190054 NOSIG RMK QFE741", "340  02MPS", 340, 2, -1, MPS, 1019, HPA},
        {"QNH again in the remarks", "WSSL 262100Z 05003KT 8000 FEW018 BKN300 27/25 Q1012 RMK 1430Z Q1012", "050  03KT", 50, 3, -1, KT, 1012, HPA},
        {"variable sector", "KMHT 262053Z 32008KT 290V360 10SM FEW050 25/11 A3013 RMK AO2 SLP216 T02500111 56015", "320  08KT", 320, 8, -1, KT, 30.13, INHG},
        {"CAVOK", "LFPG 212030Z 03003KT CAVOK 09/06 Q1031 NOSIG", "030  03KT", 30, 3, -1, KT, 1031, HPA},
        {"hPa and inHg: the first", "SPECI MSLP 221550Z VRB02KT 9999 FEW020 SCT027 FEW037CB 30/23 Q1012 A2991 NOSIG RMK CB W=", "VRB 02KT", -1, 2, -1, KT, 1012, HPA},
        {"end mark", "METAR ZZZZ 041115Z 24005KT 9999 FEW040 25/18 Q1011 NOSIG= STRAY TEXT 1000", "240  05KT", 240, 5, -1, KT, 1011, HPA},
        {"NIL", "SVMC 211703Z AUTO NIL", "", 0, -1, -1, NOWIND, 0, NOQNH},
        // A wind group without its unit, in the wind's place, is in knots (US practice, and both
        // reference decoders read it so).
        {"wind group without unit", "ENLK 081350Z 26026G40 240V300 9999 VCSH FEW025 BKN030 02/M01 Q0996", "260  26G40", 260, 26, 40, KT, 996, HPA},
        {"wind group without unit, no gust", "KWHP 262049Z 14008G15 100V170 20SM SKC 27/13 A2989", "140  08G15", 140, 8, 15, KT, 29.89, INHG},
        {"five digits without unit", "KAPA 262053Z AUTO 09004 10SM CLR 30/04 A3006", "090  04", 90, 4, -1, KT, 30.06, INHG},
        // A direction of 000 with a speed is a north wind, not a variable one.
        {"north wind", "VOGA 272200Z 00004KT 3000 HZ NSC 24/12 Q1009 NOSIG", "000  04KT", 0, 4, -1, KT, 1009, HPA},
    };
    for (const Case& c : cases)
        expectDecoded(c);

    // The sector limits and the flags have no column in Case, so they are checked here. The upper
    // limit stays 360 and is not turned into 0.
    const oMetar v = FMETARANALYZE({}, u"KMHT 262053Z 32008KT 290V360 10SM FEW050 25/11 A3013");
    EXPECT_EQ(v.NWNDVARFROM, 290);
    EXPECT_EQ(v.NWNDVARTO, 360);
    const oMetar c = FMETARANALYZE({}, u"LFPG 212030Z 03003KT CAVOK 09/06 Q1031 NOSIG");
    EXPECT_TRUE(c.LCAVOK);
    EXPECT_TRUE(FMETARANALYZE({}, u"KBDN 262135Z AUTO 36007KT").LAUTO);
    EXPECT_TRUE(FMETARANALYZE({}, u"SVMC 211703Z AUTO NIL").LNIL);
    // Conversion rounds to the nearest knot: 2 m/s is 3.89 kt and gives 4, 20 km/h is 10.80 kt and
    // gives 11. Cutting off the decimals would give 3 and 10.
    EXPECT_EQ(windKnots(2, WindUnit::MetresPerSecond), 4);
    EXPECT_EQ(windKnots(20, WindUnit::KilometresPerHour), 11);
    EXPECT_NEAR(qnhHectopascal(FMETARANALYZE({}, u"KJFK 121251Z A2992")), 1013.2, 0.05);
}

TEST(MetarAnalyze, KeepsTheLineAndTheRecordOfAnEmptyLine)
{
    oMetar before;
    before.TOTLINE = QStringLiteral("EHAM 121225Z 27015KT Q1013");
    before.ICAO = QStringLiteral("EHAM");
    before.QNH = 1013;
    before.WND = QStringLiteral("270  15KT");
    // A line of blanks counts as empty: the record passed in comes back with its decoded values,
    // so a blank answer does not erase the last report.
    const oMetar same = FMETARANALYZE(before, u"   ");
    EXPECT_EQ(same.QNH, 1013);
    EXPECT_EQ(same.WND, before.WND);
    // A new line replaces every decoded value: nothing of the old report survives.
    const oMetar next = FMETARANALYZE(before, u"EHAM 121255Z 09005KT");
    // The decoder leaves TOTLINE as it was passed in, so here it still holds the old text beside
    // the new values. Storing the new line is up to the caller.
    EXPECT_EQ(next.TOTLINE, before.TOTLINE);
    EXPECT_EQ(next.ICAO, QStringLiteral("EHAM"));
    // The new line has no pressure group, so the old 1013 must fall back to 0.
    EXPECT_EQ(next.QNH, 0);
    EXPECT_EQ(next.WNDDIR, 90);
}

// What is wrong with a decoded record's ranges; empty when nothing is.
QString outOfRange(const oMetar& m)
{
    // Both 0 and 360 are allowed, since 000 and 360 are each kept as reported.
    if (m.WNDDIR < -1 || m.WNDDIR > 360)
        return QStringLiteral("direction %1").arg(m.WNDDIR);
    // The limit is in knots, so the speed is converted first: 130 m/s is about 253 kt and fails
    // although the number itself is small.
    if (m.NWNDSPD < -1 || windKnots(m.NWNDSPD, m.NWNDUNIT) > 250)
        return QStringLiteral("speed %1").arg(m.NWNDSPD);
    if (m.NWNDGST >= 0 && m.NWNDGST <= m.NWNDSPD)
        return QStringLiteral("gust %1").arg(m.NWNDGST);
    // Shown text and speed must be present or absent together, and a known speed needs a unit. A
    // group written without one still passes, because it is decoded as knots.
    if (m.WND.isEmpty() != (m.NWNDSPD < 0) || (m.NWNDSPD >= 0 && m.NWNDUNIT == WindUnit::None))
        return QStringLiteral("shown wind \"%1\"").arg(m.WND);
    const double hpa = qnhHectopascal(m);
    // Without a unit the pressure must be exactly 0, so a rejected group can't leave a number
    // behind. Otherwise it is judged in hPa, where the limits equal about 24.98 and 32.51 inHg.
    if (m.NQNHUNIT == PressureUnit::None ? m.QNH != 0 : (hpa < 846 || hpa > 1101))
        return QStringLiteral("pressure %1").arg(m.QNH);
    return {};
}

// Every line of the corpus and every cut-off piece of it decodes to values in their ranges.
TEST(MetarAnalyze, EveryCorpusLineAndTruncationStaysInRange)
{
    const QStringList lines = test::metarCorpusLines();
    // An unreadable corpus file yields an empty list, with which the loops below would check
    // nothing; the count stops the test first.
    ASSERT_EQ(lines.size(), 9861);
    QStringList bad;
    qint64 pieces = 0;
    for (const QString& line : lines) {
        // Cutting after each character leaves groups half finished, such as Q10 or 2701, and the
        // last round takes the whole line.
        for (qsizetype n = 1; n <= line.size(); ++n, ++pieces) {
            const QStringView piece = QStringView(line).left(n);
            const QString why = outOfRange(FMETARANALYZE(oMetar{}, piece));
            // Ten examples keep the failure message readable; one is enough to fail the test.
            if (!why.isEmpty() && bad.size() < 10)
                bad << why + QStringLiteral(": ") + piece.toString();
        }
    }
    EXPECT_GT(pieces, 600000);
    EXPECT_TRUE(bad.isEmpty()) << bad.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace kelm
