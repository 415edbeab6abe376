#pragma once
// Defined areas: rectangles the controller draws on the map, each with a few lines of text.
// A new area's text follows the mouse until the next left or middle press fixes it.
#include <QList>
#include <QString>
#include <QStringList>

#include "geo/linepath.h"
#include "sector/colorvalue.h"

class QPainter;

namespace kelm {

struct ViewTransform;

struct oDefArea {
    oLinePath RPOS;  // the rectangle's corners (map units)
    oLinePath RLBL;  // where the text starts (map units)
    QString CDESC;   // name, at most 50 characters (not drawn)
    QString CSUBSC;  // text lines, each followed by ";"
    ColorValue CCLR = 0x808080;
    bool LDEF = false;  // text position fixed
    bool LVIS = false;  // text shown
    bool LSQR = false;  // the area is a rectangle
    bool LVISD = false; // rectangle shown
};

inline constexpr int kAreaNameMax = 50;
// A few lines of text: what fits beside an area, not a document.
inline constexpr int kAreaTextLinesMax = 20;
inline constexpr int kAreaTextLineMax = 100;

using DefAreas = QList<oDefArea>;

// "AREA " and the number the next area gets.
QString defAreaDefaultName(const DefAreas& areas);
// The text field's lines as stored: every line followed by ";" (a ";" typed into a line is
// dropped, since it would split it).
QString defAreaText(const QString& multiLine);
// The stored text's lines.
QStringList defAreaLines(const QString& CSUBSC);
// Appends the area of the rectangle `square` (map corners, ordered) with its name and text; its
// text then follows the mouse.
oDefArea& addDefArea(DefAreas& areas, const QString& name, const QString& text, const oLinePath& square,
                     ColorValue colour);
// The newest area's text follows the mouse (true when one is being placed).
bool followAreaLabel(DefAreas& areas, const oLinePath& mouse);
// A left or middle press fixes it there (true when one was being placed).
bool fixAreaLabel(DefAreas& areas, const oLinePath& mouse);

// The rectangle as drawn on the display (mouse readouts) turned back to true positions, so that
// the area can be projected again after a rotation or sector change; the same for its text
// position once fixed.
void anchorDefArea(oDefArea& area, const MapFrame& frame, double NVAR);
void anchorDefAreaText(oDefArea& area, const MapFrame& frame, double NVAR);
// Projects every area again for a new rotation or sector, from its true positions.
void reprojectDefAreas(DefAreas& areas, const MapFrame& frame, double NVAR);

// The areas in their colours: texts where shown or being placed, rectangles where shown.
void paintDefAreas(QPainter& p, const ViewTransform& view, const DefAreas& areas, const QString& fontFamily,
                   int fontSize);

} // namespace kelm
