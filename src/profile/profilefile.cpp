/*
 * Reads and writes the profile text, key=value lines under section headings, from one table of
 * keys. Each row of keyTable pairs a key's kind and limits with an accessor to its field.
 * formatProfile walks the rows in order, while parseProfile finds the row for each line through
 * keyIndex and hands the text to applyValue. Keys without a plain field of their own get a
 * separate case in both directions. Once all lines are read, the sign-on texts are checked
 * together.
 */
#include "profile/profilefile.h"

#include <algorithm>
#include <cmath>
#include <variant>
#include <vector>

#include <QHash>
#include <QLocale>

#include "net/signonfields.h"
#include "profile/textfile.h"

namespace kelm {

namespace {

using FlagAt = bool* (*)(ProfileData&);
using IntAt = qint32* (*)(ProfileData&);
using FloatAt = double* (*)(ProfileData&);
using TextAt = QString* (*)(ProfileData&);
using FieldAt = std::variant<std::monostate, FlagAt, IntAt, FloatAt, TextAt>;

// The kind in info must match the accessor type in at, because std::get throws on a mismatch; the
// macros below build both together. Sections and special keys leave at as std::monostate, and
// their cases do not touch it.
struct KeyDef {
    ProfileKeyInfo info;
    FieldAt at;
};

// Window places and sizes: beyond any desktop, but small enough that nothing sized by them
// overflows.
constexpr qint32 kPosMin = -20000;
constexpr qint32 kPosMax = 20000;
constexpr qint32 kSizeMax = 20000;
// Layer origin and zoom of a radar view (the wheel zooms up to 12000).
constexpr double kOriginMax = 1e9;
constexpr double kZoomMax = 12000;

using Outside = ProfileKeyOutside;

#define SECTION(name) KeyDef{{name, ProfileKeyKind::Section, 0, 0, 0}, {}}
// The accessor is a function rather than a pointer to member, as expr may reach through nested
// records and array elements such as pref.SCINS[2].LVIS. The unary plus turns the captureless
// lambda into a plain function pointer.
#define FLAG(key, expr) \
    KeyDef{{key, ProfileKeyKind::Flag, 0, 0, 0}, FlagAt(+[](ProfileData& d) -> bool* { return &(d.expr); })}
// A number, its fallback, its range and what a value outside it takes (the nearest limit unless
// told otherwise).
#define INT(key, expr, fb, lo, hi, ...) \
    KeyDef{{key, ProfileKeyKind::Int, 0, fb, 0, lo, hi, __VA_ARGS__}, IntAt(+[](ProfileData& d) -> qint32* { return &(d.expr); })}
#define FLOAT(key, expr, fb, lo, hi) \
    KeyDef{{key, ProfileKeyKind::Float, 0, 0, fb, 0, 0, Outside::NearestLimit, lo, hi}, FloatAt(+[](ProfileData& d) -> double* { return &(d.expr); })}
// max counts UTF-16 units, as QString::left does. Longer text is cut on reading; writing does not
// cut it.
#define TEXT(key, expr, max) \
    KeyDef{{key, ProfileKeyKind::Text, max, 0, 0}, TextAt(+[](ProfileData& d) -> QString* { return &(d.expr); })}
// For keys whose value needs its own handling. Only NumFreq uses its limits, 1 to 9; the other
// rows pass 0, 0.
#define SPECIAL(key, kind, lo, hi) KeyDef{{key, ProfileKeyKind::kind, 0, 1, 0, lo, hi}, {}}

// Visible, opacity and bounds of a tool window.
#define WINDOW6(prefix, sc) \
    FLAG(prefix "Visible", pref.sc.LVIS), INT(prefix "Opacy", pref.sc.OPACY, 0, 0, 255), \
    INT(prefix "Left", pref.sc.LEFT, 0, kPosMin, kPosMax), INT(prefix "Top", pref.sc.TOP, 0, kPosMin, kPosMax), \
    INT(prefix "Height", pref.sc.HEIGHT, 150, 0, kSizeMax), INT(prefix "Width", pref.sc.WIDTH, 150, 0, kSizeMax)
// Insets add the view's origin and zoom to what WINDOW6 holds. n must be a literal digit, since it
// is both pasted into the key and used in the index: INSET(3) gives "Inset3Zoom" and SCINS[2].NZM.
#define INSET(n) \
    FLAG("Inset" #n "Visible", pref.SCINS[n - 1].LVIS), INT("Inset" #n "Opacy", pref.SCINS[n - 1].OPACY, 0, 0, 255), \
    INT("Inset" #n "Left", pref.SCINS[n - 1].LEFT, 0, kPosMin, kPosMax), \
    INT("Inset" #n "Top", pref.SCINS[n - 1].TOP, 0, kPosMin, kPosMax), \
    INT("Inset" #n "Height", pref.SCINS[n - 1].HEIGHT, 150, 0, kSizeMax), \
    INT("Inset" #n "Width", pref.SCINS[n - 1].WIDTH, 150, 0, kSizeMax), \
    FLOAT("Inset" #n "xLeft", pref.SCINS[n - 1].XLEFT, 0, -kOriginMax, kOriginMax), \
    FLOAT("Inset" #n "xTop", pref.SCINS[n - 1].XTOP, 0, -kOriginMax, kOriginMax), \
    FLOAT("Inset" #n "Zoom", pref.SCINS[n - 1].NZM, 1, 0, kZoomMax)

// Row order is the order of lines in a written file. For reading it matters only where a key has
// two rows: the first RwyVecLength row takes the first such line, the second row the next. A
// fallback is for a line whose number cannot be read; a key absent from the file leaves its field
// as it was.
const std::vector<KeyDef>& keyTable()
{
    static const std::vector<KeyDef> table{
        SECTION("[FILES]"),
        TEXT("Sectorfile", prof.RFL.CSECTOR, 1024),
        TEXT("Colorfile", prof.RFL.CCOLOR, 1024),
        TEXT("Soundfile", prof.RFL.CSOUND, 1024),
        SECTION("[Connection]"),
        TEXT("Callsign", prof.RCON.CALLS, 20),
        INT("Port", prof.RCON.PORT, 6809, 1, 65535, Outside::Fallback),
        FLAG("Remember", prof.RCON.REMEMB),
        TEXT("VID", prof.RCON.CVID, 10),
        SPECIAL("PassW", Password, 0, 0),
        TEXT("RealName", prof.RCON.CNAME, 100),
        FLAG("HideAdm", prof.RCON.LHDADM),
        TEXT("FREQ1", prof.RCON.CFREQ1, 8), TEXT("FREQ2", prof.RCON.CFREQ2, 8),
        TEXT("FREQ3", prof.RCON.CFREQ3, 8), TEXT("FREQ4", prof.RCON.CFREQ4, 8),
        TEXT("FREQ5", prof.RCON.CFREQ5, 8), TEXT("FREQ6", prof.RCON.CFREQ6, 8),
        TEXT("FREQ7", prof.RCON.CFREQ7, 8), TEXT("FREQ8", prof.RCON.CFREQ8, 8),
        TEXT("FREQ9", prof.RCON.CFREQ9, 8),
        SPECIAL("NumFreq", NumFreq, 1, 9),
        SECTION("[ATIS]"),
        TEXT("ATCPosition", prof.RAT.CPOS, 128),
        TEXT("METAR", prof.RAT.CICAO, 4),
        TEXT("Takeoff", prof.RAT.CTO, 20),
        TEXT("Landing", prof.RAT.CLND, 20),
        TEXT("Remarks", prof.RAT.CRMK, 100),
        TEXT("TransLevel", prof.RAT.NTRNSL, 7),
        TEXT("TransAlt", prof.RAT.NTRNSA, 7),
        FLAG("TMA", prof.RAT.LTMA),
        FLAG("IncTransLevel", prof.RAT.LTRL),
        FLAG("IncTransAlt", prof.RAT.LTRALT),
        SECTION("[PREFS]"),
        SPECIAL("ICAOCtr", IcaoCtr, 0, 0),
        INT("RwyCtrLength", pref.NRWCTR, 0, 0, 50),
        INT("RwyVecLength", pref.NVECTINTD, 0, 0, 50),
        INT("RwyVecAngle", pref.NVECTINTA, 0, 0, 90),
        INT("RwyVecLength", pref.NVECTBL, 0, 0, 50), // the second line of this key: the base leg
        INT("RangeRingDist", pref.NRANGER, 0, 0, 50),
        FLAG("RangeRing", pref.LRANGER),
        INT("RadarRotation", pref.NRDRROT, 0, -360, 360),
        FLAG("AircraftLabelBackColor", pref.LSHBCLR),
        FLAG("AircraftLabelBackColorSolid", pref.LSHSOLID),
        INT("AircraftHorizontal", pref.NRDRRNGH, 0, 0, 300),
        INT("AircraftHorizontalPR", pref.NRDRRNGHPR, 0, 0, 300),
        FLAG("AircraftPSRCallsign", pref.LPSRCALL),
        FLAG("AircraftClearLabels", pref.LCLRLAB),
        INT("AircraftUpper", pref.NRDRRNGV, 0, -200, 60000),
        INT("AircraftLower", pref.NRDRRNGVF, 0, -200, 60000),
        INT("AircraftUpperPSR", pref.NRDRRNGVPR, 0, -200, 60000),
        INT("AircraftLowerPSR", pref.NRDRRNGVFPR, 0, -200, 60000),
        INT("AircraftTimeLine", pref.NACSPVCT, 0, 0, 8),
        FLAG("AircraftHideOnGround", pref.LGRNDTRF),
        INT("IgnoreConflictsBelow", pref.NCNFLALT, 0, 0, 30000),
        INT("VerticalSeparation", pref.NCNFLVSEP, 0, 0, 10000),
        INT("HorizontalSeparation", pref.NCNFLHSEP, 0, 0, 20),
        FLAG("TrafficAllertEquiped", pref.LCONFLEQ),
        FLAG("HOAutoAccept", pref.LACAUTOACCEPT),
        FLAG("RadarZMCntr", pref.LZMCNTR),
        FLAG("RadarZMRange", pref.LZMRNG),
        FLAG("VOR", pref.LVOR), FLAG("VORLABEL", pref.LVORL), FLAG("VORFREQ", pref.LFREQ),
        FLAG("NDB", pref.LNDB), FLAG("NDBLABEL", pref.LNDBL),
        FLAG("FIX", pref.LFIX),
        FLAG("POLYLINEFILES", pref.LPOLYFILE),
        FLAG("FIXLABEL", pref.LFIXL), FLAG("FIXSHORT", pref.LSHORTFIX),
        FLAG("MOUSENAVAIDS", pref.LPRMOUNAV),
        FLAG("VFR", pref.LVFR), FLAG("VFRROUTE", pref.LVFRRTE), FLAG("MRV", pref.LMRV),
        FLAG("ARTCC", pref.LARTCC), FLAG("ARTCCHigh", pref.LARTCCH), FLAG("ARTCCLow", pref.LARTCCL),
        FLAG("HighAirWay", pref.LAWHIGH), FLAG("LowAirWay", pref.LAWLOW),
        FLAG("ATCSelfOnline", pref.LATCSELF), FLAG("ATCOnline", pref.LATCONL),
        FLAG("RunwayVector", pref.LVECT),
        FLAG("CoastLines", pref.LCOAST), FLAG("AirPort", pref.LAIRP), FLAG("Runway", pref.LRUNWAY),
        FLAG("RwyCtr", pref.LRUNWAYC), FLAG("RwyCtrInner", pref.LRWCI),
        FLAG("Taxiway", pref.LTAXI), FLAG("TaxiwayCtr", pref.LTAXIC), FLAG("TaxiLabel", pref.LTAXIL),
        FLAG("Gates", pref.LGATE),
        FLAG("StopLines", pref.LSTOP), FLAG("ApronLines", pref.LAPPR), FLAG("PierLines", pref.LPIER),
        FLAG("BuildingLines", pref.LBUILD),
        FLAG("DangerArea", pref.LDANGER), FLAG("ProhibitArea", pref.LPROHIB),
        FLAG("RestrictArea", pref.LRESTRIC),
        INT("ZoomSpeed", pref.NRDRZMSP, 5, 1, 20),
        FLAG("PrefBar", pref.LPREFBAR),
        INT("MouseCursor", pref.NMOUSECURS, 11, 5, 12),
        FLAG("MouseCursorVisible", pref.LMOUSECUR),
        INT("MouseCursorOverlay", pref.NMOUSECURSO, 0, 0, 2),
        FLAG("MouseCursorOverLayVisible", pref.LMOUSECURSO),
        INT("MouseRange", pref.NMOUSERANGE, 11, 1, 100),
        INT("HistoryDots", pref.NTRAFHYSDOTS, 10, 0, 80),
        INT("UnitDistance", pref.NUNITD, 0, 0, 1), INT("UnitAltitude", pref.NUNITH, 0, 0, 1),
        INT("UnitSpeed", pref.NUNITS, 0, 0, 1),
        FLAG("ShowHint", pref.LSHOWHINT),
        INT("ReleaseMessage", pref.NRELMSG, 0, 0, 2), INT("TransferMessage", pref.NTRANSMSG, 0, 0, 2),
        INT("POPUPTRANSPARENCY", pref.NPUTRANS, 5, 0, 255),
        FLAG("LabelAutoPlacement", pref.LLBLAUTO), FLAG("AlertHighlight", pref.LALRTHI),
        SECTION("[Labels]"),
        TEXT("NavFont", pref.CNAVFNT, 255), INT("NavFontSize", pref.NNAVFNT, 8, 7, 18),
        TEXT("AircraftFont", pref.CAIRCFNT, 255), INT("AircraftFontSize", pref.NAIRCFNT, 9, 7, 18),
        TEXT("QDMFont", pref.CQDMFNT, 255), INT("QDMFontSize", pref.NQDMFNT, 9, 7, 22),
        SECTION("[Screens]"),
        INT("MainScreenLeft", pref.SCMAIN.LEFT, 0, kPosMin, kPosMax), INT("MainScreenTop", pref.SCMAIN.TOP, 0, kPosMin, kPosMax),
        INT("MainScreenWidth", pref.SCMAIN.WIDTH, 0, 0, kSizeMax), INT("MainScreenHeight", pref.SCMAIN.HEIGHT, 0, 0, kSizeMax),
        FLOAT("MainScreenxLeft", pref.SCMAIN.XLEFT, 0, -kOriginMax, kOriginMax),
        FLOAT("MainScreenxTop", pref.SCMAIN.XTOP, 0, -kOriginMax, kOriginMax),
        FLOAT("MainScreenZoom", pref.SCMAIN.NZM, 0, 0, kZoomMax),
        WINDOW6("ComBox", SCCOMMB),
        WINDOW6("TrafScreen", SCTRAFFIC),
        WINDOW6("AirportScreen", SCAIRP),
        WINDOW6("ATCScreen", SCATC),
        INSET(1), INSET(2), INSET(3), INSET(4), INSET(5), INSET(6), INSET(7), INSET(8),
        SECTION("[Sounds]"),
        FLAG("sndPlATC", snd.SATC.LPL), FLAG("sndBroad", snd.SBROAD.LPL), FLAG("sndChat", snd.SCHAT.LPL),
        FLAG("sndGuard", snd.SGUARD.LPL), FLAG("sndPlHOAPPR", snd.SHOAPPR.LPL),
        FLAG("sndPlHOREJ", snd.SHOREQ.LPL), FLAG("sndPlRADO", snd.SRADOTH.LPL),
        FLAG("sndPlRADP", snd.SRADPRI.LPL), FLAG("sndPlTrAllert", snd.SALLERT.LPL),
        FLAG("sndPlWallop", snd.SWALLOP.LPL), FLAG("sndPlIncBay", snd.SINCBAY.LPL),
    };
    return table;
}

#undef SECTION
#undef FLAG
#undef INT
#undef FLOAT
#undef TEXT
#undef SPECIAL
#undef WINDOW6
#undef INSET

// Upper-case key to the table rows that carry it (two for "RWYVECLENGTH").
const QHash<QString, QList<int>>& keyIndex()
{
    // Rows are appended in table order, so "RWYVECLENGTH" lists the intercept leg before the base
    // leg, which parseProfile relies on. The stored positions stay valid because the table is
    // const.
    static const QHash<QString, QList<int>> index = [] {
        QHash<QString, QList<int>> h;
        const auto& table = keyTable();
        for (int i = 0; i < int(table.size()); ++i) {
            if (table[i].info.kind != ProfileKeyKind::Section)
                h[QString::fromLatin1(table[i].info.key).toUpper()].append(i);
        }
        return h;
    }();
    return index;
}

// Leaves out untouched on failure, so a caller can put the fallback in it first. Text with extra
// characters, such as "12px", or a number beyond 32 bits counts as failure.
bool parseInt(const QString& value, qint32& out)
{
    bool ok = false;
    const qint32 v = value.trimmed().toInt(&ok, 10);
    if (ok)
        out = v;
    return ok;
}

bool parseFloat(const QString& value, double& out)
{
    bool ok = false;
    const double v = value.trimmed().toDouble(&ok);
    // Qt also reads "inf" and "nan" as numbers. A NaN would pass through std::clamp unchanged,
    // since comparisons with it are false, so both are refused here.
    if (!ok || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

// A value runs to the end of its line: a line break inside a text would start a new key.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Stores one decoded value according to the kind of its row. The NumFreq value and the sign that a
// password was present go into result, the rest into the data.
void applyValue(const KeyDef& def, const QString& value, ProfileData& d, ProfileReadResult& result)
{
    switch (def.info.kind) {
    case ProfileKeyKind::Section:
        break;
    // Just "1" sets a flag; "true", "01" and an empty value clear it.
    case ProfileKeyKind::Flag:
        *std::get<FlagAt>(def.at)(d) = value == QLatin1String("1");
        break;
    case ProfileKeyKind::Int: {
        qint32 v = def.info.fallback;
        // If parsing fails, v still holds the fallback and the limits are not tested.
        // "MouseCursor=20" is clamped to 12 and "MouseCursor=x" gives 11, whereas "Port=70000"
        // gives 6809 rather than 65535.
        if (parseInt(value, v) && (v < def.info.min || v > def.info.max))
            v = def.info.outside == Outside::Fallback ? def.info.fallback : std::clamp(v, def.info.min, def.info.max);
        *std::get<IntAt>(def.at)(d) = v;
        break;
    }
    case ProfileKeyKind::Float: {
        double v = def.info.floatFallback;
        // Out of range means the nearest limit here: "Inset1Zoom=20000" gives 12000, while
        // "Inset1Zoom=abc" gives the fallback 1.
        if (parseFloat(value, v))
            v = std::clamp(v, def.info.floatMin, def.info.floatMax);
        *std::get<FloatAt>(def.at)(d) = v;
        break;
    }
    case ProfileKeyKind::Text:
        *std::get<TextAt>(def.at)(d) = value.left(def.info.maxLength);
        break;
    case ProfileKeyKind::Password:
        d.prof.RCON.CPASSW = value.left(50);
        // Tells whether the line held text, even if parseProfile clears the password afterwards.
        // The empty line that formatProfile writes leaves it false.
        result.passwordInFile = !value.isEmpty();
        break;
    case ProfileKeyKind::NumFreq: {
        // "NumFreq=12" gives 9, and text that is not a number gives 1.
        qint32 n = 1;
        parseInt(value, n);
        result.numFreq = std::clamp(n, def.info.min, def.info.max);
        break;
    }
    case ProfileKeyKind::IcaoCtr:
        d.prof.CIN = value;
        break;
    }
}

} // namespace

// The descriptions are gathered once, in table order, into a static vector, so the span stays
// valid after the call returns.
std::span<const ProfileKeyInfo> profileKeys()
{
    static const std::vector<ProfileKeyInfo> infos = [] {
        std::vector<ProfileKeyInfo> v;
        for (const KeyDef& def : keyTable())
            v.push_back(def.info);
        return v;
    }();
    return infos;
}

qint32 profileNumFreq(const oConnection& con)
{
    // Not a count of flags but the highest COM whose monitor flag is set: with just COM 3 and COM
    // 7 on, the result is 7. COM 1 has no flag, so 1 is the least. The const_cast serves the
    // shared accessor; con is only read.
    qint32 n = 1;
    for (int i = 2; i <= 9; ++i) {
        if (profileMonitor(const_cast<oConnection&>(con), i))
            n = i;
    }
    return n;
}

// Applies the lines in file order on top of the records that data refers to, so a missing key
// keeps its earlier value. Headings have no '=' and are skipped like other such lines, which means
// a key works under whatever heading it stands. Unknown keys are ignored.
ProfileReadResult parseProfile(QByteArrayView text, ProfileData data)
{
    ProfileReadResult result;
    const auto& table = keyTable();
    const auto& index = keyIndex();
    int rwyVecLines = 0;
    for (QByteArrayView line : splitLines(text)) {
        // The first '=' parts key from value, so a value may hold more of them: "Remarks=a=b"
        // gives "a=b".
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QString key = decodeLine(line.first(eq)).toUpper();
        const auto it = index.constFind(key);
        if (it == index.constEnd())
            continue;
        // A key given twice: the last line wins, except the two lines of "RwyVecLength".
        int row = it->first();
        // The first RwyVecLength line takes the first row of the list, the second line the second
        // row, and qMin keeps later lines on that second row. A file with a single such line sets
        // the intercept leg and leaves the base leg alone.
        if (it->size() > 1)
            row = it->at(qMin<int>(rwyVecLines++, it->size() - 1));
        applyValue(table[row], decodeLine(line.sliced(eq + 1)), data, result);
    }
    // The sign-on line cannot carry these: refused here, where they enter, not cut apart later.
    oConnection& con = data.prof.RCON;
    // These are references into con, so clear() below empties the record itself. The texts are
    // tested wherever they came from, including ones set before this call and not named in the
    // file.
    const struct {
        QString& text;
        const char* key;
    } signOn[] = { { con.CALLS, "Callsign" }, { con.CVID, "VID" }, { con.CPASSW, "PassW" }, { con.CNAME, "RealName" } };
    for (const auto& f : signOn) {
        if (!breaksFraming(f.text))
            continue;
        f.text.clear();
        // The message names the key and not the text, so a refused password is not shown.
        result.refused.append(QStringLiteral("The profile's \"%1\" holds \":\" or a line break, which the network "
                                             "cannot carry; it was left empty. Please type it in the connect dialog.")
                                  .arg(QLatin1String(f.key)));
    }
    return result;
}

// Writes a line for each table row, including fields still at their defaults, with CRLF line ends.
// The airport choices come from icaoCtr, not from prof.CIN, and NumFreq is worked out from the
// monitor flags.
QByteArray formatProfile(const oProfFile& prof, const oPreferences& pref, const oSndFl& snd,
                         const QString& icaoCtr)
{
    // The accessors are shared with the reader; here they are only read through.
    ProfileData d{const_cast<oProfFile&>(prof), const_cast<oPreferences&>(pref), const_cast<oSndFl&>(snd)};
    QByteArray out;
    out.reserve(8192);
    for (const KeyDef& def : keyTable()) {
        out += def.info.key;
        QString value;
        switch (def.info.kind) {
        case ProfileKeyKind::Section:
            // The heading's line ends here; continue skips the '=' and value that other rows get.
            out += "\r\n";
            continue;
        case ProfileKeyKind::Flag:
            value = *std::get<FlagAt>(def.at)(d) ? QStringLiteral("1") : QStringLiteral("0");
            break;
        case ProfileKeyKind::Int:
            value = QString::number(*std::get<IntAt>(def.at)(d));
            break;
        case ProfileKeyKind::Float:
            // Gives the shortest digits that read back as the same double, so repeated saving and
            // loading does not drift. The decimal point does not depend on the system's language,
            // here or in parseFloat.
            value = QString::number(*std::get<FloatAt>(def.at)(d), 'g', QLocale::FloatingPointShortest);
            break;
        case ProfileKeyKind::Text:
            value = oneLine(*std::get<TextAt>(def.at)(d));
            break;
        // The key is still written, as "PassW=" with nothing after it. Reading that line back
        // empties the password in the record.
        case ProfileKeyKind::Password:
            break; // never in the file: see PasswordStore
        case ProfileKeyKind::NumFreq:
            value = QString::number(profileNumFreq(prof.RCON));
            break;
        case ProfileKeyKind::IcaoCtr:
            value = oneLine(icaoCtr);
            break;
        }
        out += '=';
        out += value.toUtf8();
        out += "\r\n";
    }
    return out;
}

} // namespace kelm
