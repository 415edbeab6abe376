/*
 * Checks the profile file from both sides: parseProfile and formatProfile on plain records, and
 * FLDPROF and FSVPROF on files of a whole client. The tests take a text apart into key and value
 * lines, change values and compare what is written back. This rests on one rule: line i of a
 * written profile belongs to entry i of profileKeys(), section headings included. The order of the
 * lines counts as well, because the key RwyVecLength occurs twice and only its position tells the
 * two apart.
 */
#include <functional>

#include <gtest/gtest.h>

#include "profile/profilefile.h"
#include "app/profileops.h"
#include "profile/textfile.h"
#include "profile/profiletestutil.h"

using namespace kelm;
using kelm::test::ProfileFixture;

namespace {

// One line of a profile. A section heading is held in key, brackets included, with an empty value.
struct Line {
    QString key;
    QString value;
};

// Cuts at the first "=", so a value may contain further ones: "RealName=A=B" gives the value
// "A=B". The result is a list and no map because order and repeated keys matter.
QList<Line> linesOf(const QByteArray& text)
{
    QList<Line> out;
    for (QByteArrayView raw : splitLines(text)) {
        const QString line = QString::fromUtf8(raw);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        out.append(eq < 0 ? Line{line, QString()} : Line{line.left(eq), line.mid(eq + 1)});
    }
    return out;
}

// The reverse of linesOf for a written profile: a heading goes out bare, any other line with its
// "=" even when the value is empty.
QByteArray join(const QList<Line>& lines)
{
    QByteArray out;
    for (const Line& l : lines)
        out += (l.key.startsWith(QLatin1Char('[')) ? l.key : l.key + QLatin1Char('=') + l.value).toUtf8() + "\r\n";
    return out;
}

QByteArray defaultText()
{
    oProfFile prof;
    oPreferences pref;
    oSndFl snd;
    return formatProfile(prof, pref, snd, {});
}

// A value for every key that differs from its default and from every other key's value.
QList<Line> distinctProfile(const QString& sectorPath, const QString& colorPath)
{
    QList<Line> lines = linesOf(defaultText());
    const auto keys = profileKeys();
    for (int i = 0; i < lines.size(); ++i) {
        Line& l = lines[i];
        // Relies on the table and the written text having the same order. Were a key written
        // elsewhere, the values below would be built for the wrong kind and range.
        const ProfileKeyInfo& info = keys[i];
        switch (info.kind) {
        case ProfileKeyKind::Section:
        case ProfileKeyKind::Password: break;
        case ProfileKeyKind::Flag: l.value = l.value == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1"); break;
        case ProfileKeyKind::Int: {
            // Inside the key's range, and not its default.
            const qint64 span = qint64(info.max) - info.min + 1;
            // Wraps 1000 + i into the range: for 0 to 50 and i = 25 the span is 51, and 1025 % 51
            // = 5. The span is computed in 64 bits since max - min + 1 may not fit in 32.
            qint64 v = info.min + (1000 + i) % span;
            if (QString::number(v) == l.value)
                v = v == info.max ? info.min : v + 1;
            l.value = QString::number(v);
            break;
        }
        // An eighth is exact in binary, and below i = 1000 the number fits the six significant
        // digits QString::number writes by default, so it comes back unchanged.
        case ProfileKeyKind::Float: l.value = QString::number(i + 0.125); break;
        // The accented letter takes the value through the UTF-8 encoding. The cut keeps it within
        // the field: with i = 12, "T12é" fits a limit of 4, while a limit of 3 leaves "T12". A
        // negative maxLength means no limit.
        case ProfileKeyKind::Text: l.value = (QStringLiteral("T%1").arg(i) + QString(QChar(0xE9))).left(info.maxLength < 0 ? 99 : info.maxLength); break;
        case ProfileKeyKind::NumFreq: l.value = QStringLiteral("5"); break;
        case ProfileKeyKind::IcaoCtr: l.value = QStringLiteral("EHAM:1:0:1:1;EHRD:0:0:0:1;"); break;
        }
    }
    // Runs second so that it overrides the generated texts: paths must name what the caller wants
    // loaded, and the call sign becomes the name of the saved file.
    for (Line& l : lines) {
        if (l.key == QLatin1String("Sectorfile"))
            l.value = sectorPath;
        else if (l.key == QLatin1String("Colorfile"))
            l.value = colorPath;
        else if (l.key == QLatin1String("Callsign"))
            l.value = QStringLiteral("EHAA_CTR");
        else if (l.key == QLatin1String("RadarRotation"))
            l.value = QStringLiteral("0"); // a loaded profile always starts unrotated
    }
    return lines;
}

QString valueOf(const QList<Line>& lines, const QString& key, int occurrence = 0)
{
    for (const Line& l : lines) {
        // The counter goes down only on a line whose key matches, because && stops before it
        // otherwise. Occurrence 1 therefore finds the second line of that key. If there is none,
        // the test is marked failed but goes on with an empty string.
        if (l.key == key && occurrence-- == 0)
            return l.value;
    }
    ADD_FAILURE() << "no key " << key.toStdString();
    return {};
}

} // namespace

