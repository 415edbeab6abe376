/*
 * Turns one text line of a sector into an item with its position in degrees and on the map.
 * parseSectorLine picks the fields by kind, reads the coordinate texts as decimal degrees, as
 * coordinates or as names, notes a fault, and then projects both ends. A faulty line goes through
 * the projection as well, with zeros for the position it lacks. The caller's LineCalcScratch is
 * passed from line to line and holds converted texts, the last colour and turned ends. FLINECALC
 * does the same for a single line, and lineFaultText puts the fault into words.
 */
#include "sector/linecalc.h"

#include <cmath>
#include <cstring>

#include "geo/geodesy.h"
#include "geo/geopos.h"
#include "sector/colortext.h"
#include "sector/navaidnames.h"
#include "sector/sectortext.h"

namespace kelm {

using namespace sectortext;

namespace {

constexpr qsizetype kCoordMax = kGeoTextMax;

// 11 characters, no '.', and the last ten a positive whole number: the compact form
// Hdddmmssfff of a coordinate.
bool isCompactCoordinate(QByteArrayView t)
{
    // The first character is not checked here; the loop looks at the ten after it.
    if (t.size() != 11 || t.contains('.'))
        return false;
    qint64 v = 0;
    for (qsizetype i = 1; i < 11; ++i) {
        const char c = t[i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    // Ten digits can reach 9999999999, hence the 64-bit sum. The upper bound is the largest signed
    // 32-bit number, and ten zeros do not count as a coordinate.
    return v > 0 && v <= 2147483647;
}

// One coordinate text in degrees, read on its bytes; the compact form is read as
// Hddd.mm.ss.fff.
double coordinate(QByteArrayView t, char positive)
{
    if (isCompactCoordinate(t)) {
        const char* p = t.data();
        const char dotted[] = {p[0], p[1], p[2], p[3], '.', p[4], p[5], '.', p[6], p[7], '.', p[8], p[9], p[10]};
        return coordinateFromBytes(QByteArrayView(dotted, sizeof dotted), positive);
    }
    return coordinateFromBytes(t, positive);
}

QByteArrayView cut(QByteArrayView s, qsizetype n)
{
    // The limit counts bytes, not characters, and a shorter text comes back unchanged. The result
    // points into the same memory as the input.
    return s.size() > n ? s.first(n) : s;
}

// 10 x the designator's number; "09L" gives 90 from its first two characters.
double runwayCourse(double given, QByteArrayView id)
{
    // A course written in the file wins; 0 stands for none given.
    if (given != 0)
        return given;
    int n = toInteger(id).value_or(0);
    if (n == 0)
        n = toInteger(id.first(std::min<qsizetype>(2, id.size()))).value_or(0);
    // "27" gives 270, and an id without a readable number gives 0.
    return 10.0 * n;
}

// A point off the globe (or not a number) is no position at all, so it can never reach the
// projection as an infinite map coordinate.
void keepOnGlobe(double& lat, double& lon)
{
    // One bad value clears both, because the checks further on take the pair 0, 0 as the mark for
    // no position.
    if (!std::isfinite(lat) || !std::isfinite(lon) || std::abs(lat) > 90 || std::abs(lon) > 180)
        lat = lon = 0;
}

// Whether a text looks like a name rather than a mistyped coordinate (for the checker only).
bool looksLikeName(QByteArrayView t)
{
    return !t.isEmpty() && !t.contains('.') && !toDecimal(t).has_value();
}

} // namespace

// The path record is made once and reused for the projection of line after line; the scratch owns
// it and frees it in its destructor.
LineCalcScratch::LineCalcScratch()
    : path_(new oLinePath)
{
}

LineCalcScratch::~LineCalcScratch()
{
    delete path_;
}

// Keeps the last bytes and their text for each slot, so that a run of lines with the same name
// converts it once. The length limit is not part of the comparison, so a slot must be used with
// one maxChars throughout; otherwise a text cut for another limit could be returned.
QString LineCalcScratch::text(int slot, QByteArrayView bytes, int maxChars)
{
    // An empty field leaves the slot alone, so the remembered text is still there for the next
    // line that has one.
    if (bytes.isEmpty())
        return {};
    if (lastBytes_[slot] == bytes)
        return lastText_[slot];
    lastBytes_[slot] = bytes.toByteArray();
    lastText_[slot] = toText(bytes, maxChars);
    return lastText_[slot];
}

quint32 LineCalcScratch::colour(QByteArrayView text)
{
    // Neighbouring lines often repeat a colour, and comparing bytes spares the text conversion and
    // the search through the colour names.
    if (lastColourText_ != text) {
        lastColourText_ = text.toByteArray();
        lastColour_ = FTRCLR(QString::fromUtf8(text));
    }
    return lastColour_;
}

LineCalcScratch::TurnedEnd LineCalcScratch::turn(const oGeoPos& centre, double angle, double lat, double lon)
{
    if (cacheCentreLat_ != centre.LAT || cacheCentreLon_ != centre.LON || cacheAngle_ != angle) {
        cacheUsed_ = 0;
        cacheCentreLat_ = centre.LAT;
        cacheCentreLon_ = centre.LON;
        cacheAngle_ = angle;
    }
    for (int i = 0; i < cacheUsed_; ++i) {
        // Exact equality: the same input gives the same result.
        if (cache_[i].lat == lat && cache_[i].lon == lon && !std::isnan(lat))
            return cache_[i].end;
    }
    oGeoPos p;
    p.LAT = lat;
    p.LON = lon;
    // The turn goes by way of distance and bearing: an end 40 miles out at bearing 80, turned by
    // an angle of 10, is placed 40 miles out at bearing 90. The distance is kept with the result
    // because the visibility test needs it.
    const oQDM q = FQDM(centre, p);
    TurnedEnd e;
    e.dist = q.DIST;
    e.ok = geoDirect(centre.LAT, centre.LON, q.DIST, q.BEAR + angle, e.lat, e.lon);
    cache_[cacheNext_] = {lat, lon, e};
    cacheNext_ = (cacheNext_ + 1) % kCachedEnds;
    cacheUsed_ = std::min(cacheUsed_ + 1, kCachedEnds);
    return e;
}

LineCalcContext lineCalcContext(const oSector& sector, qint32 NRDRROT, const NavaidNames* names)
{
    LineCalcContext c;
    c.frame.RGEO = sector.RGEO;
    c.frame.MAP_HORIZONTAL_RATIO = sector.MAP_HORIZONTAL_RATIO;
    c.frame.MAP_VERTICAL_RATIO = sector.MAP_VERTICAL_RATIO;
    c.frame.NRDRROT = NRDRROT;
    c.NVAR = sector.NVAR;
    // Held by pointer, so the names must live as long as the context is used. Null is allowed;
    // parseSectorLine tests for it before a lookup.
    c.names = names;
    return c;
}

void parseSectorLine(QByteArrayView S, SectorKind kind, const LineCalcContext& context, LineCalcScratch& scratch,
                     ParsedLine& out)
{
    const int NTYPE = int(kind);
    SectorItem& it = out.item;
    SectorItemExtra& x = out.extra;
    // The item, the extras and the fault start empty, so that a caller can pass the same record
    // for line after line.
    it = SectorItem();
    it.CCLR = 0;
    it.NTYPE = NTYPE;
    x = SectorItemExtra();
    out.fault = LineFault::None;
    out.fieldsNeeded = 0;
    out.badText.clear();

    const Fields f(S);
    const qsizetype n = f.count();
    QByteArrayView lat1, lon1, lat2, lon2;
    bool trimCoords = false;
    bool twoPoints = false;
    qsizetype needed = 0;

    // Kinds with one position give both ends the same field pair, which makes the item a line from
    // a point to itself.
    auto point = [&](qsizetype latField) {
        lat1 = lat2 = f[latField];
        lon1 = lon2 = f[latField + 1];
    };

    switch (kind) {
    case SectorKind::Line:
        needed = 4;
        // The mark stands unless the sixth field holds a colour. LCLR tells a line with its own
        // colour from one without.
        it.CCLR = kNoColour;
        if (n >= needed) {
            lat1 = f[0];
            lon1 = f[1];
            lat2 = f[2];
            lon2 = f[3];
            twoPoints = true;
            if (n >= 6) {
                const QByteArrayView c = trimmed(f[5]);
                if (!c.isEmpty()) {
                    it.CCLR = scratch.colour(c);
                    it.LCLR = it.CCLR != kNoColour;
                }
            }
        }
        break;
    case SectorKind::Navaid:
        needed = 4;
        if (n >= needed) {
            it.CDESC = scratch.text(kSlotDesc, f[0], kDescMax);
            x.FREQ = toText(f[1], kFreqMax);
            point(2);
        }
        break;
    case SectorKind::Fix:
        needed = 3;
        if (n >= needed) {
            it.CDESC = scratch.text(kSlotDesc, f[0], kDescMax);
            point(1);
            // From here on NTYPE is the number written in the line and no longer the kind; a
            // missing or unreadable field gives 0.
            it.NTYPE = n >= 4 ? toInteger(f[3]).value_or(0) : 0;
            it.LBOUND = n >= 5 && f[4] == "1";
        }
        break;
    case SectorKind::Airport:
        needed = 5;
        if (n >= needed) {
            it.CDESC = scratch.text(kSlotDesc, f[0], kDescMax);
            // As for a fix, the line's own number replaces the kind in the item.
            it.NTYPE = toInteger(f[2]).value_or(0);
            x.CDESC2 = toText(f[5], kDescMax);
            point(3);
        }
        break;
    case SectorKind::Airspace:
        needed = 4;
        if (n >= needed) {
            it.CDESC = scratch.text(kSlotDesc, f[1], kDescMax);
            point(2);
            trimCoords = true;
            // An unreadable number gives 12, while a line without the field keeps the value of a
            // fresh item.
            if (n >= 5)
                it.NDIST = toInteger(trimmed(f[4])).value_or(12);
        }
        break;
    case SectorKind::Runway:
        needed = 11;
        if (n >= needed) {
            x.RWICAO = scratch.text(kSlotIcao, f[0], kRunwayIdMax);
            x.RWID1 = toText(f[1], kRunwayIdMax);
            x.RWID2 = toText(f[2], kRunwayIdMax);
            x.RWCRS1O = toDecimal(f[5]).value_or(0);
            x.RWCRS2O = toDecimal(f[6]).value_or(0);
            // Worked out from RWCRS1O, which keeps the course as written: with 0 there and the
            // designator "27", RWCRS1 becomes 270 while RWCRS1O stays 0.
            x.RWCRS1 = runwayCourse(x.RWCRS1O, cut(f[1], kRunwayIdMax));
            x.RWCRS2 = runwayCourse(x.RWCRS2O, cut(f[2], kRunwayIdMax));
            lat1 = f[7];
            lon1 = f[8];
            lat2 = f[9];
            lon2 = f[10];
            twoPoints = true;
        }
        break;
    case SectorKind::Airway:
        needed = 5;
        if (n >= needed) {
            it.CDESC = scratch.text(kSlotDesc, f[1], kDescMax);
            point(2);
            trimCoords = true;
        }
        break;
    case SectorKind::PolygonVertex:
        needed = 2;
        if (n >= needed) {
            point(0);
            trimCoords = true;
        }
        break;
    case SectorKind::Procedure:
        // Two layouts share this kind. With five or more fields the position follows three texts;
        // with two to four it comes first, and a third field is either the break mark or a
        // description. A line of four fields is therefore read as a position too, not as a
        // shortened form of the long layout.
        needed = 2;
        if (n >= 5) {
            x.RWICAO = scratch.text(kSlotIcao, f[0], kRunwayIdMax);
            x.CSIDSTARRW = toText(f[1], kDescMax);
            it.CDESC = scratch.text(kSlotDesc, f[2], kDescMax);
            point(3);
        } else if (n >= 2) {
            point(0);
            if (n >= 3) {
                if (f[2] == "<br>")
                    it.LBRAKE = true;
                else
                    x.CDESCSIDSTAR = toText(f[2], kDescMax);
            }
        }
        break;
    case SectorKind::Gate:
        needed = 4;
        if (n >= needed) {
            it.CDESC = scratch.text(kSlotDesc, f[0], kDescMax);
            x.RWICAO = scratch.text(kSlotIcao, f[1], kRunwayIdMax);
            x.CDESC2 = toText(f[4], kDescMax);
            point(2);
        }
        break;
    case SectorKind::TaxiwayLabel:
        needed = 4;
        if (n >= needed) {
            it.CDESC = scratch.text(kSlotDesc, f[0], kDescMax);
            x.RWICAO = scratch.text(kSlotIcao, f[1], kRunwayIdMax);
            point(2);
        }
        break;
    case SectorKind::VfrPoint:
        needed = 4;
        if (n >= needed) {
            it.CDESC = scratch.text(kSlotDesc, f[0], kDescMax);
            x.CDESC2 = scratch.text(kSlotDesc2, f[1], kDescMax);
            x.RWICAO = scratch.text(kSlotIcao, f[5], kRunwayIdMax);
            point(2);
        }
        break;
    case SectorKind::VfrRoute:
        needed = 3;
        if (n >= needed) {
            it.CDESC = scratch.text(kSlotDesc, f[0], kDescMax);
            x.RWICAO = scratch.text(kSlotIcao, f[4], kRunwayIdMax);
            point(1);
        }
        break;
    case SectorKind::Mva:
        needed = 4;
        if (n >= needed) {
            it.CDESC = scratch.text(kSlotDesc, f[1], kDescMax);
            point(2);
            trimCoords = true;
            // The fifth field changes its meaning with the count. In a line of exactly five fields
            // it goes to RWICAO; with six or more it goes to CDESC2, the sixth is the distance,
            // and RWICAO is taken from the seventh if there is one.
            if (n == 5)
                x.RWICAO = scratch.text(kSlotIcao, f[4], kRunwayIdMax);
            if (n >= 6) {
                x.CDESC2 = scratch.text(kSlotDesc2, trimmed(f[4]), kDescMax);
                it.NDIST = toInteger(trimmed(f[5])).value_or(12);
            }
            if (n >= 7)
                x.RWICAO = scratch.text(kSlotIcao, f[6], kRunwayIdMax);
        }
        break;
    default:
        needed = 1; // an unknown kind has no layout: nothing is read
        break;
    }

    double p1lat = 0, p1lon = 0, p2lat = 0, p2lon = 0;
    // The range test is made on the kind passed in, not on the item's NTYPE, which may hold a
    // number from the line by now. A kind outside 0 to 13 is thus reported as having too few
    // fields, however many it has.
    const bool enough = n >= needed && NTYPE >= 0 && NTYPE <= 13;
    if (!enough) {
        it = SectorItem();
        it.CCLR = kind == SectorKind::Line ? kNoColour : 0;
        it.NTYPE = NTYPE;
        x = SectorItemExtra();
        out.fault = LineFault::TooFewFields;
        out.fieldsNeeded = int(needed);
    } else {
        // Trimming comes before the cut, so that leading blanks do not use up part of kCoordMax.
        // It is done for airspaces, airways, polygon vertices and MVA lines; for the other kinds
        // blanks stay part of the text.
        if (trimCoords) {
            lat1 = trimmed(lat1);
            lon1 = trimmed(lon1);
            lat2 = trimmed(lat2);
            lon2 = trimmed(lon2);
        }
        lat1 = cut(lat1, kCoordMax);
        lon1 = cut(lon1, kCoordMax);
        lat2 = cut(lat2, kCoordMax);
        lon2 = cut(lon2, kCoordMax);

        const auto dlat = toDecimal(lat1);
        const auto dlon = toDecimal(lon1);
        // The first point decides the form for both. When it is decimal, the second is read as
        // decimal too, and a value that cannot be read becomes 0.
        if (dlat && dlon) {
            p1lat = *dlat;
            p1lon = *dlon;
            p2lat = toDecimal(lat2).value_or(0);
            p2lon = toDecimal(lon2).value_or(0);
        } else if (!lat1.isEmpty() && !lon1.isEmpty() && !lat2.isEmpty() && !lon2.isEmpty()) {
            p1lat = coordinate(lat1, 'N');
            p1lon = coordinate(lon1, 'E');
            // This holds for the kinds with one position, whose texts were set as pairs, and
            // spares them a second conversion.
            if (lat2 == lat1 && lon2 == lon1) {
                p2lat = p1lat;
                p2lon = p1lon;
            } else {
                p2lat = coordinate(lat2, 'N');
                p2lon = coordinate(lon2, 'E');
            }
            // A first point of 0, 0 is taken as not readable as coordinates, and its texts are
            // tried as names.
            if (p1lat == 0 && p1lon == 0) {
                // Names in place of coordinates: each text is looked up on its own.
                x.CDESC2 = scratch.text(kSlotDesc2, lat1, kDescMax);
                if (context.names && !context.names->isEmpty()) {
                    // The latitude comes from the name in the latitude field and the longitude
                    // from the name in the longitude field. The same name in both gives that
                    // navaid's position; two different names give the latitude of one and the
                    // longitude of the other. A text equal to an earlier one reuses its result
                    // instead of being looked up again.
                    const oGeoPos g1 = context.names->find(QString::fromUtf8(lat1));
                    const oGeoPos g2 = lon1 == lat1 ? g1 : context.names->find(QString::fromUtf8(lon1));
                    const oGeoPos g3 = lat2 == lat1 ? g1 : context.names->find(QString::fromUtf8(lat2));
                    const oGeoPos g4 = lon2 == lon1 ? g2 : context.names->find(QString::fromUtf8(lon2));
                    // A zero in a result counts as not found and leaves the value read before it
                    // in place.
                    if (g1.LAT != 0)
                        p1lat = g1.LAT;
                    if (g2.LON != 0)
                        p1lon = g2.LON;
                    if (g3.LAT != 0)
                        p2lat = g3.LAT;
                    if (g4.LON != 0)
                        p2lon = g4.LON;
                }
            }
        }
        // This must come before the fault is chosen: latitude 95 with longitude 10 becomes 0, 0
        // here and is then reported as a line without a position.
        keepOnGlobe(p1lat, p1lon);
        keepOnGlobe(p2lat, p2lon);
        // One fault is reported per line, and the first point goes before the second. The second
        // is checked just for the kinds with two points, since for the others it repeats the
        // first.
        if (p1lat == 0 && p1lon == 0) {
            out.badText = lat1.toByteArray();
            out.fault = looksLikeName(lat1) ? LineFault::UnknownName : LineFault::NoCoordinates;
        } else if (twoPoints && p2lat == 0 && p2lon == 0) {
            out.badText = lat2.toByteArray();
            out.fault = LineFault::SecondPoint;
        }
    }

    it.FRLAT = p1lat;
    it.FRLON = p1lon;
    it.TOLAT = p2lat;
    it.TOLON = p2lon;

    // The two turns add up, so a variation of 2 and a rotation of -2 cancel out and take the
    // unturned branch.
    const double angle = context.NVAR + context.frame.NRDRROT;
    if (angle == 0) {
        // Projection: the geodesy's own, on a reused record.
        oLinePath& path = scratch.path();
        path.FRGEO.LAT = p1lat;
        path.FRGEO.LON = p1lon;
        path.TOGEO.LAT = p2lat;
        path.TOGEO.LON = p2lon;
        // The record still holds the former line's results. Without this reset, a value that the
        // projection leaves unset would be copied into this item.
        path.FRX = path.FRY = path.TOX = path.TOY = 0;
        path.FRGEOV = oGeoPos();
        path.TOGEOV = oGeoPos();
        path.LVIS = false;
        projectLinePath(context.frame, context.frame.RGEO, path, context.NVAR, false);
        it.FRX = path.FRX;
        it.FRY = path.FRY;
        it.TOX = path.TOX;
        it.TOY = path.TOY;
        it.LVIS = path.LVIS;
        out.FRGEOV.LAT = path.FRGEOV.LAT;
        out.FRGEOV.LON = path.FRGEOV.LON;
        out.TOGEOV.LAT = path.TOGEOV.LAT;
        out.TOGEOV.LON = path.TOGEOV.LON;
    } else {
        // The same steps as the projection of a line path on a turned map, one end at a time
        // so that repeated ends are turned once: each end keeps its distance from the centre
        // and is turned by the angle; an end that cannot be turned leaves the rest unset.
        out.FRGEOV = oGeoPos();
        // Both are cleared beforehand because they are written below only when the turn succeeds.
        out.TOGEOV = oGeoPos();
        const LineCalcScratch::TurnedEnd e1 = scratch.turn(context.frame.RGEO, angle, p1lat, p1lon);
        const LineCalcScratch::TurnedEnd e2 = scratch.turn(context.frame.RGEO, angle, p2lat, p2lon);
        if (e1.ok) {
            out.FRGEOV.LAT = e1.lat;
            out.FRGEOV.LON = e1.lon;
        }
        // Map coordinates and visibility need both ends. If only the first could be turned, its
        // position is still handed out, but the item keeps the map values of a fresh one.
        if (e1.ok && e2.ok) {
            out.TOGEOV.LAT = e2.lat;
            out.TOGEOV.LON = e2.lon;
            const MapFrame& fr = context.frame;
            // Map x grows to the east and y to the south. With positive ratios of 100, an end one
            // degree east and one degree north of RGEO lands at kMapCentre + 100 and kMapCentre -
            // 100.
            it.FRX = kMapCentre - (fr.RGEO.LON - e1.lon) * fr.MAP_HORIZONTAL_RATIO;
            it.FRY = (fr.RGEO.LAT - e1.lat) * fr.MAP_VERTICAL_RATIO + kMapCentre;
            it.TOX = kMapCentre - (fr.RGEO.LON - e2.lon) * fr.MAP_HORIZONTAL_RATIO;
            it.TOY = (fr.RGEO.LAT - e2.lat) * fr.MAP_VERTICAL_RATIO + kMapCentre;
            // The item is hidden when both turned ends are zero, when neither end had a position,
            // or when one end lies too far from the centre. An end exactly at kMaxVisibleDistNm
            // still shows.
            it.LVIS = !((out.FRGEOV.isZero() && out.TOGEOV.isZero()) || (p1lat == 0 && p1lon == 0 && p2lat == 0 && p2lon == 0)
                        || e1.dist > kMaxVisibleDistNm || e2.dist > kMaxVisibleDistNm);
        }
    }
}

// Parses a single line with a scratch of its own, so nothing is reused between calls; for many
// lines parseSectorLine with one shared scratch does less work. The fault is not passed on: a line
// that could not be read comes back with a position of zeros.
oLinePath FLINECALC(QByteArrayView S, int NTYPE, const LineCalcContext& context)
{
    LineCalcScratch scratch;
    ParsedLine parsed;
    parseSectorLine(S, SectorKind(NTYPE), context, scratch, parsed);
    LinePathArray one;
    // The parsed parts pass through an array of one, whose at() puts them together again as a
    // path.
    one.append(parsed.item, parsed.extra, &parsed.FRGEOV, &parsed.TOGEOV);
    return one.at(0);
}

QString lineFaultText(const ParsedLine& parsed)
{
    // The bytes are decoded as UTF-8 whatever the fault is; a line with too few fields has none,
    // and its message gives the number of fields needed instead.
    const QString bad = QString::fromUtf8(parsed.badText);
    switch (parsed.fault) {
    case LineFault::None:
        return {};
    case LineFault::TooFewFields:
        return QStringLiteral("too few fields (needs %1); no position").arg(parsed.fieldsNeeded);
    case LineFault::NoCoordinates:
        // An empty field and an unreadable one get different messages, so that the text does not
        // quote an empty pair of marks.
        return bad.isEmpty() ? QStringLiteral("no coordinates; no position")
                             : QStringLiteral("coordinates \"%1\" not readable; no position").arg(bad);
    case LineFault::UnknownName:
        return QStringLiteral("unknown navaid name \"%1\"; no position").arg(bad);
    case LineFault::SecondPoint:
        return QStringLiteral("second point \"%1\" not placed; no position").arg(bad);
    }
    // Reached for a value outside the listed faults. As the switch has no default label, a
    // compiler that warns about unhandled enum values can point out a new fault without a text.
    return {};
}

} // namespace kelm
