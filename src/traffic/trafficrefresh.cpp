#include "traffic/trafficrefresh.h"

#include <QHash>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "traffic/trafficstates.h"
#include "geo/vectorstate.h"
#include "geo/geodesy.h"
#include "profile/preferences.h"
#include "sector/sector.h"
#include "traffic/route.h"
#include "traffic/traffictable.h"
#include "traffic/trafficupdate.h"

namespace kelm {

qint64 wholeSecondsBetween(qint64 fromMs, qint64 toMs)
{
    const qint64 d = toMs - fromMs;
    return d >= 0 ? d / 1000 : -((-d + 999) / 1000);
}

bool isSharedSquawk(const QString& code)
{
    // Compared as four UTF-16 units: this runs for every pair with the same code.
    static constexpr const char16_t* codes[] = { u"2000", u"1200", u"7000", u"1000", u"7500", u"7600", u"7700" };
    if (code.size() != 4)
        return false;
    const QChar* c = code.constData();
    for (const char16_t* s : codes)
        if (c[0].unicode() == s[0] && c[1].unicode() == s[1] && c[2].unicode() == s[2] && c[3].unicode() == s[3])
            return true;
    return false;
}

namespace {
// The meridional radius of curvature at the equator is the ellipsoid's smallest radius; a
// further 1 % covers the difference between the sphere and the ellipsoid.
constexpr double kLowerBoundRadiusNm = 6335439.0 / kMetresPerNm * 0.99;
} // namespace

double distanceLowerBoundNm(double lat1, double lon1, double lat2, double lon2)
{
    constexpr double kRadiusNm = kLowerBoundRadiusNm;
    constexpr double r = 0.017453292519943295;
    const double sdlat = std::sin((lat2 - lat1) * r / 2);
    const double sdlon = std::sin((lon2 - lon1) * r / 2);
    const double h = sdlat * sdlat + std::cos(lat1 * r) * std::cos(lat2 * r) * sdlon * sdlon;
    return 2 * kRadiusNm * std::asin(std::sqrt(std::clamp(h, 0.0, 1.0)));
}

namespace {

struct Settings {
    qint32 rangeH = 0, ceiling = 0, floor = 0;
    qint32 rangeHPsr = 0, ceilingPsr = 0, floorPsr = 0;
    qint32 conflictAlt = 0, vsep = 0, hsep = 0;
    qint32 vectorMinutes = 0;
    bool anchor = false;
};

Settings settingsOf(const TrafficEnv& env)
{
    Settings s;
    if (const oPreferences* p = env.RCPREF) {
        s.rangeH = p->NRDRRNGH;
        s.ceiling = p->NRDRRNGV;
        s.floor = p->NRDRRNGVF;
        s.rangeHPsr = p->NRDRRNGHPR;
        s.ceilingPsr = p->NRDRRNGVPR;
        s.floorPsr = p->NRDRRNGVFPR;
        s.conflictAlt = p->NCNFLALT;
        s.vsep = p->NCNFLVSEP;
        s.hsep = p->NCNFLHSEP;
        s.vectorMinutes = p->NACSPVCT;
        s.anchor = p->LANCHOR;
    }
    return s;
}

struct ControlledAirport {
    oGeoPos pos;
    qint32 transAlt = 0;
};

// Controlled airports by ICAO code; a code given twice keeps its last airport, as the
// scan in sector order would.
QHash<QString, ControlledAirport> controlledAirports(const oSector* sector)
{
    QHash<QString, ControlledAirport> out;
    if (!sector)
        return out;
    for (const oAirport& a : sector->AAIRP)
        if (a.LCTRL && !a.ICAO.isEmpty())
            out.insert(a.ICAO, { a.RGEO, a.NTRANSALT });
    return out;
}

// Candidates for the pair checks. During the pass another traffic's displayed report is either
// the one it had when the pass began or its newest (once promoted), so both are indexed and the
// exact test is made on whatever it holds when asked.
class PairIndex {
public:
    PairIndex(const TrafficTable& table, double hsepNm)
        : hsep_(hsepNm)
    {
        for (qsizetype i = 0; i < table.size(); ++i) {
            const oTraffic& t = table[i];
            // The altitude and speed of both reports go with each entry: most candidates
            // fail on them, and the record of a far-away aircraft is then never touched.
            const Level level { { t.RPOS.NALT, t.RPOST.NALT }, { t.RPOS.NSPD, t.RPOST.NSPD } };
            addPos(t.RPOS, level, int(i));
            if (!t.RPOST.RGEO.isZero() && (t.RPOST.RGEO.LAT != t.RPOS.RGEO.LAT || t.RPOST.RGEO.LON != t.RPOS.RGEO.LON))
                addPos(t.RPOST, level, int(i));
            addCode(t.RPOS.CSSR, int(i));
            if (t.RPOST.CSSR != t.RPOS.CSSR)
                addCode(t.RPOST.CSSR, int(i));
        }
        buildCells();
        std::sort(byCode_.begin(), byCode_.end());
    }

