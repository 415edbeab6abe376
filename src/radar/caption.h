#pragma once
// The caption line of the main window: version, own call sign, distance and bearing from the
// reference point to the mouse, zoom and the mouse position, then the connection's state when
// it was lost.
#include <QString>

namespace kelm {

struct CaptionData {
    QString version;     // program version as shown, e.g. "1.1.57"
    QString callsign;    // own call sign; may be empty
    double distance = 0; // nautical miles from the reference point to the mouse
    double bearing = 0;  // degrees
    double zoom = 1;     // view zoom Z
    QString clat;        // latitude text of the mouse position
    QString clon;        // longitude text of the mouse position (longitude within -180...180)
    QString status;      // the connection's state when it needs saying (lost, reconnecting); may be empty
    bool defineArea = false; // define-area mode: the caption says how to draw the rectangle
};

// What the caption says in define-area mode.
inline constexpr char kDefineAreaHint[] = "DEFINE AREA: drag the rectangle with the middle mouse button";

// The text of the caption label (PSETCAPTION builds its data and shows this).
QString captionText(const CaptionData& data);

// A longitude brought into -180...180 (181 becomes -179); a value that is not a number gives 0.
double normalizedLongitude(double lon);

} // namespace kelm
