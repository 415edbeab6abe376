/*
 * Turns the stored text lines of a sector into parsed arrays and builds the airports, polygons and
 * procedures from them. parseAll cuts the lists of a group into ranges of lines, fills presized
 * arrays by line index and then joins what each range found, in order. PRDSECTOREXE calls it group
 * by group: the navaids come first, because the later groups look up names among them. After a
 * group it may hand the half-built sector to the stage callback. Element i of a parsed array
 * belongs to line i of its text list, and the airport and polygon steps depend on that.
 */
#include "sector/sectorparser.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include "sector/colortext.h"
#include "sector/linecalc.h"
#include "sector/navaidnames.h"
#include "sector/sectortext.h"

namespace kelm {

using namespace sectortext;

namespace {
// Lines per task: big enough to keep the pool's overhead small, small enough to share a
// list of a few ten thousand lines between both cores.
constexpr qsizetype kChunkLines = 8192;

// One scratch object per thread: chunks that run at once never share it, and chunks that follow
// each other on a thread reuse it.
LineCalcScratch& threadScratch()
{
    thread_local LineCalcScratch scratch;
    return scratch;
}
} // namespace

// Owns nothing: the text list and the array must outlive the parseAll call. Element i of `out` is
// filled from line i of `lines`.
struct SectorParser::Job {
    const TextList* lines;
    SectorKind kind;
    LinePathArray* out;
};

SectorParser::SectorParser(const SectorParseSettings& settings, const Options& options)
    : settings_(settings)
    , options_(options)
{
}

// An empty list makes no chunk, but its array is still sized, to 0. On cancellation it returns
// false before the join, so the arrays may be partly filled and the extras and issues of the
// chunks are not handed on.
bool SectorParser::parseAll(QList<Job>& jobs, const oSector& sector, const NavaidNames* names)
{
    // A half-open range of lines of one job. With 8192 lines per chunk, a list of 20000 gives 0 to
    // 8192, 8192 to 16384 and 16384 to 20000. Extras, issues and faults stay in the chunk, so that
    // running chunks need no lock for them.
    struct Chunk {
        qsizetype job;
        qsizetype begin;
        qsizetype end;
        QList<SectorItemExtra> extras;
        QList<SectorIssue> issues;
        qint64 faults = 0;
    };
    const LineCalcContext context = lineCalcContext(sector, settings_.NRDRROT, names);
    // It is the sum that counts: a variation of 5 with a rotation of -5 is not turned.
    const bool turned = context.NVAR + context.frame.NRDRROT != 0;
    const bool collect = options_.report && options_.report->collectIssues;

    // Every array is sized once and filled in place, range by range: no second copy of a
    // big list is ever held.
    QList<Chunk> chunks;
    for (qsizetype j = 0; j < jobs.size(); ++j) {
        const qsizetype n = jobs[j].lines->size();
        // Must happen before any chunk runs: the workers write elements by index, and a resize
        // meanwhile would pull the array from under them.
        jobs[j].out->resizeForFill(n, turned, context.frame);
        for (qsizetype b = 0; b < n; b += kChunkLines)
            chunks.append({j, b, std::min(n, b + kChunkLines), {}, {}, 0});
    }
    auto parseChunk = [&](Chunk& c) {
        // Cancelling is looked at once per chunk, so a chunk already started is still parsed to
        // its end.
        if (cancelled())
            return;
        const Job& job = jobs[c.job];
        LineCalcScratch& scratch = threadScratch();
        ParsedLine parsed;
        for (qsizetype i = c.begin; i < c.end; ++i) {
            const QByteArrayView line = job.lines->at(i);
            if (job.kind == SectorKind::PolygonVertex) {
                // Polygon lines: headers (4 or more fields) and single fields are no vertices.
                const qsizetype fields = Fields(line).count();
                // The empty element keeps the numbering: buildPolygons fetches a vertex by its
                // line index and would pick the wrong one if lines were left out here.
                if (fields < 2 || fields > 3) {
                    job.out->setItem(i, SectorItem(), oGeoPos(), oGeoPos());
                    continue;
                }
            }
            parseSectorLine(line, job.kind, context, scratch, parsed);
            // A line with a fault still gets its element below. The fault is counted even when no
            // issues are collected; only the message text is saved then.
            if (parsed.fault != LineFault::None) {
                ++c.faults;
                if (collect)
                    c.issues.append({job.lines->origin(i), lineFaultText(parsed)});
            }
            // The index counts within this chunk, and -1 means no extra. It gets its meaning for
            // the whole array when adoptExtras receives the range together with the chunk's
            // extras.
            if (parsed.extra.isEmpty()) {
                parsed.item.extra = -1;
            } else {
                parsed.item.extra = qint32(c.extras.size());
                c.extras.append(parsed.extra);
            }
            job.out->setItem(i, std::move(parsed.item), parsed.FRGEOV, parsed.TOGEOV);
        }
        // fetch_add returns the count before the addition, so the chunk's own lines are added
        // again: 8192 before and a chunk of 3616 report 11808. The count runs on over all parseAll
        // calls of a load, and with several threads a smaller number may be reported after a
        // larger one.
        const qint64 done = parsed_.fetch_add(c.end - c.begin, std::memory_order_relaxed) + (c.end - c.begin);
        if (options_.progress)
            options_.progress(done);
    };

    // blockingMap returns when all chunks are done, so the lambda may hold references to locals. A
    // single chunk is not worth a trip through the pool.
    if (options_.pool && chunks.size() > 1)
        QtConcurrent::blockingMap(options_.pool, chunks, parseChunk);
    else
        std::for_each(chunks.begin(), chunks.end(), parseChunk);
    if (cancelled())
        return false;

    // Joined on one thread in chunk order, that is by job and then by line, so the order of the
    // issues does not depend on which chunk finished first.
    for (Chunk& c : chunks) {
        jobs[c.job].out->adoptExtras(c.begin, c.end, std::move(c.extras));
        if (options_.report) {
            options_.report->noPositionCount += c.faults;
            options_.report->issues.append(c.issues);
        }
    }
    return true;
}

bool SectorParser::PRDSECTOREXE(oSector& s)
{
    s.clearParsed();
    parsed_ = 0;

    // The centre point of the radar, its default and the anchor.
    {
        // No names yet, since no navaid has been parsed. The centre is a line whose two ends are
        // the same point.
        const LineCalcContext context = lineCalcContext(s, settings_.NRDRROT, nullptr);
        s.LCTRPNT.FRGEO = s.RGEO;
        s.LCTRPNT.TOGEO = s.RGEO;
        s.LCTRPNT.LVIS = true;
        projectLinePath(context.frame, s.RGEO, s.LCTRPNT, s.NVAR, false);
        // Copied after the projection, so that both copies carry the projected position as well.
        s.LCTRPNTDFLT = s.LCTRPNT;
        s.LANCHOR = s.LCTRPNT;
    }

    // Navaids first, each list resolving names against the ones before it, so that names
    // used as coordinates resolve the same way on a first load and on a re-parse.
    NavaidNames names;
    const std::pair<const TextList*, LinePathArray*> navaids[] = {
        {&s.DVOR, &s.LVOR}, {&s.DNDB, &s.LNDB}, {&s.DFIX, &s.LFIX}, {&s.DVFR, &s.LVFR}};
    const SectorKind navaidKinds[] = {SectorKind::Navaid, SectorKind::Navaid, SectorKind::Fix, SectorKind::VfrPoint};
    for (int k = 0; k < 4; ++k) {
        // One list per call, because its names must be added before the next list is parsed. DVOR
        // is parsed without any names, DNDB sees those of DVOR, and so on.
        QList<Job> jobs{{navaids[k].first, navaidKinds[k], navaids[k].second}};
        if (!parseAll(jobs, s, names.isEmpty() ? nullptr : &names))
            return false;
        if (k < 3)
            names.addNavaids(*navaids[k].second);
        else
            names.addVfrPoints(*navaids[k].second);
    }
    const NavaidNames* lookup = names.isEmpty() ? nullptr : &names;

    // Geography and the airports with their runways.
    {
        QList<Job> jobs{{&s.DGEO, SectorKind::Line, &s.LGEO},           {&s.DRW, SectorKind::Line, &s.LRW},
                        {&s.DRWC, SectorKind::Runway, &s.LRWC},           {&s.DTAXI, SectorKind::Line, &s.LTAXI},
                        {&s.DTAXIC, SectorKind::Line, &s.LTAXIC},       {&s.DTAXIL, SectorKind::TaxiwayLabel, &s.LTAXIL},
                        {&s.DDANGER, SectorKind::Line, &s.LDANGER},     {&s.DPROHIBIT, SectorKind::Line, &s.LPROHIBIT},
                        {&s.DRESTRICT, SectorKind::Line, &s.LRESTRICT}, {&s.DPIER, SectorKind::Line, &s.LPIER},
                        {&s.DBUILDING, SectorKind::Line, &s.LBUILDING}, {&s.DAPPRON, SectorKind::Line, &s.LAPPRON},
                        {&s.DSTOPLINE, SectorKind::Line, &s.LSTOPLINE}, {&s.DAIRP, SectorKind::Airport, &s.LAIRP}};
        if (!parseAll(jobs, s, lookup))
            return false;
    }
    // LAIRP[i] and DAIRP.at(i) are the same line: the parsed element gives the position, the raw
    // fields give the two flags.
    for (qsizetype i = 0; i < s.LAIRP.size(); ++i) {
        const SectorItem& p = s.LAIRP[i];
        oAirport a;
        a.ICAO = p.CDESC.left(4);
        a.CNAME = s.LAIRP.CDESC2(i);
        a.NTRANSALT = p.NTYPE;
        a.RGEO = p.FRGEO();
        a.X = p.FRX;
        a.Y = p.FRY;
        const Fields raw(s.DAIRP.at(i));
        if (raw.fromEnd(3) == "1")
            a.LVFR = a.LVFRC = true;
        if (raw.fromEnd(2) == "1")
            a.LMRV = a.LMRVC = true;
        // The controller's saved choices for this airport.
        const oAPCtrl c = FCHECKCTRAP(settings_.CIN, a.ICAO);
        // LVFRC and LMRVC take the saved choice whatever the line said, while LVFR and LMRV keep
        // the value from the file.
        a.LCTRL = c.LCTR;
        a.LAUTRW = c.LRWACT;
        a.LVFRC = c.LVFR;
        a.LMRVC = c.LMRVA;
        s.AAIRP.append(a);
    }
    PSORTAIRP(s.AAIRP);
    PAIRPRW(s, settings_.runwayLines());
    // parseAll has returned and the next group has not begun, so nothing writes to the sector
    // while the callback reads it.
    if (options_.stage)
        options_.stage(Stage::Airports, s);

    // Airspace.
    {
        QList<Job> jobs{{&s.DARTCC, SectorKind::Airspace, &s.LARTCC},   {&s.DARTCCLAB, SectorKind::Airspace, &s.LARTCCLAB},
                        {&s.DARTCCL, SectorKind::Airspace, &s.LARTCCL}, {&s.DARTCCLLAB, SectorKind::Airspace, &s.LARTCCLLAB},
                        {&s.DARTCCH, SectorKind::Airspace, &s.LARTCCH}, {&s.DARTCCHLAB, SectorKind::Airspace, &s.LARTCCHLAB}};
        if (!parseAll(jobs, s, lookup))
            return false;
    }
    if (options_.stage)
        options_.stage(Stage::Airspace, s);

    // Gates and airways.
    {
        QList<Job> jobs{{&s.DGATES, SectorKind::Gate, &s.LGATES},
                        {&s.DAWLOW, SectorKind::Airway, &s.LAWLOW},
                        {&s.DAWLOWL, SectorKind::Airway, &s.LAWLOWL},
                        {&s.DAWHIGH, SectorKind::Airway, &s.LAWHIGH},
                        {&s.DAWHIGHL, SectorKind::Airway, &s.LAWHIGHL}};
        if (!parseAll(jobs, s, lookup))
            return false;
    }
    if (options_.stage)
        options_.stage(Stage::Airways, s);

    // VFR routes, minimum vectoring altitudes, polygons and procedures.
    LinePathArray polygonLines;
    {
        QList<Job> jobs{{&s.DVFRRTE, SectorKind::VfrRoute, &s.LVFRRTE}, {&s.DMVA, SectorKind::Mva, &s.LMVA}, {&s.DMVAL, SectorKind::Mva, &s.LMVAL},
                        {&s.DFILLC, SectorKind::PolygonVertex, &polygonLines}, {&s.DSTAR, SectorKind::Procedure, &s.LSTAR}, {&s.DSID, SectorKind::Procedure, &s.LSID}};
        if (!parseAll(jobs, s, lookup))
            return false;
    }
    // Polygons and procedures are built from lists of their own: both at once where there is
    // a pool. Their findings are reported in this order, as on one thread.
    SectorReport polygonIssues, procedureIssues;
    // Both need the setting of the real report, or their messages would not follow the caller's
    // choice.
    if (options_.report)
        polygonIssues.collectIssues = procedureIssues.collectIssues = options_.report->collectIssues;
    auto polygons = [&] { buildPolygons(s, polygonLines, polygonIssues); };
    auto procedures = [&] {
        buildProcedures(s.LSTAR, s.DSTAR, s.ASTAR, procedureIssues);
        buildProcedures(s.LSID, s.DSID, s.ASID, procedureIssues);
        PSORTSIDSTAR(s.ASID, s.ASTAR);
    };
    if (options_.pool) {
        // The polygons fill LFILLC, the procedures ASTAR and ASID, so the two do not meet. The
        // wait must come before the reports are read and before the locals held by reference go
        // out of scope.
        QFuture<void> other = QtConcurrent::run(options_.pool, polygons);
        procedures();
        other.waitForFinished();
    } else {
        polygons();
        procedures();
    }
    if (options_.report) {
        for (const SectorReport* r : {&polygonIssues, &procedureIssues}) {
            options_.report->droppedCount += r->droppedCount;
            options_.report->issues += r->issues;
        }
    }
    // The headers and points have been passed on to the entries of ASTAR and ASID, so the flat
    // arrays are no longer needed.
    s.LSTAR.clear();
    s.LSID.clear();
    if (cancelled())
        return false;
    if (options_.stage)
        options_.stage(Stage::Done, s);
    return true;
}

// The field count decides: the five fields A, red, 2, blue, 1 start an open polygon A of line
// width 2, and a line of two or three fields is a vertex of the latest polygon. These limits must
// match the ones in parseAll, which parses just such lines as vertices. A width that is no integer
// becomes 1.
void SectorParser::buildPolygons(oSector& s, const LinePathArray& vertices, SectorReport& report)
{
    // A header line starts a polygon, the vertex lines after it fill it.
    for (qsizetype i = 0; i < s.DFILLC.size(); ++i) {
        const Fields f(s.DFILLC.at(i));
        if (f.count() >= 4) {
            oPolyG p;
            p.CNM = toText(f[0], 1000);
            p.CCLR = FTRCLR(QString::fromUtf8(trimmed(f[1])));
            p.CCLRLN = FTRCLR(QString::fromUtf8(trimmed(f[3])));
            p.NLNWDT = toInteger(f[2]).value_or(1);
            p.LOPEN = f.count() >= 5 && f[4] == "1";
            p.LFILE = f.fromEnd(2) == "FF";
            p.LVIS = true;
            s.LFILLC.append(p);
        } else if (f.count() >= 2) {
            if (s.LFILLC.isEmpty()) {
                report.dropped(s.DFILLC.origin(i), QStringLiteral("polygon vertex before any polygon header"));
                continue;
            }
            s.LFILLC.last().LFILLC.appendFrom(vertices, i);
        } else {
            report.dropped(s.DFILLC.origin(i), QStringLiteral("polygon line with one field"));
        }
    }
}

// A parsed line with a description starts an entry, one without adds a point to the latest. The
// descriptions A, empty, empty, B, empty give A with two points and B with one. The header's own
// data go to CPOS, not to ARTE. `out` should be empty at the start, or leading points would join
// an older entry instead of being reported.
void SectorParser::buildProcedures(const LinePathArray& parsed, const TextList& lines, QList<oStarSid>& out,
                                   SectorReport& report)
{
    for (qsizetype i = 0; i < parsed.size(); ++i) {
        if (!parsed[i].CDESC.isEmpty()) {
            oStarSid p;
            p.CPOS = parsed.at(i);
            p.CICAO = p.CPOS.RWICAO;
            p.CRW = p.CPOS.CSIDSTARRW;
            p.CNM = p.CPOS.CDESC.left(20);
            out.append(p);
        } else if (!out.isEmpty()) {
            out.last().ARTE.appendFrom(parsed, i);
        } else {
            report.dropped(lines.origin(i), QStringLiteral("procedure point before any procedure header"));
        }
    }
}

} // namespace kelm