TEST(ProfileFile, EveryKeyRoundTripsThroughLoadAndSave)
{
    ProfileFixture fx;
    const QString sector = fx.write(QStringLiteral("SectorFiles/Demo.ksx"), "; sector\r\n");
    const QString colors = fx.write(QStringLiteral("ColorSchemes/Dark.clr"), "RADARBACK=clNavy\r\n");
    const QList<Line> lines = distinctProfile(sector, colors);
    const QString path = fx.write(QStringLiteral("Profiles/in.cpr"), join(lines));
    fx.client.profile().profileLinks.sectorLoaded = [] { return true; };
    // The saved airport choices are asked for through this link, so it gives back the text just
    // loaded; the IcaoCtr line can then be compared like the others. The other two links report
    // success without any sector being read.
    fx.client.profile().profileLinks.airportChoices = [&] { return fx.client.profile().RCPROF.CIN; };
    fx.client.profile().profileLinks.loadSector = [](const QString&, int) { return true; };

    ASSERT_TRUE(FLDPROF(fx.client, path));
    const ProfileSaveResult saved = FSVPROF(fx.client);
    ASSERT_TRUE(saved.written);
    // The name comes from the call sign and not from the file that was loaded, so in.cpr is left
    // alone.
    EXPECT_EQ(saved.fileName, QStringLiteral("EHAA_CTR.cpr"));
    const QByteArray written = ProfileFixture::read(saved.path);
    const QList<Line> back = linesOf(written);
    // Must stop the test on a mismatch, since the loop below indexes both lists with the same
    // number.
    ASSERT_EQ(back.size(), lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(back[i].key, lines[i].key);
        EXPECT_EQ(back[i].value, lines[i].value) << lines[i].key.toStdString();
    }
    EXPECT_EQ(written.count("\r\n"), lines.size());
}

