#pragma once
// A decoded METAR of one airport (oAirport::RMETAR). Plain data: the weather part decodes it,
// the airports screen and the radar show it. The first five fields are the ones shown and used
// for runways; the others say what the wind and pressure groups gave, with their units, so that
// nothing that was not reported reads as a number.
#include <QString>

namespace kelm {

enum class WindUnit : quint8 { None, Knots, MetresPerSecond, KilometresPerHour };
enum class PressureUnit : quint8 { None, Hectopascal, InchesOfMercury };

struct oMetar {
    QString TOTLINE;    // the complete METAR line of the airport
    QString ICAO;       // station code (not filled by the decoder)
    QString WND;        // wind as shown: "270  15KT", "VRB 03KT", "CALM"; empty when not known
    int WNDDIR = 0;     // wind direction, degrees; -1 when variable or not reported ("VRB", "///")
    double QNH = 0;     // hPa from a "Q" group, inHg from an "A" group; 0 when not known

    int NWNDSPD = -1;   // mean wind speed in NWNDUNIT; -1 when not known
    int NWNDGST = -1;   // gust in NWNDUNIT; -1 when none
    WindUnit NWNDUNIT = WindUnit::None;
    int NWNDVARFROM = -1; // variable sector "240V300"; -1 when none
    int NWNDVARTO = -1;
    PressureUnit NQNHUNIT = PressureUnit::None;
    bool LCAVOK = false;
    bool LAUTO = false;
    bool LNIL = false;  // the report is missing ("NIL"): nothing is known
    bool LCOR = false;

    // A wind direction to choose runways by: reported in degrees with a speed above calm.
    bool hasWindDirection() const { return WNDDIR >= 0 && NWNDSPD > 0 && !WND.isEmpty(); }
};

} // namespace kelm
