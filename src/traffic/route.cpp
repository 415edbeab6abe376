/*
 * Takes in a flight plan, builds the aircraft's route path from it and estimates the time over
 * each point. PANTCPFLPL stores the plan and calls PSETROUTE, which collects candidates from
 * departure, SID, route words, STAR and destination, expands airways, drops repeated names and
 * orders the rest into ARTPATH. PSETRTM works on that path and fills in the times. PSETROUTE
 * leaves the times empty, so PSETRTM has to run after it.
 */
#include "traffic/route.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geo/geodesy.h"
#include "traffic/flightplanmsg.h"
#include "traffic/routenames.h"
#include "traffic/traffictable.h"

namespace kelm {

oTraffic* PANTCPFLPL(const TrafficEnv& env, const QString& text)
{
    const oFlightPlanMsg msg = parseFlightPlan(text);
    // Called before the lookup, so it also hears of plans for call signs that are not in the
    // table.
    if (env.hooks.infoRequestPlan)
        env.hooks.infoRequestPlan(msg.callsign, msg.plan.CDEP.left(5), msg.plan.CARR.left(5));
    oTraffic* t = env.ATRAF ? env.ATRAF->find(msg.callsign) : nullptr;
    if (!t)
        return nullptr;
    storeFlightPlan(msg, t->RFP);

    bool named = false;
    // Reads the remarks just stored, so storeFlightPlan has to come first. An operator named there
    // goes before the airline looked up by the first three characters of the call sign.
    const QString fromRemarks = operatorFromRemarks(t->RFP.CREM, &named);
    if (named)
        t->CCOMPANY = fromRemarks;
    else
        t->CCOMPANY = env.hooks.airlineName
            ? env.hooks.airlineName(t->CCALL.trimmed().toUpper().left(3)).left(kCompanyMax)
            : QString();
    // storeFlightPlan does not touch CSELLCALL, so remarks without "SEL/" leave an earlier code in
    // place.
    if (t->RFP.CREM.contains(QLatin1String("SEL/")))
        t->RFP.CSELLCALL = selcalFromRemarks(t->RFP.CREM);

    PSETROUTE(env, *t);
    if (env.hooks.flightPlanTaken)
        env.hooks.flightPlanTaken(*t);
    return t;
}

namespace {

// One possible entry of the route, in route order. While LHW is set, AREC holds just the airway's
// name and no position.
struct Candidate {
    oLinePath AREC;
    bool LHW = false;   // an airway name still to be expanded
    bool LSIST = false; // a point of a SID or STAR
    int NORDER = 0;     // group
};

struct RoutePoint {
    oLinePath line;
    int group = 0;
};

bool hasName(const std::vector<RoutePoint>& points, const QString& name)
{
    // Points without a name (given by coordinates) are never the same point.
    if (name.isEmpty())
        return false;
    for (const RoutePoint& p : points)
        if (p.line.CDESC == name)
            return true;
    return false;
}

bool isAirwayWord(const QString& word)
{
    // "UL607" passes; "N0450F350" is too long. Asked only about words that name no known point; a
    // word that then matches no airway adds nothing to the path.
    return !word.isEmpty() && word.back().isDigit() && word.size() < 6 && word != QLatin1String("DCT");
}

void addLines(const QList<oLinePath>& lines, std::vector<Candidate>& out, int& k)
{
    // Each line gets a group of its own, so the later sorting by distance cannot move these points
    // out of route order.
    for (const oLinePath& l : lines)
        out.push_back({ l, false, false, k++ });
}

void addProcedure(const oStarSid& proc, std::vector<Candidate>& out, int k)
{
    // Procedure points carry their name in the second description.
    for (qsizetype i = 0; i < proc.ARTE.size(); ++i) {
        // All points of a procedure share group k and are therefore put in order by distance.
        Candidate c { proc.ARTE.at(i), false, true, k };
        if (c.AREC.CDESC.isEmpty())
            c.AREC.CDESC = c.AREC.CDESC2;
        out.push_back(std::move(c));
    }
}

std::vector<oLinePath> airwayPoints(const RouteNames& names, const QString& airway)
{
    // The low airway counts only when the high one gave no points. Starts without a navaid or fix
    // at exactly that position are left out.
    std::vector<oLinePath> out;
    for (const auto& list : { names.highAirway(airway), names.lowAirway(airway) }) {
        oLinePath nav;
        for (const oGeoPos& start : list)
            if (names.navaidAt(start, nav))
                out.push_back(nav);
        if (!out.empty())
            break;
    }
    return out;
}

qsizetype lastNamed(const std::vector<oLinePath>& points, const QString& name)
{
    for (qsizetype i = qsizetype(points.size()); i-- > 0;)
        if (points[std::size_t(i)].CDESC == name)
            return i;
    return -1;
}

} // namespace

void PSETROUTE(const TrafficEnv& env, const QString& call)
{
    if (oTraffic* t = env.ATRAF ? env.ATRAF->find(call) : nullptr)
        PSETROUTE(env, *t);
}

void PSETROUTE(const TrafficEnv& env, oTraffic& t)
{
    // Cleared before anything can return, so a path from an older plan does not survive when there
    // is no navigation data.
    t.ARTPATH.clear();
    const RouteNames* names = env.routeNames();
    if (!names)
        return;
    // A slash would glue a point to what follows it: "ABC/N0450" has to give the word "ABC".
    const QString route = QString(t.RFP.CROUTE).replace(QLatin1Char('/'), QLatin1Char(' '));
    const QString w = t.RLBL.CWP.section(QLatin1Char(' '), 0, 0).trimmed().toUpper();

    std::vector<Candidate> rcr;
    int k = 0;
    addLines(names->airports(t.RFP.CDEP), rcr, k);
    if (!w.isEmpty())
        for (const oStarSid* sid : names->sids(w))
            addProcedure(*sid, rcr, k++);
    for (const QString& word : route.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString u = word.toUpper();
        // The first kind that knows the word wins: VOR, NDB, fix, then VFR point. All its hits
        // become candidates, but of equal names only the first reaches the path.
        QList<oLinePath> found = names->vors(u);
        if (found.isEmpty())
            found = names->ndbs(u);
        if (found.isEmpty())
            found = names->fixes(u);
        if (found.isEmpty())
            found = names->vfrPoints(u);
        if (!found.isEmpty()) {
            addLines(found, rcr, k);
        } else if (isAirwayWord(u)) {
            Candidate c;
            c.AREC.CDESC = u;
            c.LHW = true;
            c.NORDER = k++;
            rcr.push_back(std::move(c));
        }
    }
    if (!w.isEmpty())
        for (const oStarSid* star : names->stars(w))
            addProcedure(*star, rcr, k++);
    addLines(names->airports(t.RFP.CARR), rcr, k);

    std::vector<RoutePoint> arte;
    for (std::size_t i = 0; i < rcr.size(); ++i) {
        const Candidate& c = rcr[i];
        if (!c.LHW) {
            if (!hasName(arte, c.AREC.CDESC))
                arte.push_back({ c.AREC, c.NORDER });
            continue;
        }
        const auto points = airwayPoints(*names, c.AREC.CDESC);
        if (points.empty())
            continue;
        // An airway is flown between its two neighbours in the candidate list, and both must lie
        // on it, or it adds nothing. For "ABC UL607 DEF" with ABC at index 2 and DEF at 5, points
        // 2 to 5 are taken; ABC is skipped as already present, and DEF enters here, so its own
        // entry is skipped later.
        const QString prev = i > 0 ? rcr[i - 1].AREC.CDESC : QString();
        const QString next = i + 1 < rcr.size() ? rcr[i + 1].AREC.CDESC : QString();
        const qsizetype a = lastNamed(points, prev);
        const qsizetype b = lastNamed(points, next);
        if (a < 0 || b < 0)
            continue;
        // min and max let the airway be flown against its stored direction; the distance sort
        // below then sets the order.
        for (qsizetype j = std::min(a, b); j <= std::max(a, b); ++j) {
            const oLinePath& p = points[std::size_t(j)];
            if (!hasName(arte, p.CDESC))
                arte.push_back({ p, c.NORDER });
        }
    }
    // front() and begin() + 1 below need at least one point.
    if (arte.empty())
        return;

    // Within each group the points go by distance from the first point (which stays first); a
    // stable sort gives what repeated exchanges of neighbours give.
    std::vector<double> dist(arte.size(), 0.0);
    for (std::size_t i = 1; i < arte.size(); ++i)
        dist[i] = FQDM(arte.front().line.FRGEO, arte[i].line.FRGEO).DIST;
    std::vector<std::size_t> order(arte.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin() + 1, order.end(), [&](std::size_t x, std::size_t y) { return dist[x] < dist[y]; });

    // Walking the distance order once per group keeps the groups in sequence: a procedure with
    // points at 12, 5 and 8 from the start comes out as 5, 8, 12.
    for (int g = 0; g < kRouteGroups; ++g)
        for (std::size_t i : order)
            if (arte[i].group == g) {
                oLinePath l = arte[i].line;
                l.CTM.clear();
                t.ARTPATH.append(std::move(l));
            }
}

void PSETRTM(const TrafficEnv& env, const QString& call)
{
    if (oTraffic* t = env.ATRAF ? env.ATRAF->find(call) : nullptr)
        PSETRTM(env, *t);
}

void PSETRTM(const TrafficEnv& env, oTraffic& t)
{
    if (t.ARTPATH.isEmpty())
        return;
    // Old times go first, so the returns below cannot leave outdated ones behind.
    for (oLinePath& p : t.ARTPATH)
        p.CTM.clear();
    const qsizetype count = t.ARTPATH.size();
    qsizetype n = 0;
    double best = 0;
    double b = 0;
    // Finds the nearest point and the bearing to it.
    for (qsizetype i = 0; i < count; ++i) {
        const oQDM q = FQDM(t.RPOS.RGEO, t.ARTPATH.at(i).FRGEO);
        if (i == 0 || q.DIST < best) {
            best = q.DIST;
            n = i;
            b = q.BEAR;
        }
    }
    // A waypoint named in the label goes before the nearest point if it is on the path.
    if (!t.RLBL.CWP.isEmpty())
        for (qsizetype i = 0; i < count; ++i)
            if (t.ARTPATH.at(i).CDESC == t.RLBL.CWP)
                n = i;
    double c = t.RPOS.NTRC - b;
    // Minus infinity would keep the loop below from ending.
    if (!std::isfinite(c))
        c = 0;
    while (c < 0)
        c += 360;
    // More than 90 degrees off the track means the point lies behind, so the next one is taken:
    // track 90 and bearing 300 give -210, then 150. The last point has no successor and stays.
    if (c > 90 && c < 270 && n + 1 < count)
        ++n;

    // Without a ground speed no time can be given.
    if (t.RPOS.NSPD <= 0)
        return;
    QDateTime T = QDateTime::fromMSecsSinceEpoch(env.nowMs(), Qt::UTC);
    // T runs on from leg to leg, the first leg starting at the aircraft itself. Points before n
    // keep an empty time.
    for (qsizetype i = n; i < count; ++i) {
        const oGeoPos& from = i == n ? t.RPOS.RGEO : t.ARTPATH.at(i - 1).FRGEO;
        const double d = FQDM(from, t.ARTPATH.at(i).FRGEO).DIST;
        const double minutes = d / t.RPOS.NSPD * 60.0;
        // Stops before an absurd leg time is turned into whole seconds; points already done keep
        // their times.
        if (!std::isfinite(minutes) || minutes > 1e6)
            return;
        const double m = std::floor(minutes);
        // The fraction is rounded to hundredths of a minute and then to seconds: 50 miles at 400
        // knots is 7.5 minutes, so 7 minutes and 50 * 0.6 = 30 seconds.
        const double s = std::round(std::round((minutes - m) * 100.0) * 0.6);
        T = T.addSecs(qint64(m) * 60 + qint64(s));
        t.ARTPATH[i].CTM = T.toString(QStringLiteral("HH:mm"));
    }
}

} // namespace kelm