// Reading one line changes exactly that line of the written file: no key is lost or shares a field.
TEST(ProfileFile, EachKeyCarriesAFieldOfItsOwn)
{
    const QList<Line> defaults = linesOf(defaultText());
    const QList<Line> distinct = distinctProfile(QStringLiteral("/s.ksx"), QStringLiteral("/c.clr"));
    const auto keys = profileKeys();
    for (int i = 0; i < defaults.size(); ++i) {
        const ProfileKeyKind kind = keys[i].kind;
        // None of these can be checked this way: a heading has no value, distinctProfile leaves
        // the password line as it is, and the number of frequencies is returned by parseProfile
        // and not kept in one of the records.
        if (kind == ProfileKeyKind::Section || kind == ProfileKeyKind::Password || kind == ProfileKeyKind::NumFreq)
            continue;
        // valueOf returns the first RwyVecLength, by default 4, and the second line holds 3, so
        // the condition is true for the second line only. Fed alone, that key would reach the
        // first field.
        if (i > 0 && defaults[i].key == QLatin1String("RwyVecLength") && valueOf(defaults, defaults[i].key) != defaults[i].value)
            continue; // the second line of the key: see RwyVecLengthLinesInOrder
        QString value = distinct[i].value;
        if (value == defaults[i].value) // the call sign and rotation were set to fixed values above
            value = QStringLiteral("7");
        // Fresh records for each key, so that a value from an earlier round cannot hide an
        // unwanted change.
        oProfFile prof;
        oPreferences pref;
        oSndFl snd;
        parseProfile((defaults[i].key + QLatin1Char('=') + value).toUtf8(), ProfileData{prof, pref, snd});
        // The airport choices are passed in separately, so prof.CIN has to be handed over or the
        // IcaoCtr line would not show what was read.
        const QList<Line> out = linesOf(formatProfile(prof, pref, snd, prof.CIN));
        for (int j = 0; j < out.size(); ++j) {
            if (j == i)
                EXPECT_EQ(out[j].value, value) << defaults[i].key.toStdString();
            else
                EXPECT_EQ(out[j].value, defaults[j].value) << defaults[i].key.toStdString() << " changed " << out[j].key.toStdString();
        }
    }
}

// Keys against the fields they must carry (the round trip alone would not see two swapped keys).
TEST(ProfileFile, KeysReachTheirFields)
{
    ProfileFixture fx;
    // With both paths empty the profile names no sector or colour file.
    const QList<Line> lines = distinctProfile(QString(), QString());
    ASSERT_TRUE(FLDPROF(fx.client, fx.write(QStringLiteral("Profiles/p.cpr"), join(lines))));
    const oPreferences& p = fx.client.profile().RCPREF;
    const oConnection& c = fx.client.profile().RCPROF.RCON;
    const oATIS& a = fx.client.profile().RCPROF.RAT;
    const oSndFl& s = fx.client.profile().RCSND;
    // These two write a value as the file does, numbers in decimal and flags as 1 or 0, so that
    // fields can be compared with lines as text.
    auto n = [](auto v) { return QString::number(v); };
    auto f = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
    // Each entry holds a key, which occurrence of it is meant, and the field's value after
    // loading. The occurrence matters for RwyVecLength, whose first line goes to NVECTINTD and
    // whose second goes to NVECTBL.
    const std::vector<std::tuple<const char*, int, QString>> expected{
        {"Port", 0, n(c.PORT)}, {"VID", 0, c.CVID}, {"RealName", 0, c.CNAME}, {"FREQ9", 0, c.CFREQ9},
        {"ATCPosition", 0, a.CPOS}, {"METAR", 0, a.CICAO}, {"TransLevel", 0, a.NTRNSL}, {"TransAlt", 0, a.NTRNSA},
        {"IncTransLevel", 0, f(a.LTRL)}, {"IncTransAlt", 0, f(a.LTRALT)},
        {"RwyVecLength", 0, n(p.NVECTINTD)}, {"RwyVecLength", 1, n(p.NVECTBL)}, {"RwyVecAngle", 0, n(p.NVECTINTA)},
        {"AircraftHorizontal", 0, n(p.NRDRRNGH)}, {"AircraftHorizontalPR", 0, n(p.NRDRRNGHPR)},
        {"AircraftUpper", 0, n(p.NRDRRNGV)}, {"AircraftLower", 0, n(p.NRDRRNGVF)},
        {"AircraftUpperPSR", 0, n(p.NRDRRNGVPR)}, {"AircraftLowerPSR", 0, n(p.NRDRRNGVFPR)},
        {"AircraftHideOnGround", 0, f(p.LGRNDTRF)}, {"AircraftLabelBackColorSolid", 0, f(p.LSHSOLID)},
        {"VORFREQ", 0, f(p.LFREQ)}, {"FIXSHORT", 0, f(p.LSHORTFIX)}, {"MRV", 0, f(p.LMRV)},
        {"ARTCCHigh", 0, f(p.LARTCCH)}, {"ARTCCLow", 0, f(p.LARTCCL)}, {"HighAirWay", 0, f(p.LAWHIGH)},
        {"LowAirWay", 0, f(p.LAWLOW)}, {"ATCSelfOnline", 0, f(p.LATCSELF)}, {"RwyCtrInner", 0, f(p.LRWCI)},
        {"MouseCursorOverlay", 0, n(p.NMOUSECURSO)}, {"MouseCursorOverLayVisible", 0, f(p.LMOUSECURSO)},
        {"UnitAltitude", 0, n(p.NUNITH)}, {"POPUPTRANSPARENCY", 0, n(p.NPUTRANS)},
        {"QDMFont", 0, p.CQDMFNT}, {"QDMFontSize", 0, n(p.NQDMFNT)},
        {"MainScreenWidth", 0, n(p.SCMAIN.WIDTH)}, {"MainScreenHeight", 0, n(p.SCMAIN.HEIGHT)},
        {"MainScreenZoom", 0, n(p.SCMAIN.NZM)}, {"ComBoxHeight", 0, n(p.SCCOMMB.HEIGHT)},
        {"TrafScreenOpacy", 0, n(p.SCTRAFFIC.OPACY)}, {"AirportScreenLeft", 0, n(p.SCAIRP.LEFT)},
        {"ATCScreenWidth", 0, n(p.SCATC.WIDTH)}, {"Inset1Top", 0, n(p.SCINS[0].TOP)},
        {"Inset8Zoom", 0, n(p.SCINS[7].NZM)}, {"Inset5xLeft", 0, n(p.SCINS[4].XLEFT)},
        {"sndPlRADO", 0, f(s.SRADOTH.LPL)}, {"sndPlRADP", 0, f(s.SRADPRI.LPL)},
        {"sndPlHOREJ", 0, f(s.SHOREQ.LPL)}, {"sndPlIncBay", 0, f(s.SINCBAY.LPL)},
    };
    // The expected value is looked up in the generated profile, so the table needs no change when
    // the ranges or the numbers made from them do.
    for (const auto& [key, occurrence, actual] : expected)
        EXPECT_EQ(actual, valueOf(lines, QString::fromLatin1(key), occurrence)) << key;
    EXPECT_EQ(fx.client.profile().RCPROF.CIN, QStringLiteral("EHAM:1:0:1:1;EHRD:0:0:0:1;"));
}

