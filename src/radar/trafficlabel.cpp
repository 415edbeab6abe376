/*
 * Turns one aircraft's state, the preferences and the view's inputs into a TrafficLabel: symbol
 * style, colours and positioned text lines, without painting anything. composeTrafficLabel first
 * asks trafficDrawKind whether and how the aircraft shows, takes its base colours from
 * stateColours, lets emergency and ident override them, and then builds one of three label forms:
 * primary, reduced or full. The colour overrides must come before the lines are added, since each
 * line copies its colour when it is made.
 */
#include "radar/trafficlabel.h"

#include <algorithm>
#include <cmath>

#include "geo/geodesy.h"
#include "geo/unitconv.h"
#include "geo/vectorstate.h"
#include "profile/colorscheme.h"
#include "radar/trafficscreenindex.h"
#include "sector/colorvalue.h"
#include "traffic/trafficstates.h"
#include "profile/preferences.h"
#include "traffic/traffic.h"
#include "traffic/trafficrefresh.h"

namespace kelm {

namespace {

const QColor kRed(255, 0, 0);

// v with at least three digits ("007", "-012", "1234"), after an optional prefix letter: built
// in one go, as this runs for every label of every paint.
QString fmt3(qint64 v, char prefix = 0)
{
    char digits[24];
    int d = 0;
    // Negating in unsigned arithmetic gives the right magnitude even for the smallest qint64,
    // where -v would overflow.
    quint64 a = v < 0 ? 0 - quint64(v) : quint64(v);
    // Digits come out lowest first and are written back in reverse below. The do loop gives 0 one
    // digit, which the padding turns into "000".
    do {
        digits[d++] = char('0' + a % 10);
        a /= 10;
    } while (a != 0);
    char buf[32];
    int n = 0;
    if (prefix)
        buf[n++] = prefix;
    if (v < 0)
        buf[n++] = '-';
    // Padding counts digits alone, after the sign, so -12 gives "-012".
    for (int i = d; i < 3; ++i)
        buf[n++] = '0';
    while (d > 0)
        buf[n++] = digits[--d];
    return QString::fromLatin1(buf, n);
}

bool isReducedCode(const QString& c)
{
    return c == QLatin1String("2000") || c == QLatin1String("1200") || c == QLatin1String("7000");
}

// The bare marks for the emergency codes (the plain look).
QString plainEmergencyMark(const QString& squawk)
{
    // Reached for the full label when the highlighted emergency look is off; otherwise the words
    // of emergencyMeaning are shown.
    if (squawk == QLatin1String("7700"))
        return QStringLiteral("EMER ");
    if (squawk == QLatin1String("7600"))
        return QStringLiteral("COMMS ");
    if (squawk == QLatin1String("7500"))
        return QStringLiteral("HIJACK ");
    return {};
}

struct Colours {
    QColor line; // CLTRFFLN: outline, leader line
    QColor font; // CLTRFFNT: label text, halo
    QColor tail; // CLTRFTLN: history dots, speed vector
    QColor back; // CLTRBACK: symbol fill, callsign box
};

// The state branches run in order of precedence: alert, selection, owned by us, then everything
// else, where a TRANS equal to our own call takes the transfer colour. The back colour is chosen
// separately afterwards, so the departure or arrival fill does not depend on the state.
Colours stateColours(const oTraffic& t, const TrafficLabelInputs& in, bool primary)
{
    const oColorScheme& cs = *in.colors;
    const bool owned = t.RLBL.OWNBY == in.ownCall;
    Colours c;
    // An alert wins over the selection: picking an aircraft in conflict must not hide the conflict.
    if (t.LALRT && in.prefs->LCONFLEQ) {
        c = { toQColor(cs.CL_AC_ALERT), toQColor(cs.CL_AC_ALERT), toQColor(cs.CL_AC_ALERT), {} };
    } else if (t.LSEL) {
        c = { toQColor(cs.CL_AC_SELECT_LBL), toQColor(cs.CL_AC_SELECT), toQColor(cs.CL_AC_SELECT_TML), {} };
    } else if (owned) {
        c = { toQColor(cs.CL_AC_ASUME_LBL), toQColor(cs.CL_AC_ASUME), toQColor(cs.CL_AC_ASUME_TML), {} };
        // For an owned primary target with TRANS set, outline and text change while the tail keeps
        // the assumed colour.
        if (primary && !t.RLBL.TRANS.isEmpty())
            c.line = c.font = toQColor(cs.CL_AC_TRANS);
    } else if (t.RLBL.TRANS != in.ownCall) {
        c = { toQColor(cs.CL_AC_NORMAL_LBL), toQColor(cs.CL_AC_NORMAL), toQColor(cs.CL_AC_NORMAL_TML), {} };
    } else {
        c = { toQColor(cs.CL_AC_TRANS), toQColor(cs.CL_AC_TRANS), toQColor(cs.CL_AC_TRANS), {} };
    }
    if (isDeparture(t))
        c.back = toQColor(cs.CL_AC_DEP);
    else if (isArrival(t))
        c.back = toQColor(cs.CL_AC_ARR);
    else if (isOther(t) && !t.ARTPATH.isEmpty())
        c.back = toQColor(cs.CL_AC_OVER);
    else
        c.back = toQColor(cs.CL_BACK);
    return c;
}

// A selected aircraft is expanded at once; otherwise the preference must be on and the mouse
// position known and nearer than NMOUSERANGE.
bool isExpanded(const oTraffic& t, const TrafficLabelInputs& in)
{
    if (t.LSEL)
        return true;
    const oPreferences& prefs = *in.prefs;
    if (!prefs.LPRMOUNAV || !in.mouseKnown)
        return false;
    const oGeoPos& m = in.mouseGeo;
    // The cheap bound is not above the real distance, so a bound at or beyond the range rules the
    // aircraft out without the full FQDM calculation.
    if (distanceLowerBoundNm(m.LAT, m.LON, t.NPOS.FRGEO.LAT, t.NPOS.FRGEO.LON) >= prefs.NMOUSERANGE)
        return false;
    clearVectorState();
    return FQDM(m, t.NPOS.FRGEO).DIST < prefs.NMOUSERANGE;
}

} // namespace

bool isStandby(const oTraffic& t)
{
    return t.LVIS && squawksStandby(t);
}

// The order matters: the ground filter comes before both kinds, and a target squawking standby
// falls through to Primary when LVISPSR is set, else to Hidden.
TrafficDrawKind trafficDrawKind(const oTraffic& t, const oPreferences& prefs)
{
    if (t.RPOS.LONGR && !prefs.LGRNDTRF)
        return TrafficDrawKind::Hidden;
    if (t.LVIS && !isStandby(t))
        return TrafficDrawKind::Secondary;
    if (t.LVISPSR)
        return TrafficDrawKind::Primary;
    return TrafficDrawKind::Hidden;
}

QString emergencyMeaning(const QString& squawk)
{
    if (squawk == QLatin1String("7500"))
        return QStringLiteral("HIJACK");
    if (squawk == QLatin1String("7600"))
        return QStringLiteral("RADIO");
    if (squawk == QLatin1String("7700"))
        return QStringLiteral("EMERG");
    return {};
}

// composeTrafficLabel repeats this test inline to reuse the meaning it has already looked up; a
// change here must be made there as well.
bool isAlerting(const oTraffic& t)
{
    return t.LALRT || !emergencyMeaning(t.RPOS.CSSR).isEmpty();
}

QString labelAltitudeText(qint32 altitudeFt, qint32 transitionAltitudeFt, qint32 unitAltitude, bool reduced)
{
    // The reduced label moves the limit up by one foot: with a transition altitude of 5000, 5001
    // ft gives "F050" in the full label but counts as an altitude in the reduced one. The 64-bit
    // sum cannot overflow.
    const qint64 ta = qint64(transitionAltitudeFt) + (reduced ? 1 : 0);
    // Above the limit the text stays in hundreds of feet whatever the unit; only the 'A' form
    // below is converted.
    if (altitudeFt > ta)
        return fmt3(std::llround(altitudeFt / 100.0), 'F');
    const oUnitConv u = FUNITCONV(oUnitConv { 0, double(altitudeFt), 0 }, 0, unitAltitude, 0);
    return fmt3(std::llround(u.ALT / 100.0), 'A');
}

// A hidden aircraft returns with nothing but its kind set. Otherwise rows are multiples of
// lineHeight, negative ones lying above the callsign line. in.prefs and in.colors must be set,
// while view may be null, which just leaves the hover marks unset.
TrafficLabel composeTrafficLabel(const oTraffic& t, const TrafficLabelInputs& in, const TrafficViewEntry* view)
{
    TrafficLabel label;
    const oPreferences& prefs = *in.prefs;
    label.kind = trafficDrawKind(t, prefs);
    if (label.kind == TrafficDrawKind::Hidden)
        return label;
    const bool primary = label.kind == TrafficDrawKind::Primary;
    const oColorScheme& cs = *in.colors;
    const QString& own = in.ownCall;
    const bool owned = t.RLBL.OWNBY == own;
    const bool ground = t.RPOS.LONGR;
    const double lineH = in.lineHeight;
    const QColor alertColour = toQColor(cs.CL_AC_ALERT);

    Colours c = stateColours(t, in, primary);
    // An emergency code takes the alert colour for the symbol and the whole label, and blinks:
    // every other phase the label shows in reverse (alert boxes, text in the background colour).
    const QString squawkMeaning = emergencyMeaning(t.RPOS.CSSR);
    // A primary target gets no emergency text or colour, yet label.alert below still reports its
    // code.
    const QString emergency = primary ? QString() : squawkMeaning;
    const bool standOut = prefs.LALRTHI && !emergency.isEmpty();
    const bool reverse = standOut && !in.LBLINK;
    if (standOut)
        c.line = c.font = c.tail = alertColour;

    label.lineColor = c.line;
    label.tailColor = c.tail;
    label.expanded = isExpanded(t, in);
    label.alert = t.LALRT || !squawkMeaning.isEmpty(); // isAlerting()
    label.lines.reserve(6);
    const bool expanded = label.expanded;

    // Saved before ident recolours the text: the halo of primary and reduced labels keeps this
    // colour, while the full label's halo follows the ident colour.
    const QColor preIdentFont = c.font;
    if (isIdenting(t) && in.LSQKIDENT)
        c.font = alertColour;

    label.symbolLine = c.line;
    if (primary) {
        label.radius = 4;
        label.symbolFill = c.line;
    } else {
        label.radius = in.zoom <= 10 ? 4 : 5;
        label.rings = std::clamp(t.NRINGS, 0, 7);
        label.symbolFill = standOut ? alertColour : c.back;
    }

    const QColor lineBox = toQColor(cs.CL_AC_BACK);
    const QColor reverseText = toQColor(cs.CL_BACK);
    // Must run last on a line, because the reverse phase overwrites the box and text colour set
    // before it. It moves the line out, so the caller must not use it afterwards. Empty lines get
    // no alert box.
    auto styled = [&](TrafficLabelLine& l) {
        if (reverse && !l.text.isEmpty()) {
            l.box = true;
            l.boxColor = alertColour;
            l.boxSolid = true;
            l.color = reverseText;
        }
        label.lines.push_back(std::move(l)); // l is done with here
    };
    auto add = [&](double row, const QString& text, const QColor& col, LabelSlot slot = LabelSlot::None,
                   bool counts = true) {
        TrafficLabelLine l;
        l.y = row * lineH;
        l.text = text;
        l.color = col;
        l.slot = slot;
        // Rows above the callsign do not count, whatever the caller passes.
        l.counts = counts && row >= 0;
        if (prefs.LSHBCLR) {
            l.box = true;
            l.boxColor = lineBox;
            l.boxSolid = prefs.LSHSOLID;
        }
        if (view && slot == LabelSlot::Altitude)
            l.hover = view->RPOSALT.LVIS;
        else if (view && slot == LabelSlot::Speed)
            l.hover = view->RPOSSPD.LVIS;
        else if (view && slot == LabelSlot::Waypoint)
            l.hover = view->RPOSWP.LVIS;
        styled(l);
    };
    auto addCallsignLine = [&](const QString& text) {
        TrafficLabelLine l;
        l.text = text;
        l.color = c.font;
        l.box = true;
        // With alerts highlighted, alert-coloured text never sits on the departure or arrival
        // colour (red on purple cannot be read): its box takes the picture's background.
        l.boxColor = prefs.LALRTHI && c.font == alertColour ? toQColor(cs.CL_BACK) : c.back;
        l.boxSolid = prefs.LSHSOLID;
        l.callsign = true;
        styled(l);
    };

    // The flight plan's own transition altitude wins; 0 there means not given.
    const qint32 ta = t.RFP.NTRANSALT != 0 ? t.RFP.NTRANSALT : in.atisTransitionAltitude;
    // Cleared levels are written in hundreds of feet.
    const qint64 hundredsFt = std::llround(t.RPOS.NALT / 100.0);
    // The speed and waypoint lines, built only for the labels that show them.
    auto speedText = [&] {
        const oUnitConv u = FUNITCONV(oUnitConv { 0, double(t.RPOS.NALT), double(t.RPOS.NSPD) }, prefs.NUNITD,
            prefs.NUNITH, prefs.NUNITS);
        // The inset puts CAIRCW where the main view has "N"; a speed of 250 with CSPD "220" reads
        // "N250 220" in the main view.
        QString s = (in.inset ? t.RFP.CAIRCW : QStringLiteral("N")) + fmt3(std::llround(u.SPD));
        if (!t.RLBL.CSPD.trimmed().isEmpty())
            s += QLatin1Char(' ') + t.RLBL.CSPD;
        return s;
    };
    auto waypointText = [&] {
        QString s;
        if (!t.RLBL.CWP.isEmpty())
            s += t.RLBL.CWP + QLatin1Char(' ');
        if (!t.RLBL.CSSR.isEmpty())
            s += QLatin1Char('A') + t.RLBL.CSSR + QLatin1Char(' ');
        return s;
    };
    const bool ownedByOther = !t.RLBL.OWNBY.isEmpty() && !owned;
    auto ownerSuffix = [&](bool full) -> QString {
        if (!ownedByOther)
            return {};
        if (full)
            return QLatin1Char(' ') + t.RLBL.OWNBY;
        // The short form takes the third character from the end: an owner "ABCD_TWR" gives " (T)".
        // A name shorter than three gives its first character.
        return QStringLiteral(" (") + t.RLBL.OWNBY.right(3).left(1) + QLatin1Char(')');
    };

    if (primary) {
        bool shown = prefs.LPSRCALL && ground;
        double row = 1;
        // Each non-empty field marks the label as shown and takes a row even when collapsed, but
        // its line is added only when expanded. A collapsed target thus still gets its callsign
        // line because it has data.
        auto counted = [&](const QString& text, LabelSlot slot) {
            if (text.isEmpty())
                return;
            shown = true;
            if (expanded)
                add(row, text, c.font, slot);
            row += 1;
        };
        counted(t.RLBL.CWP, LabelSlot::Waypoint);
        counted(t.RLBL.CALT.isEmpty() ? QString() : t.RLBL.CALT + QLatin1Char(' '), LabelSlot::Altitude);
        counted(t.RLBL.CSSR.isEmpty() ? QString() : QLatin1Char('A') + t.RLBL.CSSR, LabelSlot::None);
        // With no data, and not on the ground with LPSRCALL on, the target is a bare symbol with
        // neither text nor leader line.
        if (shown) {
            QString call = t.CCALL;
            if (!t.RLBL.LVOICE)
                call += QLatin1Char('-');
            label.firstWord = call;
            addCallsignLine(call + QLatin1Char(' ') + t.RFP.CAIRCW + ownerSuffix(t.LSEL));
            if (t.LSEL)
                add(-1, t.CCOMPANY, c.font, LabelSlot::None, false);
        } else {
            label.leader = false;
            label.lines.clear();
        }
        label.haloColor = preIdentFont;
        return label;
    }

    const bool modeA = t.RFP.CSSRMD == QLatin1String("A");
    // A conspicuity code, a duplicate or mode A puts the squawk in place of the callsign.
    const bool reduced = isReducedCode(t.RPOS.CSSR) || t.LDUPE || modeA;
    if (reduced) {
        label.haloColor = preIdentFont;
        // DUPE takes precedence over the emergency word, which in this form therefore appears only
        // for mode A.
        if (t.LDUPE && !modeA)
            add(-1, QStringLiteral("DUPE"), standOut ? alertColour : kRed, LabelSlot::None, false);
        else if (standOut)
            add(-1, emergency, alertColour, LabelSlot::None, false);
        label.firstWord = t.RPOS.CSSR;
        addCallsignLine(t.RPOS.CSSR);
        if (!modeA && !t.LDUPE) {
            QString alt;
            if (!ground) {
                alt = labelAltitudeText(t.RPOS.NALT, ta, prefs.NUNITH, true);
                if (!t.RLBL.CALT.trimmed().isEmpty())
                    alt += QLatin1Char(' ') + t.RLBL.CALT.trimmed();
            }
            // On the ground the altitude text is empty but its line is still added; the waypoint
            // line has its fixed place in row 2.
            add(1, alt, c.font, LabelSlot::Altitude);
            add(2, waypointText(), c.font, LabelSlot::Waypoint);
        }
        return label;
    }

    label.haloColor = c.font;
    // One mark is chosen, in the order ident, highlighted emergency, plain emergency mark,
    // conflict alert; the anchor text may then be joined to it.
    QString top;
    if (isIdenting(t))
        top = QStringLiteral("IDENT");
    else if (standOut)
        top = emergency;
    else if (QString mark = plainEmergencyMark(t.RPOS.CSSR); !mark.isEmpty())
        top = std::move(mark);
    else if (t.LALRT)
        top = QStringLiteral("CA");
    if (prefs.LANCHOR && expanded && owned && !ground) {
        if (!top.isEmpty())
            top += QLatin1Char(' ');
        top += t.RLBL.CANTXT;
    }
    if (!top.isEmpty()) {
        TrafficLabelLine l;
        // Placed by font size instead of by row: at NAIRCFNT 9 it stands 13.5 above the origin.
        l.y = -1.5 * prefs.NAIRCFNT;
        l.text = top;
        l.color = standOut ? alertColour : kRed;
        l.counts = false;
        styled(l);
    }
    if (!t.RLBL.TRANS.isEmpty()) {
        // The transfer is spelled out when it is to us or the aircraft is ours; for others the
        // line is added empty.
        const QString text = own == t.RLBL.TRANS || owned ? t.RLBL.TRANS : QString();
        add(-1, text, in.LBLINK ? toQColor(cs.CL_AC_ASUME_LBL) : toQColor(cs.CL_AC_TRANS), LabelSlot::None, false);
    }
    QString call = t.CCALL;
    label.firstWord = t.CCALL;
    if (!t.RLBL.LVOICE)
        call += QLatin1Char('-');
    addCallsignLine(in.inset ? call + ownerSuffix(expanded) : call + QLatin1Char(' ') + t.RFP.CAIRCW + ownerSuffix(expanded));
    // Incremented as lines are added, so without an altitude line on the ground the following
    // lines move up.
    double row = 0;
    if (!ground) {
        QString alt = labelAltitudeText(t.RPOS.NALT, ta, prefs.NUNITH, false);
        if (t.RPOS.NALT >= (in.inset ? -1999 : -199)) {
            // The cleared level is left out once reached: CALT "050" at 4980 ft matches, since
            // 49.8 rounds to 50. Text that is not a number converts to 0.
            if (t.RLBL.CALT.trimmed().toInt() != hundredsFt)
                alt += QLatin1Char(' ') + t.RLBL.CALT;
            // Rounding hides small rates: 40 ft/min gives 0 and no arrow. A descent keeps its sign
            // after the arrow, so -800 shows as "-8".
            const qint64 v = std::llround(t.RPOS.NVS / 100.0);
            if (v != 0)
                alt += (v < 1 ? QStringLiteral("\u2798") : QStringLiteral("\u279A")) + QString::number(v);
        }
        add(++row, alt, c.font, LabelSlot::Altitude);
    }
    // Expanded labels show speed, type and waypoint lines regardless of owner. Collapsed ones keep
    // the speed for our own aircraft and a non-empty CWP, and in the inset they end after the
    // altitude.
    if (expanded) {
        if (top.isEmpty() && t.RLBL.TRANS.trimmed().isEmpty())
            add(-1, t.CCOMPANY, c.font, LabelSlot::None, false);
        add(++row, speedText(), c.font, LabelSlot::Speed);
        add(++row, t.RFP.CARR + QLatin1Char(' ') + t.RFP.CAIRC, c.font);
        add(++row, waypointText(), c.font, LabelSlot::Waypoint);
    } else if (!in.inset) {
        if (owned)
            add(++row, speedText(), c.font, LabelSlot::Speed);
        if (!t.RLBL.CWP.isEmpty())
            add(++row, t.RLBL.CWP, c.font, LabelSlot::Waypoint);
    }
    return label;
}

} // namespace kelm
