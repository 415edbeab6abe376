#pragma once
// What an aircraft's target and data label show, worked out from its record and the display
// state alone: the colours of its state, the symbol, the label lines with their texts, boxes and
// hover marks, and the halo colour. No pixels are touched here, so every rule of the label can be
// tested on its texts; the painter measures and draws the result.
//
// Colours the rules leave open are fixed here: an aircraft in conflict while conflict colouring
// (LCONFLEQ) is off takes the colours its other state gives, as if it were not in conflict; the
// history dots and speed vector of an aircraft being handed to this station take CL_AC_TRANS.
//
// Altitudes: a flight level is named in hundreds of feet whatever the altitude unit, so with
// metric altitudes FL240 still reads "F240"; the transition altitude (feet) is compared with the
// altitude in feet, and only an altitude below it is shown in the display unit.
#include <QColor>
#include <QString>

#include <vector>

#include "geo/geopos.h"

namespace kelm {

struct TrafficViewEntry;

struct oPreferences;
struct oColorScheme;
struct oTraffic;

// How an aircraft is drawn this paint.
enum class TrafficDrawKind {
    Hidden,    // not drawn (ground traffic with "GTR" off, outside coverage)
    Secondary, // LVIS: secondary target with its full or reduced label
    Primary,   // LVISPSR only: primary target
};

// Standby (mode "S") hides the secondary target; the record's LVIS is cleared after the paint.
bool isStandby(const oTraffic& t);
TrafficDrawKind trafficDrawKind(const oTraffic& t, const oPreferences& prefs);
// Transponder emergency codes: "HIJACK" (7500), "RADIO" (7600), "EMERG" (7700); empty otherwise.
QString emergencyMeaning(const QString& squawk);
// An aircraft whose alert must be seen first: in conflict or squawking an emergency code.
bool isAlerting(const oTraffic& t);

// What the label composition reads besides the record.
struct TrafficLabelInputs {
    const oPreferences* prefs = nullptr;
    const oColorScheme* colors = nullptr;
    QString ownCall;                   // RCPROF.RCON.CALLS
    qint32 atisTransitionAltitude = 0; // the own ATIS's NTRNSA, feet
    bool LBLINK = false;               // transfer (and emergency) blink phase
    bool LSQKIDENT = false;            // ident blink phase
    bool mouseKnown = false;           // the mouse is over the view
    oGeoPos mouseGeo;                  // RMOUSEMOVE.RGEOVAR
    double zoom = 1;                   // the view's Z (symbol size)
    double lineHeight = 12;            // one text height of the label font, pixels
    // An inset's label: the wake category on the speed line, no compact speed and waypoint
    // lines, and the cleared altitude down to -1999 ft.
    bool inset = false;
};

// The label slots whose rectangles the mouse uses.
enum class LabelSlot { None, Altitude, Speed, Waypoint };

// One line of a data label, its y in pixels from the label's corner (the callsign line is 0).
struct TrafficLabelLine {
    double y = 0;
    QString text;
    QColor color;
    bool box = false;       // a box behind the text
    QColor boxColor;
    bool boxSolid = true;
    bool hover = false;     // the mouse is over this line: grey box
    LabelSlot slot = LabelSlot::None;
    bool callsign = false;  // line 0: its width closes the label's hit box
    bool counts = true;     // the leader's "below the label" end follows it
};

struct TrafficLabel {
    TrafficDrawKind kind = TrafficDrawKind::Hidden;
    // CLTRFFLN (outline, leader), CLTRFTLN (history, vector), halo colour.
    QColor lineColor, tailColor, haloColor;
    // Symbol.
    double radius = 4;
    int rings = 0;
    QColor symbolLine, symbolFill;
    // Label.
    std::vector<TrafficLabelLine> lines;
    bool leader = true;      // a leader line (and a label) is drawn
    QString firstWord;       // where a leader from the left ends
    bool expanded = false;
    bool alert = false;      // drawn above other traffic
};

// The label of a drawn aircraft (kind Hidden: nothing else is filled).
// `view`: the aircraft in the painting view's screen index (which label line the mouse is over).
TrafficLabel composeTrafficLabel(const oTraffic& t, const TrafficLabelInputs& in, const TrafficViewEntry* view = nullptr);

// The altitude text of the label's altitude line (without cleared level and vertical speed).
// reduced: the reduced label's rule ("F" only above TA + 1).
QString labelAltitudeText(qint32 altitudeFt, qint32 transitionAltitudeFt, qint32 unitAltitude, bool reduced);

} // namespace kelm