    // Whether every code could be indexed (a longer one makes sameCode() answer "ask everyone").
    bool codesComplete() const { return codesComplete_; }

    // Traffic that may lie within the separation of lat/lon and may fly within `vsep` of
    // `alt` above 40 knots (with either of its reports), each once, in table order.
    void near(double lat, double lon, qint32 alt, qint32 vsep, std::vector<int>& out) const
    {
        out.clear();
        clearVectorState();
        if (!(hsep_ > 0))
            return;
        constexpr double r = 0.017453292519943295;
        const double band = latBand();
        const double lonBand = lonBandAt(lat);
        // distanceLowerBoundNm() < hsep, tested on the haversine term before its arcsine: the
        // same test up to rounding, which the bound's 1 % margin leaves far behind (the pairs
        // are only candidates for the exact test). The cosines are taken once per traffic.
        const double sinHalf = std::sin(hsep_ / kLowerBoundRadiusNm / 2);
        const double hMax = hsep_ / kLowerBoundRadiusNm / 2 >= 1.5707963267948966 ? 2.0 : sinHalf * sinHalf * (1 + 1e-9);
        const double cosLat = std::cos(lat * r);
        auto scanCell = [&](int cell) {
            const auto first = entries_.begin() + cellStart_[std::size_t(cell)];
            const auto last = entries_.begin() + cellStart_[std::size_t(cell) + 1];
            auto it = std::lower_bound(first, last, lat - band, [](const Entry& e, double v) { return e.lat < v; });
            for (; it != last && it->lat <= lat + band; ++it) {
                if (!it->level.mayConflict(alt, vsep))
                    continue;
                double dlon = std::fabs(it->lon - lon);
                if (dlon > 180.0)
                    dlon = std::fabs(std::fmod(dlon + 180.0, 360.0) - 180.0);
                if (dlon > lonBand)
                    continue;
                const double sdlat = std::sin((it->lat - lat) * r / 2);
                const double sdlon = std::sin((it->lon - lon) * r / 2);
                const double h = sdlat * sdlat + cosLat * it->cosLat * sdlon * sdlon;
                if (h < hMax)
                    out.push_back(it->index);
            }
        };
        // The cells that meet lon +- lonBand, walked eastwards round the antimeridian; a little
        // wider, so that rounding in the cell arithmetic cannot leave a candidate out.
        const double reach = lonBand + 1e-9;
        if (cells_ == 1 || 2 * reach + cellWidth_ >= 360.0) {
            for (int c = 0; c < cells_; ++c)
                scanCell(c);
        } else {
            const int last = cellOf(lon + reach);
            for (int c = cellOf(lon - reach);; c = (c + 1) % cells_) {
                scanCell(c);
                if (c == last)
                    break;
            }
        }
        finish(out);
    }

    void sameCode(const QString& code, std::vector<int>& out) const
    {
        out.clear();
        const auto key = codeKey(code);
        if (!key)
            return;
        auto it = std::lower_bound(byCode_.begin(), byCode_.end(), std::make_pair(*key, -1));
        for (; it != byCode_.end() && it->first == *key; ++it)
            out.push_back(it->second);
        finish(out);
    }

private:
    // The altitudes and speeds of the displayed and the newest report: during the pass another
    // traffic shows one or the other.
    struct Level {
        qint32 alt[2];
        qint32 spd[2];
        bool mayConflict(qint32 a, qint32 vsep) const
        {
            for (int k = 0; k < 2; ++k)
                if (std::abs(qint64(a) - alt[k]) < vsep && spd[k] > 40)
                    return true;
            return false;
        }
    };
    struct Entry {
        double lat;
        double lon;
        double cosLat;
        Level level;
        int index;
        int cell;
    };

