#pragma once
// Measuring lines (QDM lines): from a map point or an aircraft to a map point or an aircraft,
// with bearing, distance and flying time, and the crossing prediction when both ends are
// aircraft. Both ends are kept as true positions; the read-outs are magnetic bearings (true
// bearing + NVAR), as the display frame shows them.
#include <QList>
#include <QString>

#include "geo/linepath.h"
#include "traffic/traffictable.h"

namespace kelm {

struct QdmLines {
    static constexpr int kMaxLines = 51;
    oLinePath RQDMDATA;       // the one line without LQDMM
    QList<oLinePath> AQDMDATA; // the lines with LQDMM, at most kMaxLines

    void clear()
    {
        RQDMDATA = oLinePath();
        AQDMDATA.clear();
    }
};

// What the lines need of the loaded sector: the projection frame and the variation.
struct QdmFrame {
    MapFrame frame;
    double NVAR = 0;
};

// A double click at the true position `mouse` with the selected aircraft of `table`: ends the
// line being drawn (onto the selected aircraft when there is one), or starts a new one (at the
// selected aircraft, else at the mouse); without `multi` a third double click removes the line.
// Returns true when a line was finished or removed (the manager's list changed).
bool qdmDoubleClick(QdmLines& lines, bool multi, const TrafficTable& table, const oGeoPos& mouse,
                    const QdmFrame& f, quint32 colour);
// The line being drawn follows the mouse (its start follows its aircraft). True when one did.
bool qdmMouseMove(QdmLines& lines, bool multi, const TrafficTable& table, const oGeoPos& mouse,
                  const QdmFrame& f);
// After a refresh pass took a new position for `t`: every line end naming it follows it and the
// altitude difference of a two-aircraft line is renewed. True when a line changed.
bool qdmFollow(QdmLines& lines, const oTraffic& t, const TrafficTable& table, const QdmFrame& f);
// Projects a line for the map (both ends true positions).
void projectQdm(oLinePath& line, const QdmFrame& f);

// The read-outs of one line: bearing "000", distance "0.0" and the flying time at the speed of
// the aircraft at the start. Fills NBRG, NDIST and CTM of the line.
struct QdmReadout {
    double bearing = 0; // magnetic, 0 ... below 360, the way the line was drawn
    double distance = 0; // NM
    QString bearingText, distanceText, timeText;
};
QdmReadout qdmReadout(oLinePath& line, const TrafficTable& table, double NVAR);

// "000" of a bearing brought into 0 ... below 360 (rounded; 359.6 gives "000").
QString qdmBearingText(double bearing);
// The flying time of distNm at speedKt as minutes ":" seconds "00"; a speed of 0 counts as
// 3600 NM per minute, so a stationary aircraft shows a tiny time, never a division by zero.
QString qdmTimeText(double distNm, double speedKt);

// Where two aircraft's tracks cross and where the second is when the first gets there.
struct QdmCrossing {
    bool valid = false;
    oGeoPos X;           // crossing point of the tracks
    oGeoPos P;           // the second aircraft when the first reaches X
    double distanceXP = 0; // NM
};
// a, b: true positions, true tracks (degrees) and ground speeds (knots). No crossing for
// parallel or diverging tracks, identical positions, a first aircraft that does not move, or
// numbers that break down.
QdmCrossing qdmCrossing(const oGeoPos& a, double trackA, double speedA, const oGeoPos& b, double trackB,
                        double speedB);

} // namespace kelm
