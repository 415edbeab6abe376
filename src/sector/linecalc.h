#pragma once
// Parsing of one stored sector line into a projected item (FLINECALC), for every parse kind.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "geo/linepath.h"
#include "sector/linepatharray.h"
#include "sector/sector.h"

namespace kelm {

class NavaidNames;

// What parsing a line needs of the sector and the preferences.
struct LineCalcContext {
    MapFrame frame;                       // centre, map ratios, radar rotation
    double NVAR = 0;                      // the sector's negated magnetic variation
    const NavaidNames* names = nullptr;   // for names written in place of coordinates
};

LineCalcContext lineCalcContext(const oSector& sector, qint32 NRDRROT, const NavaidNames* names);

// Why a parsed line has no position (for the sector checker).
enum class LineFault {
    None,
    TooFewFields,   // the line has fewer fields than its kind needs
    NoCoordinates,  // the coordinate fields are empty or not readable
    UnknownName,    // a name in place of coordinates that no navaid has
    SecondPoint,    // a two-point item whose second point has no position
};

// One parsed line in the compact form the parsed arrays keep.
struct ParsedLine {
    SectorItem item;
    SectorItemExtra extra;
    oGeoPos FRGEOV; // display-rotated ends (only LAT/LON)
    oGeoPos TOGEOV;
    LineFault fault = LineFault::None;
    int fieldsNeeded = 0;
    QByteArray badText; // the coordinate text or name that could not be placed
};

// Per-thread working memory of the parser: reused between lines so that parsing a line
// allocates nothing beyond the texts it keeps.
class LineCalcScratch {
public:
    LineCalcScratch();
    ~LineCalcScratch();
    LineCalcScratch(const LineCalcScratch&) = delete;
    LineCalcScratch& operator=(const LineCalcScratch&) = delete;

    // A text kept from the line; the previous one is shared when the bytes are the same
    // (the vertices of one airspace all carry its name).
    QString text(int slot, QByteArrayView bytes, int maxChars);
    quint32 colour(QByteArrayView text);
    oLinePath& path() { return *path_; }

    // One end turned about the centre by `angle` degrees (the turn of the map projection):
    // the geodesic distance from the centre and the turned position, or ok = false when the
    // computation broke down. The last ends are remembered, because the ends of a point item
    // and the shared vertex of chained segments repeat.
    struct TurnedEnd {
        bool ok = false;
        double dist = 0;
        double lat = 0;
        double lon = 0;
    };
    TurnedEnd turn(const oGeoPos& centre, double angle, double lat, double lon);

private:
    struct CachedEnd {
        double lat, lon;
        TurnedEnd end;
    };
    static constexpr int kCachedEnds = 4;
    CachedEnd cache_[kCachedEnds];
    int cacheNext_ = 0;
    int cacheUsed_ = 0;
    double cacheCentreLat_ = 0, cacheCentreLon_ = 0, cacheAngle_ = 0;

    static constexpr int kSlots = 4;
    QByteArray lastBytes_[kSlots];
    QString lastText_[kSlots];
    QByteArray lastColourText_;
    quint32 lastColour_ = kNoColour;
    oLinePath* path_;
};

enum TextSlot { kSlotDesc = 0, kSlotIcao = 1, kSlotDesc2 = 2, kSlotOther = 3 };

// Parses stored line S of the given kind into `out` (a value outside the kinds reads nothing).
void parseSectorLine(QByteArrayView S, SectorKind kind, const LineCalcContext& context,
                     LineCalcScratch& scratch, ParsedLine& out);

// The whole record of one line of kind NTYPE (0 to 13; the form other code and the tests use).
oLinePath FLINECALC(QByteArrayView S, int NTYPE, const LineCalcContext& context);

// A readable reason for a fault, for the checker ("too few fields (3, needs 4)").
QString lineFaultText(const ParsedLine& parsed);

} // namespace kelm
