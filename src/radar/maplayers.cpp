/*
 * Builds two tables of map layers and paints the map by walking one of them. Each row joins a
 * paint function to the flags and zoom range that gate it, and the order of the rows is the paint
 * order, so later rows lie over earlier ones. The inset's table is derived from the main one by
 * copying rows and changing some limits, so a row added to the main table reaches both. Rows name
 * sector lists and colours by member pointer, which are looked up in the paint context at each
 * call; the tables can therefore be built once and serve whatever sector and colours are current.
 */
#include "radar/maplayers.h"

#include <optional>
#include <vector>

#include "radar/mappainters.h"

namespace kelm {

namespace {

using S = MapSettings;
using C = oColorScheme;
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr ZoomRange any{};
// One-sided ranges: infinity stands for the missing limit. ZoomRange::contains decides whether the
// limit itself belongs to the range.
constexpr ZoomRange above(double z) { return {z, inf}; }
constexpr ZoomRange below(double z) { return {-inf, z}; }

// Captures the two member pointers by value and applies them to the context's sector and colours
// only when the layer is painted, so a new sector load needs no new table.
std::function<void(PaintContext&)> lines(LinePathArray oSector::*list, ColorValue C::*colour, bool own = false)
{
    return [=](PaintContext& ctx) { paintLines(ctx, ctx.sector.*list, ctx.colors.*colour, own); };
}

// With mvaFilter the texts follow the same showMva choices as the MVA polylines, so an area and
// its label are shown or hidden together by airport.
std::function<void(PaintContext&)> texts(LinePathArray oSector::*list, ColorValue C::*colour, TextLayerLook look = {},
    bool mvaFilter = false)
{
    return [=](PaintContext& ctx) {
        paintPointTexts(ctx, ctx.sector.*list, ctx.colors.*colour, look, mvaFilter ? &ctx.showMva : nullptr);
    };
}

enum class Filter { None, Mva, Vfr };
std::function<void(PaintContext&)> polyline(LinePathArray oSector::*list, ColorValue C::*colour,
    std::optional<Stipple> stipple = std::nullopt, Filter filter = Filter::None)
{
    // The closure holds its own copy of the stipple, so the pointer handed to the painter below
    // stays valid for the whole call.
    return [=](PaintContext& ctx) {
        const QHash<QString, bool>* f = filter == Filter::Mva ? &ctx.showMva
            : filter == Filter::Vfr                           ? &ctx.showVfr
                                                              : nullptr;
        paintNamedPolyline(ctx, ctx.sector.*list, ctx.colors.*colour, stipple ? &*stipple : nullptr, f);
    };
}

// The fields are set by position: sizeFromDist, second, trimmed. All three are bool, so reordering
// them in TextLayerLook would still compile and silently change both constants. MVA labels differ
// from airspace labels only in taking CDESC2.
const TextLayerLook kAirspaceLabel{true, false, true};
const TextLayerLook kMvaLabel{true, true, true};

// A number is a name for a row, not its index: 36 and 38 are not used here. Rows with no flags are
// gated by zoom alone, and any further choice is up to their painter. Where a row names two flags
// both must be set, so airspace labels need LARTCC and LVORL.
std::vector<MapLayer> buildLayers()
{
    return {
        {0, "polygons", {}, any, paintPolygons},
        {1, "geography", {&S::LCOAST}, any, lines(&oSector::LGEO, &C::CL_COAST, true)},
        {2, "runways", {&S::LRUNWAY}, above(50), lines(&oSector::LRW, &C::CL_RWY)},
        {3, "taxiways", {&S::LTAXI}, above(100), lines(&oSector::LTAXI, &C::CL_TAXI)},
        {4, "taxi centre lines", {&S::LTAXIC}, above(100), lines(&oSector::LTAXIC, &C::CL_TAXIC)},
        {5, "gates", {&S::LGATE}, above(100), texts(&oSector::LGATES, &C::CL_GATES)},
        {6, "taxiway names", {&S::LTAXIL}, above(100), texts(&oSector::LTAXIL, &C::CL_TAXIL)},
        {7, "restricted areas", {&S::LRESTRIC}, any, lines(&oSector::LRESTRICT, &C::CL_RESTRICT)},
        {8, "danger areas", {&S::LDANGER}, any, lines(&oSector::LDANGER, &C::CL_DANGER)},
        {9, "prohibited areas", {&S::LPROHIB}, any, lines(&oSector::LPROHIBIT, &C::CL_PROHIBIT)},
        {10, "stop bars", {&S::LSTOP}, above(50), lines(&oSector::LSTOPLINE, &C::CL_STOP)},
        {11, "aprons", {&S::LAPPR}, above(30), lines(&oSector::LAPPRON, &C::CL_APPR)},
        {12, "piers", {&S::LPIER}, above(30), lines(&oSector::LPIER, &C::CL_PIER)},
        {13, "buildings", {&S::LBUILD}, above(30), lines(&oSector::LBUILDING, &C::CL_BLD)},
        {14, "airspace", {&S::LARTCC}, below(20), polyline(&oSector::LARTCC, &C::CL_ARTCC, Stipple{10, 10})},
        {15, "airspace labels", {&S::LARTCC, &S::LVORL}, any, texts(&oSector::LARTCCLAB, &C::CL_ARTCC, kAirspaceLabel)},
        {16, "low sectors", {&S::LARTCCL}, any, polyline(&oSector::LARTCCL, &C::CL_ARTCC_LOW, Stipple{15, 5})},
        {17, "low sector labels", {&S::LARTCCL, &S::LVORL}, any,
            texts(&oSector::LARTCCLLAB, &C::CL_ARTCC_LOW, kAirspaceLabel)},
        {18, "high sectors", {&S::LARTCCH}, below(60), polyline(&oSector::LARTCCH, &C::CL_ARTCC_HIGH, Stipple{18, 2})},
        {19, "high sector labels", {&S::LARTCCH, &S::LVORL}, below(60),
            texts(&oSector::LARTCCHLAB, &C::CL_ARTCC_HIGH, kAirspaceLabel)},
        {20, "MVA", {&S::LMRV}, below(300), polyline(&oSector::LMVA, &C::CL_MRVA, std::nullopt, Filter::Mva)},
        {21, "MVA labels", {&S::LMRV}, below(60), texts(&oSector::LMVAL, &C::CL_MRVAL, kMvaLabel, true)},
        {22, "airports", {&S::LAIRP}, any, paintAirports},
        {23, "runway centre lines", {&S::LRWCI}, any, paintRunwayCentrelines},
        {24, "VFR routes", {&S::LVFRRTE}, any, polyline(&oSector::LVFRRTE, &C::CL_VFRR, std::nullopt, Filter::Vfr)},
        {25, "low airways", {&S::LAWLOW}, below(70), polyline(&oSector::LAWLOW, &C::CL_AW_LOW)},
        {26, "high airways", {&S::LAWHIGH}, below(150), polyline(&oSector::LAWHIGH, &C::CL_AW_HIGH)},
        {27, "VORs", {&S::LVOR}, any, [](PaintContext& c) { paintNavaids(c, NavaidKind::Vor); }},
        {28, "NDBs", {&S::LNDB}, any, [](PaintContext& c) { paintNavaids(c, NavaidKind::Ndb); }},
        {29, "fixes", {&S::LFIX}, any, [](PaintContext& c) { paintNavaids(c, NavaidKind::Fix); }},
        {30, "VFR points", {&S::LVFR}, any, [](PaintContext& c) { paintNavaids(c, NavaidKind::Vfr); }},
        {31, "low airway labels", {&S::LAWLOW}, any, [](PaintContext& c) { paintAirwayLabels(c, false, nullptr); }},
        {32, "high airway labels", {&S::LAWHIGH}, any, [](PaintContext& c) { paintAirwayLabels(c, true, nullptr); }},
        {33, "range rings", {&S::LRANGER}, below(125), paintRangeRings},
        {34, "STARs", {}, any, [](PaintContext& c) { paintProcedures(c, false); }},
        {35, "SIDs", {}, any, [](PaintContext& c) { paintProcedures(c, true); }},
        {37, "centre and anchor", {}, any, paintCentreMarks},
        {39, "extended centre lines", {&S::LRUNWAYC}, any, [](PaintContext& c) { paintArrivalRunwayLines(c, false); }},
        {40, "vectoring lines", {&S::LVECT}, any, [](PaintContext& c) { paintArrivalRunwayLines(c, true); }},
    };
}

// The inset's table: the same layers with its own zoom limits, the MVA areas and their labels
// before the high sectors, the sector file's runway centre lines under LRUNWAYC, and no range
// rings.
std::vector<MapLayer> buildInsetLayers()
{
    std::vector<MapLayer> main = buildLayers();
    // Returns a copy, so changing its zoom leaves the main row alone. A number that is not found
    // gives a row with an empty paint function, which throws when called; 20 and 21 must therefore
    // stay in the main table.
    auto take = [&](int number) {
        for (MapLayer& l : main)
            if (l.number == number)
                return l;
        return MapLayer{};
    };
    std::vector<MapLayer> out;
    // Limits are changed on out.back(), the copy just pushed, so each change must follow its own
    // push_back. The order around the high sectors becomes 17, 20, 21, 18, 19, 22.
    for (const MapLayer& l : main) {
        switch (l.number) {
        case 18: // the MVA areas and their labels come first
            out.push_back(take(20));
            out.back().zoom = below(60);
            out.push_back(take(21));
            out.push_back(l);
            out.back().zoom = below(40);
            break;
        case 19: out.push_back(l); out.back().zoom = any; break;
        // 20 and 21 were already added at 18, and adding them again would paint them twice. They
        // depend on that row: without 18 in the main table the inset would lose its MVA layers
        // too.
        case 20:
        case 21:
        case 33: break;
        case 15: out.push_back(l); out.back().zoom = below(20); break;
        case 16: out.push_back(l); out.back().zoom = below(40); break;
        // Row 23 has a single flag, in the first slot, so replacing that entry swaps its whole
        // gate from LRWCI to LRUNWAYC.
        case 23: out.push_back(l); out.back().flags[0] = &S::LRUNWAYC; break;
        case 26: out.push_back(l); out.back().zoom = below(70); break;
        default: out.push_back(l);
        }
    }
    return out;
}

} // namespace

bool MapLayer::drawn(const MapSettings& s, double z) const
{
    for (bool MapSettings::*f : flags) {
        // Null entries are the unused slots of the three; a row with only null entries passes on
        // to the zoom test.
        if (f && !(s.*f))
            return false;
    }
    return zoom.contains(z);
}

std::span<const MapLayer> mapLayers()
{
    // Built on the first call and not changed afterwards, so spans and row pointers taken from it
    // stay valid until the program exits.
    static const std::vector<MapLayer> layers = buildLayers();
    return layers;
}

// Searches the main table only, so the zoom limits and flags found here are not those of the
// inset. Returns null for a number without a row, such as 36.
const MapLayer* mapLayer(int number)
{
    for (const MapLayer& l : mapLayers()) {
        if (l.number == number)
            return &l;
    }
    return nullptr;
}

std::span<const MapLayer> insetMapLayers()
{
    static const std::vector<MapLayer> layers = buildInsetLayers();
    return layers;
}

// All painters share ctx.p and nothing is saved or restored between layers, so pen and brush carry
// over from one to the next. A painter has to set the pen it needs and put back a brush it has
// set.
void paintMap(PaintContext& ctx)
{
    for (const MapLayer& layer : ctx.settings.inset ? insetMapLayers() : mapLayers()) {
        if (layer.drawn(ctx.settings, ctx.z()))
            layer.paint(ctx);
    }
}

} // namespace kelm
