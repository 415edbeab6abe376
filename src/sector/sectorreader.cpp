/*
 * Reads a sector file and sorts its lines, still as text, into one list per kind, noting the names
 * of include files on the way. readMain first finds the section headers, then cuts the file into
 * pieces that each lie in one section, and sorts every piece through handleLine. With a pool, each
 * piece goes to a child reader with a sector of its own, and adopt joins the children in file
 * order. Colour definitions are the state that depends on order: they are read while the pieces
 * are being cut, and each piece carries the colours known at its place.
 */
#include "sector/sectorreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include "sector/bytelines.h"
#include "sector/sectortext.h"

namespace kelm {

using namespace sectortext;

namespace {
// Lines a piece sorts between two looks at the cancel flag and two progress calls.
constexpr qint64 kTickLines = 1 << 16;

QString quoted(QByteArrayView s)
{
    return QLatin1Char('"') + toText(s, 60) + QLatin1Char('"');
}

// The text lists and include-name lists of a sector, for joining the lists of parallel readers.
constexpr TextList oSector::*kTextLists[] = {
    &oSector::DGEO, &oSector::DRW, &oSector::DRWC, &oSector::DTAXI, &oSector::DTAXIL, &oSector::DTAXIC,
    &oSector::DDANGER, &oSector::DPROHIBIT, &oSector::DRESTRICT, &oSector::DPIER, &oSector::DBUILDING,
    &oSector::DAPPRON, &oSector::DSTOPLINE, &oSector::DVFR, &oSector::DVFRRTE, &oSector::DMVA, &oSector::DMVAL,
    &oSector::DVOR, &oSector::DNDB, &oSector::DFIX, &oSector::DAIRP, &oSector::DARTCC, &oSector::DARTCCLAB,
    &oSector::DARTCCL, &oSector::DARTCCH, &oSector::DARTCCLLAB, &oSector::DARTCCHLAB, &oSector::DAWLOW,
    &oSector::DAWHIGH, &oSector::DAWLOWL, &oSector::DAWHIGHL, &oSector::DSID, &oSector::DSTAR, &oSector::DFILLC,
    &oSector::DGATES,
};
// A list left out of this table or the one above would be lost when a child reader is joined, yet
// kept when the file is sorted on one thread.
constexpr QStringList oSector::*kIncludeLists[] = {
    &oSector::CFLATC, &oSector::CFLRW, &oSector::CFLGEO, &oSector::CFLAP, &oSector::CFLFIX, &oSector::CFLNDB,
    &oSector::CFLVOR, &oSector::CFLAWL, &oSector::CFLAWH, &oSector::CFLARTCC, &oSector::CFLARTCCL,
    &oSector::CFLARTCCH, &oSector::CFLFILL,
};

// Runs f on every element, on the pool when there is one and more than one element.
template <class Items, class F>
void forEach(QThreadPool* pool, Items& items, F f)
{
    // Returns when every element is done, so f may hold references to the caller's locals. On the
    // pool f runs for several elements at once and may write only to what belongs to its own
    // element.
    if (pool && items.size() > 1)
        QtConcurrent::blockingMap(pool, items, f);
    else
        std::for_each(items.begin(), items.end(), f);
}
} // namespace

// The includes are loaded only after the main file has been sorted completely, when all their
// names and all colours are known. On false the sector may already hold part of the file.
bool FLDSECTOR(const QString& path, oSector& sector, QList<oATCFreq>& atcfreq, SectorReport& report,
               const SectorReadOptions& options)
{
    SectorFileReader reader(sector, atcfreq, report, options);
    sector.CFILE = path;
    if (!reader.readMain(path))
        return false;
    return reader.PLDSECINCL();
}

// The reader keeps references to the sector, the frequency list and the report, so these must
// outlive it. Include names are resolved below the folder Include of the sector directory, or of
// the current one when none is set. The line counter is a shared pointer so that child readers can
// count into the same number.
SectorFileReader::SectorFileReader(oSector& sector, QList<oATCFreq>& atcfreq, SectorReport& report,
                                   const SectorReadOptions& options)
    : sector_(sector)
    , atcfreq_(atcfreq)
    , report_(report)
    , options_(options)
    , resolver_(QDir(options.sectorDir.isEmpty() ? QStringLiteral(".") : options.sectorDir)
                    .absoluteFilePath(QStringLiteral("Include")), options.files)
    , linesRead_(std::make_shared<std::atomic<qint64>>(0))
{
}

// The child's reader refers to the sector, frequency list and report inside the same Child, which
// therefore lives on the heap and keeps its address. Colours are copied and the line counter is
// shared. This reader is only read here, which lets several tasks make their children at once.
// source_ is not passed on: the caller sets it.
std::unique_ptr<SectorFileReader::Child> SectorFileReader::makeChild() const
{
    auto child = std::make_unique<Child>();
    child->report.collectIssues = report_.collectIssues;
    child->reader = std::make_unique<SectorFileReader>(child->sector, child->atc, child->report, options_);
    child->reader->linesRead_ = linesRead_;
    child->reader->colours_ = colours_;
    child->reader->includeDir_ = includeDir_;
    return child;
}

// Must be called from one thread and in file order, since everything is appended. The text lists
// are moved, so the child is used up afterwards. Single values such as RGEO and NVAR are not taken
// over: readMain has this reader itself read them.
void SectorFileReader::adopt(Child& child)
{
    oSector& from = child.sector;
    for (TextList oSector::*list : kTextLists)
        (sector_.*list).append(std::move(from.*list));
    for (QStringList oSector::*list : kIncludeLists) {
        if ((from.*list).isEmpty())
            continue;
        (sector_.*list) += from.*list;
        // Origins are kept under the address of the name list, so they are looked up by the
        // child's address and added under this reader's. Names and origins grow together, which
        // keeps entry k of one belonging to entry k of the other.
        includeOrigins_[&(sector_.*list)] += child.reader->includeOrigins_.value(&(from.*list));
    }
    sector_.ADEFCLR += from.ADEFCLR;
    atcfreq_ += child.atc;
    const SectorReport& r = child.report;
    report_.issues += r.issues;
    report_.droppedCount += r.droppedCount;
    report_.noPositionCount += r.noPositionCount;
    report_.warningCount += r.warningCount;
}

void SectorFileReader::progress(qint64 lines, const QString& stage)
{
    if (options_.progress)
        options_.progress(lines, stage);
}

// The whole trimmed line must match, in any case: "[geo]" is Section::Geo, but "[GEO] x" is
// Section::Unknown. The AIRSPACE names are other spellings of the ARTCC sections.
SectorFileReader::Section SectorFileReader::sectionOf(QByteArrayView header)
{
    struct Name {
        const char* text;
        Section section;
    };
    static constexpr Name names[] = {
        {"[INFO]", Section::Info},
        {"[DEFINE]", Section::Define},
        {"[ATC]", Section::Atc},
        {"[GEO]", Section::Geo},
        {"[RUNWAY]", Section::Runway},
        {"[VOR]", Section::Vor},
        {"[NDB]", Section::Ndb},
        {"[VFRFIX]", Section::VfrFix},
        {"[FIXES]", Section::Fixes},
        {"[TAXIWAY]", Section::Taxiway},
        {"[AIRPORT]", Section::Airport},
        {"[ARTCC]", Section::Artcc},
        {"[AIRSPACE]", Section::Artcc},
        {"[ARTCC LOW]", Section::ArtccLow},
        {"[AIRSPACE LOW]", Section::ArtccLow},
        {"[ARTCC HIGH]", Section::ArtccHigh},
        {"[AIRSPACE HIGH]", Section::ArtccHigh},
        {"[LOW AIRWAY]", Section::LowAirway},
        {"[HIGH AIRWAY]", Section::HighAirway},
        {"[VFRROUTE]", Section::VfrRoute},
        {"[SID]", Section::Sid},
        {"[STAR]", Section::Star},
        {"[GATES]", Section::Gates},
        {"[FILLCOLOR]", Section::FillColor},
        {"[MVA]", Section::Mva},
    };
    for (const Name& n : names) {
        if (equalsNoCase(header, QByteArrayView(n.text)))
            return n.section;
    }
    return Section::Unknown;
}

// With options_.files set, the contents come from that map alone and the disk is not touched; the
// path must match a key exactly. `view` points into `bytes`, so `bytes` has to stay alive as long
// as the view is used. A file of exactly kMaxSectorFileBytes is still accepted from the map.
bool SectorFileReader::readFile(const QString& path, FileBytes& bytes, QByteArrayView& view, QString& error) const
{
    if (options_.files) {
        const auto f = options_.files->constFind(path);
        if (f == options_.files->constEnd()) {
            error = QStringLiteral("no such file");
            return false;
        }
        if (f->size() > kMaxSectorFileBytes) {
            error = QStringLiteral("larger than %1 MB").arg(kMaxSectorFileBytes >> 20);
            return false;
        }
        bytes = FileBytes::of(*f);
        view = bytes.view();
        return true;
    }
    if (!readWholeFile(path, kMaxSectorFileBytes, bytes, error))
        return false;
    view = bytes.view();
    return true;
}

// The section of a line depends on the last header before it, which may lie in an earlier stretch.
// That is why the headers are searched in parallel first, then walked in order on this thread, and
// only then the lines are sorted. Returns false when the file cannot be read or the load was
// cancelled.
bool SectorFileReader::readMain(const QString& path)
{
    FileBytes bytes;
    QByteArrayView view;
    QString error;
    // The isFile test matters only for the disk; when it fails, readFile is not called and the
    // message carries the path without a reason.
    if ((!options_.files && !QFileInfo(path).isFile()) || !readFile(path, bytes, view, error)) {
        report_.fail(QStringLiteral("cannot open the sector file %1%2")
                         .arg(QDir::toNativeSeparators(path), error.isEmpty() ? QString() : QStringLiteral(": ") + error));
        return false;
    }
    const std::int32_t fileIndex = report_.addFile(path);
    const QString stage = QStringLiteral("Loading Sector File..");
    progress(0, stage);

    // Every stretch is searched for section headers in parallel; the sections are then known
    // line by line, and each stretch of one section is sorted by a reader of its own.
    QList<LineStretch> stretches = cutIntoStretches(view, options_.stretchBytes);
    // line.begin is the start of the header line and line.end the position behind it, where the
    // first line of its section starts.
    struct Header {
        LineStretch line; // the header line; `next` is where the line after it starts
        Section section;
    };
    QList<QList<Header>> headers(stretches.size());
    {
        // The tasks run over indexes, so that each knows its stretch and writes only to
        // stretches[i] and headers[i]. Both lists have their final size before the tasks start.
        QList<qsizetype> order(stretches.size());
        for (qsizetype i = 0; i < order.size(); ++i)
            order[i] = i;
        forEach(options_.pool, order, [&](qsizetype& i) {
            LineStretch& st = stretches[i];
            // How many lines come before this stretch is not known yet, so each stretch counts
            // from 1; the loop after the search corrects that.
            ByteLines lines(st.begin, st.end, 1);
            QByteArrayView line;
            qint64 count = 0;
            while (lines.next(line)) {
                // Short lines and comments count too, or the line numbers in messages would not
                // match the file.
                ++count;
                // The rules of the line loop below: short lines and comments are nothing.
                if (line.size() <= 2)
                    continue;
                const QByteArrayView t = trimmed(line);
                if (!startsWith(t, "["))
                    continue;
                headers[i].append({{line.data(), lines.position(), count}, sectionOf(t)});
            }
            st.lines = count;
        });
    }
    qint64 total = 0;
    for (qsizetype i = 0; i < stretches.size(); ++i) {
        stretches[i].firstLine = total + 1;
        for (Header& h : headers[i])
            h.line.firstLine += total; // the header's own line number
        total += stretches[i].lines;
    }

    // Lines of one section within one stretch, with the colours defined before them. The
    // unique_ptr makes a piece movable but not copyable, hence the std::vector below.
    struct Piece {
        LineStretch lines;
        Section section;
        QHash<QByteArray, QByteArray> colours;
        QList<SectorIssue> warnings; // found before the piece's lines: the section header
        std::unique_ptr<Child> child;
    };
    std::vector<Piece> pieces;
    QList<SectorIssue> warnings;
    Section section = Section::None;
    // The open run of the current section. Its end stays null, as it is known only when closeRun
    // is called with it.
    LineStretch run{view.data(), nullptr, 1};
    qsizetype stretch = 0; // the stretch that holds run.begin
    // Cuts the run of one section ending at `end` into pieces at the stretch boundaries.
    auto closeRun = [&](const char* end) {
        // A run from byte 0 to 250 over stretches of 100 bytes gives the pieces 0 to 100, 100 to
        // 200 and 200 to 250. `stretch` only moves forward, because the runs are closed in file
        // order. An empty run, and so an empty file, skips the loop and never touches `stretches`.
        while (run.begin < end) {
            while (stretch + 1 < stretches.size() && stretches[stretch + 1].begin <= run.begin)
                ++stretch;
            const char* stop = std::min(end, stretches[stretch].end);
            if (section == Section::Define) {
                // Colour definitions are read here, in order: the pieces after them see them.
                ByteLines lines(run.begin, stop, run.firstLine);
                QByteArrayView line;
                while (lines.next(line)) {
                    if (line.size() > 2 && !startsWith(trimmed(line), "//"))
                        handleLine(section, line, LineOrigin{fileIndex, std::int32_t(lines.lineNumber())});
                }
                // The lines were counted while reading, so the next number follows from the
                // reader; in the other branch nothing has been read yet and it comes from the
                // stretch.
                run.firstLine = lines.lineNumber() + 1;
            } else {
                // colours_ is copied as it stands here: a piece before a second "[DEFINE]" must
                // not see the colours that follow it. The waiting warnings go with the piece, so
                // that they are reported just before its lines.
                Piece piece{{run.begin, stop, run.firstLine}, section, colours_, std::move(warnings), nullptr};
                warnings.clear();
                pieces.push_back(std::move(piece));
                // Ending at a header, the caller starts the next run; else the next stretch does.
                if (stop == stretches[stretch].end && stretch + 1 < stretches.size())
                    run.firstLine = stretches[stretch + 1].firstLine;
            }
            run.begin = stop;
        }
    };
    // Everything before this address has been used up by "[INFO]". The parallel search knows
    // nothing of that block and may have taken one of its lines for a header.
    const char* skipUntil = view.data();
    const char* fileEnd = view.data() + view.size();
    for (const QList<Header>& inStretch : std::as_const(headers)) {
        for (const Header& h : inStretch) {
            if (h.line.begin < skipUntil)
                continue; // a line of "[INFO]"
            // Must come before `section` changes, since closeRun gives the pieces the section that
            // is ending.
            closeRun(h.line.begin);
            const LineOrigin origin{fileIndex, std::int32_t(h.line.firstLine)};
            section = h.section;
            if (section == Section::Unknown) {
                const QByteArrayView t = trimmed(QByteArrayView(h.line.begin, h.line.end - h.line.begin));
                // Not reported at once: the earlier pieces are not sorted yet, and the warning
                // would come before their messages.
                warnings.append({origin, QStringLiteral("unknown section %1: its lines are ignored").arg(toText(t, 60))});
            }
            run = {h.line.end, nullptr, h.line.firstLine + 1};
            if (section != Section::Info)
                continue;
            // "[INFO]": its first line that is not short or a comment, and the five after it,
            // taken as they come.
            ByteLines lines(run.begin, fileEnd, run.firstLine);
            QByteArrayView line;
            while (lines.next(line)) {
                if (line.size() <= 2)
                    continue;
                const QByteArrayView t = trimmed(line);
                if (startsWith(t, "//"))
                    continue;
                // A header before any data means that the block is empty, and readInfo is not
                // called.
                if (startsWith(t, "["))
                    break; // a header: the loop over the headers takes it
                // The first line is already read, the other five are taken even if they are short
                // or look like comments or headers. If the file ends early, the entries not
                // reached stay empty and readInfo falls back to its defaults.
                QByteArrayView info[6] = {line};
                for (int k = 1; k < 6 && lines.next(info[k]); ++k) {
                }
                readInfo(info);
                // Lines between the block and the next header belong to no section from here on,
                // so sortPiece reports them as dropped.
                section = Section::None;
                skipUntil = lines.position();
                run = {skipUntil, nullptr, lines.lineNumber() + 1};
                break;
            }
            // Still Info means that no data line was found. If the reading stopped at a header,
            // run.begin now lies behind that header, and the closeRun call for it makes no piece.
            if (section == Section::Info) {
                // Nothing but short lines and comments up to the next header or the end.
                run.begin = std::min(fileEnd, std::max(run.begin, lines.position()));
                run.firstLine = lines.lineNumber() + 1;
            }
        }
    }
    // The last section has no header after it to close its run.
    closeRun(fileEnd);
    // Sorts the lines of a piece into the lists of `r`; false when the load was cancelled.
    auto sortPiece = [&](SectorFileReader& r, const Piece& p) {
        ByteLines lines(p.lines.begin, p.lines.end, p.lines.firstLine);
        QByteArrayView line;
        qint64 sinceTick = 0;
        while (lines.next(line)) {
            // The counter is shared with the child readers, so the number reported covers all
            // pieces. fetch_add returns the old value, hence the second kTickLines.
            if (++sinceTick == kTickLines) {
                sinceTick = 0;
                if (cancelled())
                    return false;
                r.progress(linesRead_->fetch_add(kTickLines) + kTickLines, stage);
            }
            // General rules: short lines and comments are nothing (headers end the piece).
            if (line.size() <= 2)
                continue;
            const QByteArrayView t = trimmed(line);
            if (startsWith(t, "//") || startsWith(t, "["))
                continue;
            const LineOrigin origin{fileIndex, std::int32_t(lines.lineNumber())};
            if (p.section == Section::None)
                r.report_.dropped(origin, QStringLiteral("line outside any section"));
            else if (p.section != Section::Unknown && p.section != Section::Info)
                r.handleLine(p.section, line, origin);
        }
        // The rest below a full tick is counted without a progress call.
        linesRead_->fetch_add(sinceTick);
        return true;
    };
    // The pieces are worked off in file order, so the lists come out as they would from the join
    // below.
    if (!options_.pool || pieces.size() <= 1) {
        // In order by this reader: a reader of its own per piece, with a whole empty sector to
        // fill and join, only pays when the pieces are sorted in parallel.
        const QHash<QByteArray, QByteArray> colours = colours_;
        const FileBytes source = source_;
        // The lines are views into `bytes` and are stored together with source_, so it has to be
        // this file's buffer while the pieces are sorted.
        source_ = bytes;
        for (const Piece& p : pieces) {
            for (const SectorIssue& w : std::as_const(p.warnings))
                report_.warn(w.origin, w.reason);
            // By now colours_ holds every definition of the file. Each piece gets back the state
            // at its own place, so that a colour defined further down stays undefined for it, just
            // as with a pool.
            colours_ = p.colours;
            if (!sortPiece(*this, p))
                break;
        }
        // Reached after a cancelled piece too, as the loop is left by break and not by return. The
        // full set of colours is back in place for what is read next.
        colours_ = colours;
        source_ = source;
        if (cancelled())
            return false;
    } else {
        // Each task writes only to its own piece and child; the colours of the piece replace those
        // makeChild copied from this reader.
        forEach(options_.pool, pieces, [&](Piece& p) {
            if (cancelled())
                return;
            p.child = makeChild();
            SectorFileReader& r = *p.child->reader;
            r.colours_ = p.colours;
            r.source_ = bytes;
            sortPiece(r, p);
        });
        // Must stand before the join: a task that saw the cancel has left its child null, and
        // adopt would dereference it.
        if (cancelled())
            return false;
        // In file order, whichever piece was finished first, so lists and messages do not depend
        // on the threads.
        for (Piece& p : pieces) {
            for (const SectorIssue& w : std::as_const(p.warnings))
                report_.warn(w.origin, w.reason);
            adopt(*p.child);
        }
    }
    // Warnings after which no further piece was cut, such as an unknown section at the very end of
    // the file.
    for (const SectorIssue& w : std::as_const(warnings))
        report_.warn(w.origin, w.reason);
    // `total` comes from the header search and counts every line of the file, headers and short
    // lines included.
    report_.linesRead += total;
    progress(report_.linesRead, stage);
    return !cancelled();
}

// The centre is taken as decimal degrees only if both values are numbers and neither is 0;
// otherwise both lines go to FSTRTOGEO as text. The map ratios become 50 and 65 when they cannot
// be read.
void SectorFileReader::readInfo(const QByteArrayView (&lines)[6])
{
    const QByteArrayView lat = trimmed(lines[0]);
    const QByteArrayView lon = trimmed(lines[1]);
    const auto dlat = toDecimal(lat);
    const auto dlon = toDecimal(lon);
    if (dlat && dlon && *dlat != 0 && *dlon != 0) {
        sector_.RGEO = FGEOTOSTR(*dlat, *dlon);
    } else {
        const oGeoPos p = FSTRTOGEO(QString::fromLatin1(lat), QString::fromLatin1(lon));
        sector_.RGEO = FGEOTOSTR(p.LAT, p.LON);
    }
    sector_.MAP_VERTICAL_RATIO = toDecimal(trimmed(lines[2])).value_or(50.0);
    sector_.MAP_HORIZONTAL_RATIO = toDecimal(trimmed(lines[3])).value_or(65.0);
    // The sign is turned round: a line of 2.5 is stored as -2.5, and an unreadable one counts as
    // 0.
    sector_.NVAR = -toDecimal(trimmed(lines[4])).value_or(0.0);
    sector_.CINCLMAP = lines[5].isEmpty() ? QString() : QString::fromUtf8(lines[5]);
}

// `names` must be a list of this reader's own sector, because its address is the key under which
// adopt finds the origins. Name and origin are appended together so that their positions match.
void SectorFileReader::addInclude(QStringList& names, QByteArrayView name, LineOrigin origin)
{
    names.append(QString::fromUtf8(name));
    includeOrigins_[&names].append(origin);
}

void SectorFileReader::addAtc(const Fields& fields)
{
    atcfreq_.append({toText(fields[0], 20), toText(fields[1], 7)});
}

// The name is put in upper case as key, as in the lookup of classifyGeo, so case does not matter.
// A second definition of a name replaces the first in colours_, while ADEFCLR keeps both.
void SectorFileReader::addDefine(QByteArrayView line)
{
    const Fields fields(line);
    if (fields.count() < 2)
        return;
    oDefColrs colour{toText(fields[0], 50), toText(fields[1], 15)};
    colours_.insert(toUpperAscii(colour.CDESCR.toUtf8()), colour.CCLR.toUtf8());
    sector_.ADEFCLR.append(colour);
}

// The kind is the ending of the line, in any case, and the first match wins; a line without a
// known ending is tried as one with a colour name in its fifth field. "APPRON;" does not end in
// "APRON;", so the table needs both spellings. Parking goes into the same list as taxiways.
void SectorFileReader::classifyGeo(QByteArrayView line, LineOrigin origin)
{
    struct Ending {
        const char* text;
        TextList oSector::*list;
    };
    static const Ending endings[] = {
        {"COAST;", &oSector::DGEO},
        {"RUNWAY;", &oSector::DRW},
        {"TAXIWAY;", &oSector::DTAXI},
        {"PARKING;", &oSector::DTAXI},
        {"TAXI_CENTER;", &oSector::DTAXIC},
        {"DANGER;", &oSector::DDANGER},
        {"RESTRICT;", &oSector::DRESTRICT},
        {"PROHIBIT;", &oSector::DPROHIBIT},
        {"BUILDING;", &oSector::DBUILDING},
        {"APRON;", &oSector::DAPPRON},
        {"APPRON;", &oSector::DAPPRON},
        {"STOPLINE;", &oSector::DSTOPLINE},
        {"STOPBAR;", &oSector::DSTOPLINE},
        {"PIER;", &oSector::DPIER},
    };
    if (line.size() <= 5) {
        report_.dropped(origin, QStringLiteral("geography line shorter than 6 characters"));
        return;
    }
    const QByteArrayView t = trimmed(line);
    for (const Ending& e : endings) {
        if (endsWithNoCase(t, QByteArrayView(e.text))) {
            (sector_.*(e.list)).append(line, source_, origin);
            return;
        }
    }
    // A line in a colour of "[DEFINE]": the colour is appended as one more field.
    const Fields fields(line);
    if (fields.count() < 5) {
        report_.dropped(origin, QStringLiteral("geography line without a kind or colour"));
        return;
    }
    if (fields[4].isEmpty()) {
        report_.dropped(origin, QStringLiteral("geography line with an empty colour name"));
        return;
    }
    // Only colours defined before this line are found; one defined later in the file leads to a
    // dropped line.
    const auto colour = colours_.constFind(toUpperAscii(fields[4]));
    if (colour == colours_.constEnd()) {
        report_.dropped(origin, QStringLiteral("undefined colour %1").arg(quoted(fields[4])));
        return;
    }
    // The extended line is not part of the file's buffer, so it is appended without source_. A
    // line ending in "RED;" with the colour 255 is stored ending in "RED;255;".
    QByteArray stored;
    stored.reserve(line.size() + colour->size() + 1);
    stored.append(line.data(), line.size());
    stored.append(*colour);
    stored.append(';');
    sector_.DGEO.append(stored, origin);
}

// Tells the caller whether the line was taken; one that is neither kind is left for it to handle
// or report. The test uses the trimmed text, but the line is stored as it came.
bool SectorFileReader::splitLabel(QByteArrayView t, QByteArrayView line, TextList& labels, TextList& points,
                                  LineOrigin origin)
{
    if (startsWith(t, "L;")) {
        labels.append(line, source_, origin);
        return true;
    }
    if (startsWith(t, "T;")) {
        points.append(line, source_, origin);
        return true;
    }
    return false;
}

// Sorts one line that is neither short nor a comment, as its callers have filtered those out.
// Minimum lengths are taken from the trimmed text in some sections and from the raw line in
// others, so the two sizes cannot be swapped freely.
void SectorFileReader::handleLine(Section section, QByteArrayView line, LineOrigin origin)
{
    const QByteArrayView t = trimmed(line);
    // Tested on the untrimmed line, so an indented "F;" does not count here. Section::Artcc and
    // Section::FillColor test the trimmed text instead.
    const bool include = startsWith(line, "F;");
    auto tooShort = [&](qsizetype length, qsizetype min) {
        if (length >= min)
            return false;
        report_.dropped(origin, QStringLiteral("line shorter than %1 characters").arg(min));
        return true;
    };
    // A null `includes` marks a section without include files: an "F;" line is then stored like
    // any other line.
    auto store = [&](TextList& list, QStringList* includes, qsizetype minTrimmed) {
        if (tooShort(t.size(), minTrimmed))
            return;
        if (includes && include)
            addInclude(*includes, line.sliced(2), origin);
        else
            list.append(line, source_, origin);
    };
    // Labels and points are tried before an include, and anything else is dropped.
    // `trimmedInclude` chooses both the test and the text the name is cut from, which must be the
    // same, or the two characters removed would not be the "F;".
    auto airspace = [&](TextList& labels, TextList& points, QStringList& includes, bool trimmedInclude) {
        if (tooShort(line.size(), 5))
            return;
        if (splitLabel(t, line, labels, points, origin))
            return;
        if (trimmedInclude ? startsWith(t, "F;") : include) {
            addInclude(includes, trimmedInclude ? t.sliced(2) : line.sliced(2), origin);
            return;
        }
        report_.dropped(origin, QStringLiteral("not an L; or T; line"));
    };

    switch (section) {
    case Section::Define:
        // Checked here as well as in addDefine, which returns without a message.
        if (Fields(line).count() < 2)
            report_.dropped(origin, QStringLiteral("colour definition without a colour"));
        else
            addDefine(line);
        break;
    case Section::Atc:
        if (tooShort(t.size(), 5))
            break;
        if (include) {
            addInclude(sector_.CFLATC, line.sliced(2), origin);
        } else {
            const Fields fields(line);
            if (fields.count() >= 2)
                addAtc(fields);
            else
                report_.dropped(origin, QStringLiteral("position without a frequency"));
        }
        break;
    case Section::Geo:
        // Comes before classifyGeo, which would treat the include line as geography and drop it or
        // store it in a wrong list.
        if (include)
            addInclude(sector_.CFLGEO, line.sliced(2), origin);
        else
            classifyGeo(line, origin);
        break;
    case Section::Runway: store(sector_.DRWC, &sector_.CFLRW, 11); break;
    case Section::Vor: store(sector_.DVOR, &sector_.CFLVOR, 5); break;
    case Section::Ndb: store(sector_.DNDB, &sector_.CFLNDB, 5); break;
    case Section::VfrFix: store(sector_.DVFR, nullptr, 5); break;
    case Section::Fixes: store(sector_.DFIX, &sector_.CFLFIX, 5); break;
    case Section::Taxiway: store(sector_.DTAXIL, nullptr, 5); break;
    case Section::Airport: store(sector_.DAIRP, &sector_.CFLAP, 7); break;
    // The label list comes first, then the point list. Swapped, both would still compile and
    // labels would be parsed as points.
    case Section::Artcc: airspace(sector_.DARTCCLAB, sector_.DARTCC, sector_.CFLARTCC, true); break;
    case Section::ArtccLow: airspace(sector_.DARTCCLLAB, sector_.DARTCCL, sector_.CFLARTCCL, false); break;
    case Section::ArtccHigh: airspace(sector_.DARTCCHLAB, sector_.DARTCCH, sector_.CFLARTCCH, false); break;
    case Section::LowAirway: airspace(sector_.DAWLOWL, sector_.DAWLOW, sector_.CFLAWL, false); break;
    case Section::HighAirway: airspace(sector_.DAWHIGHL, sector_.DAWHIGH, sector_.CFLAWH, false); break;
    case Section::VfrRoute: store(sector_.DVFRRTE, nullptr, 3); break;
    case Section::Sid: store(sector_.DSID, nullptr, 3); break;
    case Section::Star: store(sector_.DSTAR, nullptr, 3); break;
    case Section::Gates: store(sector_.DGATES, nullptr, 3); break;
    case Section::FillColor:
        if (tooShort(t.size(), 3))
            break;
        if (startsWith(t, "F;"))
            addInclude(sector_.CFLFILL, t.sliced(2), origin);
        else
            sector_.DFILLC.append(line, source_, origin);
        break;
    case Section::Mva:
        if (tooShort(line.size(), 6))
            break;
        // This section has no include files, so an "F;" line is reported as dropped.
        if (!splitLabel(t, line, sector_.DMVAL, sector_.DMVA, origin))
            report_.dropped(origin, QStringLiteral("not an L; or T; line"));
        break;
    // readMain deals with these sections itself and does not pass their lines on.
    case Section::None:
    case Section::Unknown:
    case Section::Info:
        break;
    }
}

} // namespace kelm