    static void finish(std::vector<int>& out)
    {
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

    // A code of up to 7 UTF-16 units and its length in two words: sorting and comparing these is
    // cheaper than hashing the text, and codes are at most 6 characters.
    using CodeKey = std::pair<quint64, quint64>;
    static std::optional<CodeKey> codeKey(const QString& code)
    {
        if (code.size() > 7)
            return std::nullopt;
        quint64 w[2] = { 0, quint64(code.size()) << 48 };
        for (qsizetype i = 0; i < code.size(); ++i)
            w[i / 4] |= quint64(code.at(i).unicode()) << (16 * (i % 4));
        return CodeKey { w[0], w[1] };
    }

    void addPos(const oTrafPos& p, const Level& level, int i)
    {
        constexpr double r = 0.017453292519943295;
        entries_.push_back({ p.RGEO.LAT, p.RGEO.LON, std::cos(p.RGEO.LAT * r), level, i, 0 });
    }

    // Half the height of the band of latitude that can hold a pair: one minute of latitude is at
    // least 1842 m anywhere on the ellipsoid.
    double latBand() const { return hsep_ * kMetresPerNm / 1842.0 / 60.0 * 1.001 + 1e-9; }

    // Along a parallel the bound shrinks with the cosine of the latitude farthest from the
    // equator in the band: beyond this longitude difference from a position at `lat` no pair
    // can be near. It grows with |lat|, up to 360 near the poles.
    double lonBandAt(double lat) const
    {
        constexpr double r = 0.017453292519943295;
        const double cosMax = std::cos(std::min(90.0, std::fabs(lat) + latBand()) * r);
        const double sinHalf = std::sin(hsep_ / kLowerBoundRadiusNm / 2);
        return cosMax <= sinHalf ? 360.0 : 2 * std::asin(sinHalf / cosMax) / r * 1.001 + 1e-9;
    }

    int cellOf(double lon) const
    {
        double x = std::fmod(lon + 180.0, 360.0);
        if (x < 0)
            x += 360.0;
        if (!(x >= 0)) // not a number: any cell will do, the exact tests reject it
            return 0;
        return std::min(int(x / cellWidth_), cells_ - 1);
    }

    // A query only needs the entries of the same band of latitude and a few degrees of
    // longitude around it: entries are kept in cells of longitude as wide as the longitude
    // bound at the highest latitude indexed (so a query walks at most three cells), each cell
    // sorted by latitude.
    void buildCells()
    {
        double maxAbsLat = 0;
        for (const Entry& e : entries_)
            if (std::isfinite(e.lat))
                maxAbsLat = std::max(maxAbsLat, std::fabs(e.lat));
        const double width = hsep_ > 0 ? lonBandAt(maxAbsLat) : 360.0;
        constexpr int kMaxCells = 4096;
        if (std::isfinite(width) && width < 90.0) {
            cellWidth_ = std::max(width, 360.0 / kMaxCells);
            cells_ = int(std::ceil(360.0 / cellWidth_));
        }
        // Counted into their cells first, then each cell sorted by latitude: a few dozen
        // entries a cell sort far quicker than the whole table at once.
        cellStart_.assign(std::size_t(cells_) + 1, 0);
        for (Entry& e : entries_) {
            e.cell = cellOf(e.lon);
            ++cellStart_[std::size_t(e.cell) + 1];
        }
        for (int c = 0; c < cells_; ++c)
            cellStart_[std::size_t(c) + 1] += cellStart_[std::size_t(c)];
        std::vector<Entry> byCell(entries_.size());
        std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
        for (const Entry& e : entries_)
            byCell[std::size_t(fill[std::size_t(e.cell)]++)] = e;
        entries_.swap(byCell);
        // Latitudes that are not numbers go last in their cell, where no band reaches them.
        for (int c = 0; c < cells_; ++c) {
            const auto first = entries_.begin() + cellStart_[std::size_t(c)];
            const auto last = entries_.begin() + cellStart_[std::size_t(c) + 1];
            if (last - first > 1)
                std::sort(first, last, [](const Entry& a, const Entry& b) {
                    const bool an = std::isnan(a.lat), bn = std::isnan(b.lat);
                    return an != bn ? bn : a.lat < b.lat;
                });
        }
    }
    void addCode(const QString& code, int i)
    {
        if (isSharedSquawk(code))
            return;
        if (const auto key = codeKey(code))
            byCode_.push_back({ *key, i });
        else
            codesComplete_ = false;
    }

    double hsep_;
    std::vector<Entry> entries_; // by cell, then by latitude
    std::vector<int> cellStart_; // cell c holds entries cellStart_[c] .. cellStart_[c + 1]
    double cellWidth_ = 360.0;   // degrees of longitude
    int cells_ = 1;
    std::vector<std::pair<CodeKey, int>> byCode_;
    bool codesComplete_ = true;
};

void anchorTime(const TrafficEnv& env, oTraffic& t)
{
    if (t.RLBL.OWNBY != env.ownCall()) {
        t.RLBL.CANTXT.clear();
        return;
    }
    if (!env.RSECTOR || t.RPOS.NSPD <= 0)
        return; // no time without a speed: the text stays as it was
    const double d = FQDM(t.RPOS.RGEO, env.RSECTOR->LANCHOR.FRGEO).DIST;
    const double minutes = d / t.RPOS.NSPD * 60.0;
    if (!std::isfinite(minutes))
        return;
    const double m = std::floor(minutes);
    const double s = std::min((minutes - m) * 60.0, 59.0);
    t.RLBL.CANTXT = (QString::number(qint64(m)) + QLatin1Char(':')
        + QStringLiteral("%1").arg(qint64(std::lround(s)), 2, 10, QLatin1Char('0'))).left(6);
}

void situation(const QHash<QString, ControlledAirport>& airports, oTraffic& t)
{
    int s = kSituationOther;
    qint32 tl = 0;
    double dd = 0;
    if (!t.RFP.CDEP.isEmpty()) {
        const auto dep = airports.constFind(t.RFP.CDEP);
        if (dep != airports.cend()) {
            s = kSituationDeparture;
            tl = dep->transAlt;
            clearVectorState();
            dd = FQDM(dep->pos, t.RPOS.RGEO).DIST;
        }
    }
    if (!t.RFP.CARR.isEmpty()) {
        const auto arr = airports.constFind(t.RFP.CARR);
        if (arr != airports.cend()) {
            if (s != kSituationDeparture) {
                s = kSituationArrival;
            } else {
                clearVectorState();
                const double da = FQDM(arr->pos, t.RPOS.RGEO).DIST;
                if (da / 5 < dd)
                    s = kSituationArrival;
            }
            tl = arr->transAlt;
        }
    }
    t.NPSIT = s;
    t.RFP.NTRANSALT = tl;
}

// Hooks that reach windows, sounds or other owners' records are not run per aircraft inside the
// pass: they are collected, in the order the pass meets them, and run once the whole table is
// up to date.
struct AfterPass {
    std::vector<std::pair<oGeoPos, QString>> gates; // occupants, as the pass found them
    bool gatesCounted = false;                       // the gates are counted again
    std::vector<qsizetype> qdmFollowed;              // rows whose QDM lines follow them
    int conflictSounds = 0;
};

template <class F>
void runHook(F&& f)
{
    try {
        f();
    } catch (const std::exception&) {
        // A failing hook spoils its own effect only; the others still run.
    }
}

void runAfterPass(const TrafficEnv& env, TrafficTable& table, const AfterPass& after)
{
    const TrafficHooks& h = env.hooks;
    if (after.gatesCounted) {
        if (h.clearGates)
            runHook([&] { h.clearGates(); });
        if (h.occupyGates)
            for (const auto& gate : after.gates)
                runHook([&] { h.occupyGates(gate.first, gate.second); });
        if (h.gatesRefreshed)
            runHook([&] { h.gatesRefreshed(); });
    }
    if (h.qdmFollow)
        for (qsizetype i : after.qdmFollowed)
            runHook([&] { h.qdmFollow(table[i]); });
    if (h.conflictSound)
        for (int k = 0; k < after.conflictSounds; ++k)
            runHook([&] { h.conflictSound(); });
}

bool conflicts(const Settings& s, const oTraffic& t, const oTraffic& g)
{
    if (!(std::abs(qint64(t.RPOS.NALT) - g.RPOS.NALT) < s.vsep && t.RPOS.NALT > s.conflictAlt
            && t.RPOS.NSPD > 40 && g.RPOS.NSPD > 40))
        return false;
    clearVectorState(); // string compares before may have left it set
    const double d = FQDM(t.RPOS.RGEO, g.RPOS.RGEO).DIST;
    return d < s.hsep && d > 0.1;
}

void pairChecks(const TrafficEnv& env, const Settings& s, const PairIndex* index, std::vector<int>& scratch,
    qsizetype self, oTraffic& t, AfterPass& after)
{
    TrafficTable& table = *env.ATRAF;
    const QString own = env.ownCall();
    t.LALRT = false;
    t.LDUPE = false;

    auto dupeWith = [&](const oTraffic& g) {
        if (t.LVIS && g.LVIS && t.RPOS.CSSR == g.RPOS.CSSR && !isSharedSquawk(t.RPOS.CSSR))
            t.LDUPE = true;
    };
    auto conflictWith = [&](const oTraffic& g) {
        if (conflicts(s, t, g)) {
            t.LALRT = true;
            if (!g.LALRT && g.RLBL.OWNBY == own && env.hooks.conflictSound)
                ++after.conflictSounds;
        }
    };

    if (!index) {
        for (qsizetype j = 0; j < table.size(); ++j) {
            const oTraffic& g = table[j];
            if (j == self || g.CCALL == t.CCALL)
                continue;
            dupeWith(g);
            conflictWith(g);
        }
        return;
    }
    if (t.LVIS && !isSharedSquawk(t.RPOS.CSSR)) {
        if (index->codesComplete()) {
            index->sameCode(t.RPOS.CSSR, scratch);
            for (int j : scratch)
                if (j != self)
                    dupeWith(table[j]);
        } else {
            for (qsizetype j = 0; j < table.size(); ++j)
                if (j != self)
                    dupeWith(table[j]);
        }
    }
    // Conditions of this traffic alone come first: most pairs end there without any search.
    if (t.RPOS.NALT > s.conflictAlt && t.RPOS.NSPD > 40 && s.vsep > 0) {
        index->near(t.RPOS.RGEO.LAT, t.RPOS.RGEO.LON, t.RPOS.NALT, s.vsep, scratch);
        for (int j : scratch)
            if (j != self)
                conflictWith(table[j]);
    }
}

// Whether the history takes the previous position at a new report; otherwise it repeats its
// newest point (the aircraft moved along a meridian or a parallel).
bool historyTakesPrevious(const oTraffic& t, const oHisPos& prev)
{
    return t.AHIS[0].LAT != prev.LAT && t.AHIS[0].LON != prev.LON;
}

// Whether a traffic this far from the centre is shown (LVIS): within the radar range, or
// controlled here.
bool shownAt(const Settings& s, const oTraffic& t, const QString& own, double distFromCentre)
{
    return t.RLBL.OWNBY == own || !(distFromCentre > s.rangeH || t.RPOS.NALT > s.ceiling || t.RPOS.NALT < s.floor);
}

// The geodesics of one new report, worked out before the report is taken (on several threads
// when there are), from the record as it stands then. Each is used only where its inputs turn
// out to be exactly those the update asks for.
struct ReportAhead {
    KeptQdm fromCentre;            // RQDMCTR, when NPOSQDM does not hold it
    ProjectedStart position;       // the new position's projection
    SpeedVectorGeodesics vector;   // when the traffic will show a speed vector
};

// What the refresh pass reads the same for every traffic, taken once.
struct PassFrame {
    MapFrame frame;
    double nvar = 0;
    const oGeoPos* centrePoint = nullptr; // the station's centre point; null without a sector
    QString own;
};

// Reads `t` and the pass's constants only, and writes `out`: it may run on any thread while the
// table stands still.
void workAhead(const Settings& s, const PassFrame& pf, const oTraffic& t, ReportAhead& out)
{
    clearVectorState();
    // The history and the distance from the centre as newReport() will have them.
    const oHisPos prev = oHisPos::fromPath(t.NPOS);
    const oHisPos h0 = historyTakesPrevious(t, prev) ? prev : t.AHIS[0];
    const oHisPos& h1 = t.AHIS[0];
    oQDM fromCentre;
    if (pf.centrePoint) {
        if (t.NPOSQDM.keptFor(*pf.centrePoint, t.NPOS.FRGEO)) {
            fromCentre = t.NPOSQDM.qdm;
        } else {
            fromCentre = FQDM(*pf.centrePoint, t.NPOS.FRGEO);
            out.fromCentre = { pf.centrePoint->LAT, pf.centrePoint->LON, t.NPOS.FRGEO.LAT, t.NPOS.FRGEO.LON, true, fromCentre };
        }
    }
    out.position = pointGeodesics(pf.frame, pf.nvar, t.RPOST.RGEO);
    if (shownAt(s, t, pf.own, fromCentre.DIST) && s.vectorMinutes > 0)
        out.vector = speedVectorGeodesics(pf.frame, pf.nvar, s.vectorMinutes, h0, h1, t.RPOST);
}

// Asks for the parts of a record that workAhead() reads.
void prefetchForAhead(const oTraffic& t)
{
    auto line = [](const void* p) { __builtin_prefetch(p, 0, 3); };
    line(&t.NPOS.FRX);
    line(&t.NPOS.FRGEO.LAT);
    line(&t.NPOS.LVIS);
    line(&t.RPOS.NALT);
    line(&t.RPOST.RGEO.LAT);
    line(&t.RPOST.NTRC);
    line(&t.AHIS[0]);
    line(&t.NPOSQDM);
    line(&t.RLBL.OWNBY);
}

// The geodesics of the new reports, worked out by the pool's threads while the calling thread
// takes the reports in table order. Whoever comes to a report first claims it: the calling
// thread uses a helper's result once it is finished, and works a report out itself when no
// helper has claimed it yet, so it never waits for a helper that has not started. While a
// helper finishes the report the caller has come to, the caller works out a later one instead of
// waiting; when none is left it spins briefly (the helper is usually microseconds from done) and
// then sleeps until the helper says the report is done, so a helper descheduled by a busy machine
// costs no core. Nothing else writes to the records a helper reads: the calling thread changes
// only the report it takes.
class AheadWork {
public:
    AheadWork(QThreadPool& pool, const Settings& s, const PassFrame& pf, const TrafficTable& table,
        const std::vector<qsizetype>& items)
        : s_(s), pf_(pf), table_(table), items_(items), slots_(items.size())
    {
        const int helpers = std::max(1, pool.maxThreadCount());
        for (int h = 0; h < helpers; ++h) {
            // What this thread wrote so far (the members, the task's captures) reaches the helper
            // through the pool's queue; the lock makes that hand-over one that a race detector
            // sees too (the pool's own locks are not visible to it).
            { const std::lock_guard lock(handOver()); }
            pool.start([gate = gate_, this] {
                { const std::lock_guard lock(handOver()); }
                {
                    const std::lock_guard lock(gate->m);
                    if (gate->closed)
                        return; // started after the pass: `this` is gone
                    ++gate->running;
                }
                help();
                const std::lock_guard lock(gate->m);
                if (--gate->running == 0)
                    gate->idle.notify_all();
            });
        }
    }
    ~AheadWork()
    {
        std::unique_lock lock(gate_->m);
        gate_->closed = true;
        gate_->idle.wait(lock, [&] { return gate_->running == 0; });
    }
    AheadWork(const AheadWork&) = delete;
    AheadWork& operator=(const AheadWork&) = delete;

