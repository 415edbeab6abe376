#include "traffic/trafficrefresh.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <exception>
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
        std::sort(byLat_.begin(), byLat_.end(), [](const Entry& a, const Entry& b) { return a.lat < b.lat; });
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
        // One minute of latitude is at least 1842 m anywhere on the ellipsoid.
        const double band = hsep_ * kMetresPerNm / 1842.0 / 60.0 * 1.001 + 1e-9;
        // Along a parallel the bound shrinks with the cosine of the latitude farthest from the
        // equator in the band: beyond this longitude difference no pair can be near.
        const double cosMax = std::cos(std::min(90.0, std::fabs(lat) + band) * r);
        const double sinHalf = std::sin(hsep_ / kLowerBoundRadiusNm / 2);
        const double lonBand
            = cosMax <= sinHalf ? 360.0 : 2 * std::asin(sinHalf / cosMax) / r * 1.001 + 1e-9;
        // distanceLowerBoundNm() < hsep, tested on the haversine term before its arcsine: the
        // same test up to rounding, which the bound's 1 % margin leaves far behind (the pairs
        // are only candidates for the exact test). The cosines are taken once per traffic.
        const double hMax = hsep_ / kLowerBoundRadiusNm / 2 >= 1.5707963267948966 ? 2.0 : sinHalf * sinHalf * (1 + 1e-9);
        const double cosLat = std::cos(lat * r);
        auto it = std::lower_bound(byLat_.begin(), byLat_.end(), lat - band,
            [](const Entry& e, double v) { return e.lat < v; });
        for (; it != byLat_.end() && it->lat <= lat + band; ++it) {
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
        byLat_.push_back({ p.RGEO.LAT, p.RGEO.LON, std::cos(p.RGEO.LAT * r), level, i });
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
    std::vector<Entry> byLat_;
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
    qsizetype self, oTraffic& t)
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
                env.hooks.conflictSound();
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

void newReport(const TrafficEnv& env, const Settings& s, const QHash<QString, ControlledAirport>& airports,
    const PairIndex* index, std::vector<int>& scratch, qsizetype self, oTraffic& t)
{
    clearVectorState();
    if (s.anchor)
        anchorTime(env, t);

    // The history takes the previous position, or repeats its newest point when the aircraft
    // moved along a meridian or a parallel.
    const oHisPos prev = oHisPos::fromPath(t.NPOS);
    if (t.AHIS[0].LAT != prev.LAT && t.AHIS[0].LON != prev.LON)
        t.AHIS.push(prev);
    else
        t.AHIS.repeatNewest();

    if (env.RSECTOR) {
        const oGeoPos& centre = env.RSECTOR->LCTRPNT.FRGEO;
        t.RQDMCTR = t.NPOSQDM.keptFor(centre, t.NPOS.FRGEO) ? t.NPOSQDM.qdm : FQDM(centre, t.NPOS.FRGEO);
    }

    t.NPOS.FRGEO = t.RPOST.RGEO;
    t.NPOS.TOGEO = t.RPOST.RGEO;

    t.LVIS = true;
    if (t.RLBL.OWNBY != env.ownCall()
        && (t.RQDMCTR.DIST > s.rangeH || t.RPOS.NALT > s.ceiling || t.RPOS.NALT < s.floor))
        t.LVIS = false;
    t.LVISPSR = t.RQDMCTR.DIST < s.rangeHPsr && s.floorPsr <= t.RPOS.NALT && t.RPOS.NALT <= s.ceilingPsr;

    // The speed vector below starts at this same position: its geodesics are kept for it.
    ProjectedStart projected;
    projectTrafficPosition(env, t.NPOS, &projected);
    t.NPOSQDM = KeptQdm();
    if (projected.hasQdm)
        t.NPOSQDM = { projected.ctrLat, projected.ctrLon, projected.lat, projected.lon, true, projected.qdm };

    if (env.hooks.qdmFollow)
        env.hooks.qdmFollow(t);

    situation(airports, t);
    clearVectorState();

    pairChecks(env, s, index, scratch, self, t);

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
    t.LVSBASE = true;

    if (t.LVIS && s.vectorMinutes > 0)
        PTRAFSPDVCT(env, t, &projected);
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
        if (env.hooks.clearGates)
            env.hooks.clearGates();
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
                env.hooks.occupyGates(t.RPOS.RGEO, t.CCALL);
        }
        if (env.hooks.gatesRefreshed)
            env.hooks.gatesRefreshed();

        const auto airports = controlledAirports(env.RSECTOR);
        std::unique_ptr<PairIndex> index;
        if (scan == PairScan::Prefiltered)
            index = std::make_unique<PairIndex>(table, s.hsep);
        std::vector<int> scratch;
        for (qsizetype i = 0; i < table.size(); ++i) {
            oTraffic& t = table[i];
            // The records are large and scattered: ask for the next one's times early.
            if (i + 1 < table.size()) {
                const oTraffic& next = table[i + 1];
                __builtin_prefetch(&next.RPOS.NTM);
                __builtin_prefetch(&next.RPOST.NTM);
            }
            if (t.RPOS.NTM == t.RPOST.NTM)
                continue;
            ++result.newReports;
            try {
                newReport(env, s, airports, index.get(), scratch, i, t);
            } catch (const std::exception&) {
                // A failing hook spoils this traffic's update only; the pass goes on.
            }
        }
        if (env.hooks.repaint)
            env.hooks.repaint();
    }

    for (const QString& call : std::as_const(result.removed))
        PDELTRAF(env, call);
    return result;
}

} // namespace kelm
