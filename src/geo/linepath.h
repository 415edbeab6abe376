#pragma once
// The universal drawable item (sector items, targets, vectors, route legs, measuring lines)
// and its projection onto the 8000 x 8000 map plane.
#include "geo/geopos.h"

namespace kelm {

// Colour value meaning "no colour" (colours are $00BBGGRR).
inline constexpr quint32 kNoColour = 0x1FFFFFFF;

struct oLinePath {
    double FRX = 0; // map coordinates of the first end (after rotation)
    double FRY = 0;
    double TOX = 0; // map coordinates of the second end
    double TOY = 0;
    oGeoPos FRGEO;  // true geographic ends
    oGeoPos TOGEO;  // equal to FRGEO for point items
    oGeoPos FRGEOV; // the ends turned by the display rotation (what is projected)
    oGeoPos TOGEOV;
    bool LVIS = false;
    QString CDESC;        // at most 50 characters
    QString CDESC2;       // at most 50 characters
    QString CDESCSIDSTAR; // at most 50 characters
    QString FREQ;         // at most 8 characters
    qint32 NTYPE = 0;
    bool LBRAKE = false;
    bool LBOUND = false;
    QString RWID1; // at most 4 characters
    QString RWID2;
    QString RWICAO;
    double RWCRS1 = 0;
    double RWCRS2 = 0;
    double RWCRS1O = 0;
    double RWCRS2O = 0;
    bool LQDMTR = false;
    double NDIST = 0;
    double NBRG = 0;
    QString CTM;  // at most 10 characters
    QString CALT; // at most 10 characters
    double NTM = 0;
    quint32 CCLR = 0;
    bool LCLR = false;
    QString CSIDSTARRW; // at most 50 characters
    bool LAPRTE = false;
    bool LQDR = false;
};

// Field widths of the texts of oLinePath.
inline constexpr int kDescMax = 50;
inline constexpr int kFreqMax = 8;
inline constexpr int kRunwayIdMax = 4;
inline constexpr int kTimeAltMax = 10;

// What the projection needs of the loaded sector and the preferences.
struct MapFrame {
    oGeoPos RGEO;                       // sector centre: map point (4000, 4000)
    double MAP_HORIZONTAL_RATIO = 65;   // map units per degree of longitude
    double MAP_VERTICAL_RATIO = 50;     // map units per degree of latitude
    qint32 NRDRROT = 0;                 // radar rotation preference, whole degrees
};

inline constexpr double kMapCentre = 4000.0;
// Ends farther than this from the rotation centre are not shown.
inline constexpr double kMaxVisibleDistNm = 22200.0;

// Turns FRGEO/TOGEO of LLNPH about LCTR by NMAGVAR + the radar rotation and projects them.
// LSND: the second end is already in the display frame (taken from the mouse) and is not
// turned. Only FRGEOV, TOGEOV, FRX..TOY and LVIS change.
oLinePath FLINEC(const MapFrame& frame, const oGeoPos& LCTR, const oLinePath& LLNPH,
                 double NMAGVAR, bool LSND);
// The same in place, for loops over whole arrays.
void projectLinePath(const MapFrame& frame, const oGeoPos& LCTR, oLinePath& path, double NMAGVAR,
                     bool LSND);

// One end projected exactly as projectLinePath projects the ends of a line (LSND false), for
// lines that share their ends: each end is then computed once.
struct ProjectedEnd {
    double x = 0, y = 0;       // map coordinates
    double turnedLat = 0, turnedLon = 0; // the end turned by the display rotation
    double dist = 0;           // from the centre; 0 where no distance is needed
    bool ok = false;           // false: the turned end could not be computed
};
ProjectedEnd projectEnd(const MapFrame& frame, const oGeoPos& LCTR, const oGeoPos& end, double NMAGVAR);

} // namespace kelm