    // Report k's geodesics, or null when the caller is to work them out itself. Called for
    // k = 0, 1, 2 ... in turn.
    const ReportAhead* take(std::size_t k)
    {
        Slot& slot = slots_[k];
        quint8 st = Free;
        if (slot.state.compare_exchange_strong(st, Caller, std::memory_order_acquire))
            return nullptr;
        constexpr int kSpins = 2000; // about as long as one report's geodesics take
        int spins = 0;
        for (;;) {
            st = slot.state.load(std::memory_order_acquire);
            if (st == Done)
                break;
            if (workOne())
                continue;
            // Nothing left to take on: the helper has the report.
            if (++spins < kSpins) {
#if defined(__x86_64__) || defined(__i386__)
                __builtin_ia32_pause();
#endif
                continue;
            }
            slot.state.wait(st, std::memory_order_acquire);
        }
        return &slot.result;
    }

private:
    enum : quint8 { Free, Helper, Caller, Done };
    static std::mutex& handOver()
    {
        static std::mutex m;
        return m;
    }
    struct Gate {
        std::mutex m;
        std::condition_variable idle;
        bool closed = false;
        int running = 0;
    };
    // Each report's state beside its result, so that threads working on neighbouring reports
    // do not share a cache line.
    struct Slot {
        std::atomic<quint8> state { Free };
        ReportAhead result;
    };