TEST(ProfileFile, DefaultsAsWritten)
{
    // Literal values on purpose: comparing with the records' own defaults would let a changed
    // default pass unnoticed.
    const QList<Line> lines = linesOf(defaultText());
    const std::vector<std::pair<const char*, const char*>> expected{
        {"Port", "6809"}, {"Remember", "1"}, {"FREQ1", "122.800"}, {"FREQ3", "122.800"}, {"FREQ4", ""},
        {"NumFreq", "1"}, {"PassW", ""}, {"RwyCtrLength", "10"}, {"RwyVecAngle", "30"}, {"RangeRingDist", "20"},
        {"AircraftUpper", "60000"}, {"IgnoreConflictsBelow", "3000"}, {"ZoomSpeed", "5"}, {"MouseCursor", "11"},
        {"MouseRange", "15"}, {"HistoryDots", "10"}, {"POPUPTRANSPARENCY", "255"}, {"ATCSelfOnline", "0"},
        {"NavFont", "Segoe UI Semibold"}, {"NavFontSize", "8"}, {"AircraftFontSize", "9"},
        {"MainScreenLeft", "110"}, {"MainScreenWidth", "1000"}, {"MainScreenHeight", "750"}, {"MainScreenZoom", "1"},
        {"ComBoxTop", "470"}, {"ComBoxHeight", "450"}, {"TrafScreenWidth", "872"}, {"AirportScreenHeight", "670"},
        {"ATCScreenLeft", "500"}, {"Inset1Left", "500"}, {"Inset2Left", "500"}, {"Inset3Left", "150"},
        {"Inset1Top", "150"}, {"Inset2Top", "350"}, {"Inset3Top", "150"}, {"Inset4Top", "350"},
        {"Inset8Width", "350"}, {"Inset8Zoom", "1"}, {"Inset8Opacy", "255"}, {"sndPlATC", "0"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(valueOf(lines, QString::fromLatin1(key)), QString::fromLatin1(value)) << key;
    EXPECT_EQ(valueOf(lines, QStringLiteral("RwyVecLength"), 0), QStringLiteral("4"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("RwyVecLength"), 1), QStringLiteral("3"));
    EXPECT_EQ(lines.first().key, QStringLiteral("[FILES]"));
    EXPECT_EQ(lines.last().key, QStringLiteral("sndPlIncBay"));
}

struct FallbackCase {
    const char* key;
    // Returns a wide integer whatever the member's type, so that one table can hold whole numbers
    // and zoom factors alike.
    std::function<qint64(const oProfFile&, const oPreferences&)> field;
    qint64 expected;
};

TEST(ProfileFile, ValuesThatAreNotNumbersTakeTheFallbacks)
{
    // The fallback for an unreadable number is not always the default: MouseRange starts at 15 and
    // falls back to 11, POPUPTRANSPARENCY starts at 255 and falls back to 5. The key "port" in
    // lower case also shows that case is ignored here.
    const std::vector<FallbackCase> cases{
        {"ZoomSpeed", [](auto&, auto& p) { return p.NRDRZMSP; }, 5},
        {"MouseRange", [](auto&, auto& p) { return p.NMOUSERANGE; }, 11},
        {"POPUPTRANSPARENCY", [](auto&, auto& p) { return p.NPUTRANS; }, 5},
        {"port", [](auto& f, auto&) { return f.RCON.PORT; }, 6809},
        {"RwyCtrLength", [](auto&, auto& p) { return p.NRWCTR; }, 0},
        {"NavFontSize", [](auto&, auto& p) { return p.NNAVFNT; }, 8},
        {"ComBoxHeight", [](auto&, auto& p) { return p.SCCOMMB.HEIGHT; }, 150},
        {"Inset4Width", [](auto&, auto& p) { return p.SCINS[3].WIDTH; }, 150},
        {"Inset4Opacy", [](auto&, auto& p) { return p.SCINS[3].OPACY; }, 0},
        {"Inset4Zoom", [](auto&, auto& p) { return qint64(p.SCINS[3].NZM); }, 1},
        {"MainScreenZoom", [](auto&, auto& p) { return qint64(p.SCMAIN.NZM); }, 0},
        {"MainScreenWidth", [](auto&, auto& p) { return p.SCMAIN.WIDTH; }, 0},
    };
    // "12abc" must not be read as 12, nor "1,5" as 1. The words "nan" and "inf" matter for the
    // zoom factors, since a floating-point parser may accept them.
    for (const char* bad : {"abc", "", "12abc", "nan", "inf", "1,5"}) {
        for (const FallbackCase& c : cases) {
            oProfFile prof;
            oPreferences pref;
            oSndFl snd;
            // 77 is neither a default nor a fallback of these fields, so a line that was merely
            // skipped would leave it behind and fail the test.
            pref.NRDRZMSP = pref.NMOUSERANGE = pref.NPUTRANS = pref.NRWCTR = pref.NNAVFNT = 77;
            parseProfile(QByteArray(c.key) + '=' + bad, ProfileData{prof, pref, snd});
            EXPECT_EQ(c.field(prof, pref), c.expected) << c.key << "=" << bad;
        }
    }
    // Whole numbers only, within 32 bits.
    for (const char* bad : {"1e3", "99999999999", "2.5"}) {
        oProfFile prof;
        oPreferences pref;
        oSndFl snd;
        parseProfile(QByteArray("ZoomSpeed=") + bad, ProfileData{prof, pref, snd});
        EXPECT_EQ(pref.NRDRZMSP, 5) << bad;
    }
}

// A hostile or damaged file cannot size what the program builds: every number is brought into
// its range (the nearest limit; the port takes its fallback).
TEST(ProfileFile, NumbersAreBroughtIntoTheirRanges)
{
    // Each result is compared in its written form, hence "-1e+09" for a floating-point limit. A
    // length of 2000000000 ends at the upper limit 50 and -5 at the lower limit 0, whereas port
    // 70000 becomes 6809 and not the highest port.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"RwyCtrLength=2000000000", "50"}, {"RwyCtrLength=-5", "0"}, {"RwyCtrLength=25", "25"},
        {"Port=70000", "6809"}, {"Port=0", "6809"}, {"Port=6810", "6810"},
        {"MouseCursor=99", "12"}, {"HistoryDots=1000", "80"}, {"AircraftHorizontal=999999", "300"},
        {"AircraftLower=-90000", "-200"}, {"POPUPTRANSPARENCY=-1", "0"}, {"NavFontSize=2", "7"},
        {"QDMFontSize=40", "22"}, {"ComBoxWidth=2147483647", "20000"}, {"Inset3Left=-2147483648", "-20000"},
        {"Inset3Zoom=1e300", "12000"}, {"MainScreenxLeft=-1e20", "-1e+09"}, {"MainScreenZoom=-3", "0"},
    };
    for (const auto& [line, expected] : cases) {
        oProfFile prof;
        oPreferences pref;
        oSndFl snd;
        parseProfile(QByteArray(line), ProfileData{prof, pref, snd});
        const QString key = QString::fromLatin1(line).section(QLatin1Char('='), 0, 0);
        EXPECT_EQ(valueOf(linesOf(formatProfile(prof, pref, snd, {})), key), QString::fromLatin1(expected)) << line;
    }
    // Every number of the table, at both ends of what 32 bits hold, lands in a range that holds
    // its fallback.
    const auto keys = profileKeys();
    const QList<Line> defaults = linesOf(defaultText());
    for (int i = 0; i < int(keys.size()); ++i) {
        if (keys[i].kind != ProfileKeyKind::Int)
            continue;
        // A fallback outside its own range would put a value in the record that the same key could
        // not set.
        EXPECT_LE(keys[i].min, keys[i].fallback) << keys[i].key;
        EXPECT_GE(keys[i].max, keys[i].fallback) << keys[i].key;
        for (const char* extreme : {"2147483647", "-2147483648"}) {
            oProfFile prof;
            oPreferences pref;
            oSndFl snd;
            parseProfile(QByteArray(keys[i].key) + '=' + extreme, ProfileData{prof, pref, snd});
            const int v = linesOf(formatProfile(prof, pref, snd, {}))[i].value.toInt();
            // The fixed bounds are checked besides those of the table, so a range entered far too
            // wide fails here even though the value lies within it.
            EXPECT_TRUE(v >= keys[i].min && v <= keys[i].max && v > -100000 && v < 100000)
                << keys[i].key << "=" << extreme << " gives " << v;
        }
    }
    oProfFile prof;
    oPreferences pref;
    oSndFl snd;
    // The count is brought down to 9 and found in the result of the call, since it has no field in
    // the records.
    EXPECT_EQ(parseProfile("NumFreq=99", ProfileData{prof, pref, snd}).numFreq, 9);
}

TEST(ProfileFile, ReadingRules)
{
    oProfFile prof;
    oPreferences pref;
    oSndFl snd;
    // One text for many rules, parsed in a single pass. The line ends are mixed as well, and the
    // last line has none.
    const ProfileReadResult r = parseProfile(
        "[PREFS]\r\n"
        "zoomspeed=7\r\n"           // keys in any case
        "ZOOMSPEED=8\r\n"           // the last line wins
        "NoSuchKey=1\r\n"
        "line without equals\r\n"
        "METAR= EHAM\r\n"           // not trimmed: a blank and three letters
        "RealName=A=B \r\n"         // the value runs to the end of the line
        "Remember=yes\r\n"          // only "1" is true
        "RangeRing=1 \r\n"
        "Callsign=K\xC3\x96LN_CTR_TOO_LONG_FOR_THE_FIELD\r\n"
        "Takeoff=\xE9t\xE9\r\n"     // an older 8-bit file
        "RwyVecLength=6\nRwyVecAngle=45\nRwyVecLength=2\n"
        "NumFreq=x\r\n"
        "VFR",
        ProfileData{prof, pref, snd});
    EXPECT_EQ(pref.NRDRZMSP, 8);
    // The blank counts as a character: " EHAM" is five long and is cut to the four the field
    // holds.
    EXPECT_EQ(prof.RAT.CICAO, QStringLiteral(" EHA"));
    EXPECT_EQ(prof.RCON.CNAME, QStringLiteral("A=B "));
    EXPECT_FALSE(prof.RCON.REMEMB);
    // The line reads "1 " with a blank at the end. The comparison is exact, so this is false just
    // like "yes".
    EXPECT_FALSE(pref.LRANGER);
    // Cut after 20 characters, not bytes: the "Ö" takes two bytes in the file but counts once.
    EXPECT_EQ(prof.RCON.CALLS, QString::fromUtf8("K\xC3\x96LN_CTR_TOO_LONG_FO"));
    // The byte E9 before "t" is not valid UTF-8, so the line is read as 8-bit text. The call sign
    // in the same file was read as UTF-8, so one such line does not change how the others are
    // decoded.
    EXPECT_EQ(prof.RAT.CTO, QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
    EXPECT_EQ(pref.NVECTINTD, 6);
    // The repeated key does not overwrite the first value, as it does with ZoomSpeed: the second
    // line has a field of its own. RwyVecAngle standing between the two does not disturb the
    // count.
    EXPECT_EQ(pref.NVECTBL, 2);
    EXPECT_EQ(pref.NVECTINTA, 45);
    EXPECT_EQ(r.numFreq, 1);
    EXPECT_TRUE(pref.LVFR); // a line without "=" is skipped
}

TEST(ProfileFile, ALineBreakInATextCannotAddAKey)
{
    oProfFile prof;
    oPreferences pref;
    oSndFl snd;
    // Written unchanged, this name would spill onto a second line reading "Port=1", which the
    // parser would take for a key.
    prof.RCON.CNAME = QStringLiteral("Jan\r\nPort=1");
    const QByteArray text = formatProfile(prof, pref, snd, {});
    oProfFile back;
    parseProfile(text, ProfileData{back, pref, snd});
    EXPECT_EQ(back.RCON.PORT, 6809);
    // CR and LF are replaced one by one, which is why two blanks stand between the words.
    EXPECT_EQ(back.RCON.CNAME, QStringLiteral("Jan  Port=1"));
}

TEST(ProfileFile, GarbageAndHugeFilesKeepTheDefaults)
{
    ProfileFixture fx;
    QByteArray garbage;
    // Adding k / 13 shifts the pattern, so the bytes do not simply repeat every 256.
    for (int k = 0; k < 200000; ++k)
        garbage += char((k * 7919 + k / 13) % 256);
    const oPreferences before = fx.client.profile().RCPREF;
    // Loading succeeds: text without a usable line is no error and leaves the values as they were.
    ASSERT_TRUE(FLDPROF(fx.client, fx.write(QStringLiteral("g.cpr"), garbage)));
    EXPECT_EQ(fx.client.profile().RCPREF.NRDRZMSP, before.NRDRZMSP);

    QFile big(fx.dir.filePath(QStringLiteral("big.cpr")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Each line is valid and would set the speed to 9 instead of 5, so even a partly read file
    // would be noticed.
    const QByteArray chunk = QByteArray("ZoomSpeed=9\r\n").repeated(8192);
    while (big.size() < 50LL * 1024 * 1024)
        big.write(chunk);
    big.close();
    EXPECT_FALSE(FLDPROF(fx.client, big.fileName()));
    // Compares the complete preferences with the copy taken before the garbage was loaded, so it
    // covers both files: neither may have changed anything.
    EXPECT_EQ(fx.client.profile().RCPREF, before);
    EXPECT_FALSE(FLDPROF(fx.client, fx.dir.filePath(QStringLiteral("missing.cpr"))));
}
