#pragma once
// The loaded sector: everything the radar shows that does not move.
//
// Two layers: the raw text lines of every item kind (the D lists, exactly as read or as
// completed by the readers) and, after parsing, one line path per stored line (the L arrays,
// same order). Parsing can therefore be re-run from the text alone, e.g. when the radar
// rotation changes.
//
// oSector is a value: the loader builds a new one aside on worker threads and the GUI thread
// publishes it in one assignment. Every list is implicitly shared, so copies are cheap.
#include <QList>
#include <QString>
#include <QStringList>

#include "geo/geopos.h"
#include "geo/linepath.h"
#include "sector/airport.h"
#include "sector/defcolrs.h"
#include "sector/linepatharray.h"
#include "sector/polyg.h"
#include "sector/starsid.h"
#include "sector/textlist.h"

namespace kelm {

// The parse kind of a stored line (the kind argument of FLINECALC).
enum class SectorKind : int {
    Line = 0,
    Navaid = 1,
    Fix = 2,
    Airport = 3,
    Airspace = 4,
    Runway = 5,
    Airway = 6,
    PolygonVertex = 7,
    Procedure = 8,
    Gate = 9,
    TaxiwayLabel = 10,
    VfrPoint = 11,
    VfrRoute = 12,
    Mva = 13,
};

struct oSector {
    QList<oAirport> AAIRP;     // sorted by ICAO after loading
    QList<oDefColrs> ADEFCLR;  // named colours of "[DEFINE]", file order
    oGeoPos RGEO;              // sector centre; origin of the map projection

    // Text lists: one raw line per item.
    TextList DGEO, DRW, DRWC, DTAXI, DTAXIL, DTAXIC, DDANGER, DPROHIBIT, DRESTRICT, DPIER,
        DBUILDING, DAPPRON, DSTOPLINE, DVFR, DVFRRTE, DMVA, DMVAL, DVOR, DNDB, DFIX, DAIRP,
        DARTCC, DARTCCLAB, DARTCCL, DARTCCH, DARTCCLLAB, DARTCCHLAB, DAWLOW, DAWHIGH, DAWLOWL,
        DAWHIGHL, DSID, DSTAR, DFILLC, DGATES;

    oLinePath LCTRPNT;      // current radar centre point
    oLinePath LCTRPNTDFLT;  // the sector's default centre
    oLinePath LANCHOR;      // display anchor

    // Parsed arrays: element i was parsed from line i of the matching text list.
    LinePathArray LGEO, LRW, LRWC, LTAXI, LTAXIC, LTAXIL, LDANGER, LPROHIBIT, LRESTRICT,
        LPIER, LBUILDING, LAPPRON, LSTOPLINE, LVOR, LNDB, LFIX, LVFR, LAIRP, LARTCC, LARTCCLAB,
        LARTCCL, LARTCCLLAB, LARTCCH, LARTCCHLAB, LGATES, LAWLOW, LAWLOWL, LAWHIGH, LAWHIGHL,
        LVFRRTE, LMVA, LMVAL, LSTAR, LSID;

    double NVAR = 0;            // magnetic variation of "[INFO]" with its sign inverted
    QList<oPolyG> LFILLC;       // filled polygons in file order
    QList<oStarSid> ASTAR;      // sorted by name
    QList<oStarSid> ASID;       // sorted by name

    // Include file names listed with "F;" per section.
    QStringList CFLATC, CFLRW, CFLGEO, CFLAP, CFLFIX, CFLNDB, CFLVOR, CFLAWL, CFLAWH, CFLARTCC,
        CFLARTCCL, CFLARTCCH, CFLFILL;

    double MAP_VERTICAL_RATIO = 50;    // map units per degree of latitude
    double MAP_HORIZONTAL_RATIO = 65;  // map units per degree of longitude
    QString CINCLMAP;                  // include sub-folder: empty or ending with the separator

    // Not part of the file: which load this is. Painters key their caches on it; it changes
    // with every published stage.
    quint64 NGENERATION = 0;
    // The sector file this was read from (empty when none is loaded).
    QString CFILE;

    // Empties the text part (lists, include names, colours, centre and ratios).
    void clearText();
    // Empties the parsed part (arrays, airports, polygons, procedures, centre points).
    void clearParsed();
    void clear() { clearText(); clearParsed(); }

    // Total number of stored text lines.
    qsizetype textLineCount() const;
};

} // namespace kelm