    // Works out the next report nobody has claimed; false when none is left.
    bool workOne()
    {
        const std::size_t k = next_.fetch_add(1, std::memory_order_relaxed);
        if (k >= items_.size())
            return false;
        quint8 st = Free;
        if (!slots_[k].state.compare_exchange_strong(st, Helper, std::memory_order_relaxed))
            return true; // the caller is past it
        if (k + 2 < items_.size())
            prefetchForAhead(table_[items_[k + 2]]);
        workAhead(s_, pf_, table_[items_[k]], slots_[k].result);
        slots_[k].state.store(Done, std::memory_order_release);
        slots_[k].state.notify_one(); // cheap unless the caller sleeps on it
        return true;
    }
    void help()
    {
        while (workOne()) {
        }
    }

    const Settings& s_;
    const PassFrame& pf_;
    const TrafficTable& table_;
    const std::vector<qsizetype>& items_;
    std::vector<Slot> slots_;
    std::atomic<std::size_t> next_ { 0 };
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

// Asks for the parts of a record that newReport() reads and writes: the record is large and its
// parts scattered, so without this every part is a separate wait on memory.
void prefetchForUpdate(const oTraffic& t)
{
    auto line = [](const void* p) { __builtin_prefetch(p, 1, 3); };
    line(&t.LVIS);
    for (const oLinePath* path : { &t.NPOS, &t.NSPV }) {
        line(&path->FRX);
        line(&path->FRGEO.LAT);
        line(&path->TOGEO.LAT);
        line(&path->FRGEOV.LAT);
        line(&path->TOGEOV.LAT);
        line(&path->LVIS);
    }
    for (const auto* p : { &t.RPOS, &t.RPOST }) {
        line(&p->SQKID);
        line(&p->RGEO.LAT);
        line(&p->CSSR);
        line(&p->LONGR);
    }
    line(&t.AHIS[0]);
    line(&t.AHIS[1]);
    line(&t.AHIS[TrafHistory::kSize - 1]);
    line(&t.RFP.CDEP);
    line(&t.RFP.CARR);
    line(&t.RFP.NTRANSALT);
    line(&t.NPSIT);
    line(&t.RQDMCTR);
    line(&t.NPOSQDM);
    line(&t.RLBL.OWNBY);
}

void newReport(const TrafficEnv& env, const Settings& s, const QHash<QString, ControlledAirport>& airports,
    const PairIndex* index, std::vector<int>& scratch, qsizetype self, oTraffic& t, const ReportAhead* ahead,
    AfterPass& after)
{
    clearVectorState();
    if (s.anchor)
        anchorTime(env, t);

    const oHisPos prev = oHisPos::fromPath(t.NPOS);
    if (historyTakesPrevious(t, prev))
        t.AHIS.push(prev);
    else
        t.AHIS.repeatNewest();

    if (env.RSECTOR) {
        const oGeoPos& centre = env.RSECTOR->LCTRPNT.FRGEO;
        if (t.NPOSQDM.keptFor(centre, t.NPOS.FRGEO))
            t.RQDMCTR = t.NPOSQDM.qdm;
        else if (ahead && ahead->fromCentre.keptFor(centre, t.NPOS.FRGEO))
            t.RQDMCTR = ahead->fromCentre.qdm;
        else
            t.RQDMCTR = FQDM(centre, t.NPOS.FRGEO);
    }

    t.NPOS.FRGEO = t.RPOST.RGEO;
    t.NPOS.TOGEO = t.RPOST.RGEO;

    t.LVIS = shownAt(s, t, env.ownCall(), t.RQDMCTR.DIST);
    t.LVISPSR = t.RQDMCTR.DIST < s.rangeHPsr && s.floorPsr <= t.RPOS.NALT && t.RPOS.NALT <= s.ceilingPsr;

    // The speed vector below starts at this same position: its geodesics are kept for it.
    ProjectedStart projected;
    projectTrafficPosition(env, t.NPOS, &projected, ahead ? &ahead->position : nullptr);
    t.NPOSQDM = KeptQdm();
    if (projected.hasQdm)
        t.NPOSQDM = { projected.ctrLat, projected.ctrLon, projected.lat, projected.lon, true, projected.qdm };

    if (env.hooks.qdmFollow)
        after.qdmFollowed.push_back(self);

    situation(airports, t);
    clearVectorState();

    pairChecks(env, s, index, scratch, self, t, after);

    // Two reports in the same millisecond give no rate, nor does an interval that starts at a
    // traffic's first report (see LVSBASE): the previous rate stays.
    const qint64 dt = t.RPOST.NTM - t.RPOS.NTM;
    qint32 vs = t.RPOS.NVS;
    if (dt != 0 && t.LVSBASE) {
        const double v = double(qint64(t.RPOST.NALT) - t.RPOS.NALT) / double(dt) * 60000.0;
        vs = qint32(std::clamp(std::round(v), -1e9, 1e9));
    }
    t.RPOS = t.RPOST;
    t.RPOS.NVS = vs;
    // A new traffic's first pass has no interval at all: its next report is still no base.
    if (dt != 0)
        t.LVSBASE = true;
    t.LREFRESHED = true;

    if (t.LVIS && s.vectorMinutes > 0)
        PTRAFSPDVCT(env, t, &projected, ahead ? &ahead->vector : nullptr);
}

} // namespace

RefreshResult PTRAFREFR(const TrafficEnv& env, PairScan scan)
{
    RefreshResult result;
    if (!env.ATRAF)
        return result;
    clearVectorState();
    TrafficTable& table = *env.ATRAF;
    const qint64 now = env.nowMs();
    const Settings s = settingsOf(env);

    if (env.hooks.agedAtc)
        result.removed += env.hooks.agedAtc(now);

    if (!table.isEmpty()) {
        AfterPass after;
        after.gatesCounted = true;
        for (qsizetype i = 0; i < table.size(); ++i) {
            oTraffic& t = table[i];
            if (wholeSecondsBetween(t.RPOS.NTM, now) > kTrafficAgeoutSeconds)
                result.removed << t.CCALL;
            if (!t.RPOS.LONGR && t.LRTPTH)
                PSETRTM(env, t);
            if (t.NHALO > 0 && t.RPOS.LONGR)
                t.NHALO = 0;
            if (!t.RLBL.CSSR.isEmpty() && QStringView(t.RLBL.CSSR).trimmed() == QStringView(t.RPOS.CSSR).trimmed())
                t.RLBL.CSSR.clear();
            if (t.RPOS.LONGR && env.hooks.occupyGates)
                after.gates.emplace_back(t.RPOS.RGEO, t.CCALL);
        }

        std::vector<qsizetype> fresh;
        for (qsizetype i = 0; i < table.size(); ++i)
            if (table[i].RPOS.NTM != table[i].RPOST.NTM || !table[i].LREFRESHED)
                fresh.push_back(i);
        // The geodesics of the new reports, the bulk of the pass, are worked out on the other
        // cores meanwhile (see AheadWork), starting while this thread builds the indexes; the
        // rest runs in table order on this thread, as do the hooks.
        PassFrame pf;
        std::optional<AheadWork> ahead;
        constexpr std::size_t kMinForThreads = 64;
        if (env.pool && fresh.size() >= kMinForThreads) {
            pf.frame = env.frame();
            pf.nvar = env.NVAR();
            pf.centrePoint = env.RSECTOR ? &env.RSECTOR->LCTRPNT.FRGEO : nullptr;
            pf.own = env.ownCall();
            ahead.emplace(*env.pool, s, pf, table, fresh);
        }
        const auto airports = controlledAirports(env.RSECTOR);
        std::unique_ptr<PairIndex> index;
        if (scan == PairScan::Prefiltered)
            index = std::make_unique<PairIndex>(table, s.hsep);
        std::vector<int> scratch;
        constexpr std::size_t kAheadRecords = 2;
        for (std::size_t k = 0; k < std::min(fresh.size(), kAheadRecords); ++k)
            prefetchForUpdate(table[fresh[k]]);
        for (std::size_t k = 0; k < fresh.size(); ++k) {
            if (k + kAheadRecords < fresh.size())
                prefetchForUpdate(table[fresh[k + kAheadRecords]]);
            const qsizetype i = fresh[k];
            ++result.newReports;
            const ReportAhead* worked = ahead ? ahead->take(k) : nullptr;
            try {
                newReport(env, s, airports, index.get(), scratch, i, table[i], worked, after);
            } catch (const std::exception&) {
                // A failure spoils this traffic's update only; the pass goes on.
            }
        }
        ahead.reset();
        runAfterPass(env, table, after);
        if (env.hooks.repaint)
            env.hooks.repaint();
    }

    for (const QString& call : std::as_const(result.removed))
        PDELTRAF(env, call);
    return result;
}

} // namespace kelm
