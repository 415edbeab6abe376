// The include files of a sector: the files named by "F;" lines, read group by group in a fixed
// order, then each airport's own files, found by its code. The files of a step are read and
// sorted in parallel, each by a reader of its own, and joined in that order.
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentMap>

#include <vector>

#include "sector/bytelines.h"
#include "sector/sectorreader.h"
#include "sector/sectortext.h"

namespace kelm {

using namespace sectortext;

namespace {
// Lines sorted between two looks at the cancel flag, 65536: a larger step makes a cancel slower to
// take effect, a smaller one touches the shared counter more often.
constexpr qint64 kTickLines = 1 << 16;

bool isComment(QByteArrayView trimmedLine)
{
    return startsWith(trimmedLine, "//");
}

// Returns when every item is done, with or without a pool. With a pool, `f` runs for several items
// at once, so it may change its own item but must not write to anything shared without protection.
template <class Items, class F>
void forEach(QThreadPool* pool, Items& items, F f)
{
    if (pool && items.size() > 1)
        QtConcurrent::blockingMap(pool, items, f);
    else
        std::for_each(items.begin(), items.end(), f);
}
} // namespace

// Resolves the names of one group and appends the files found to `files`. Nothing is read here, so
// the order of the calls alone fixes the order in which the contents are joined later.
void SectorFileReader::collectGroup(const QStringList& names, IncludeKind kind, QList<IncludeFile>& files)
{
    // The origins are looked up by the address of the list, so `names` must be the sector's own
    // list: a copy would find no origins, and its warnings would carry a default one.
    const QList<LineOrigin> origins = includeOrigins_.value(&names);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const LineOrigin origin = i < origins.size() ? origins.at(i) : LineOrigin{};
        bool refused = false;
        const QString path = resolver_.findFile(includeDir_, names.at(i), &refused);
        if (refused) {
            report_.warn(origin, QStringLiteral("include file \"%1\" is outside the include folder; not read").arg(names.at(i)));
            continue;
        }
        if (path.isEmpty()) {
            // Missing include files are allowed; only the checker mentions them.
            report_.warn(origin, QStringLiteral("include file \"%1\" not found").arg(names.at(i)));
            continue;
        }
        files.append({path, kind});
    }
}

// Works in three steps: read and count the files, sort their stretches into lists, join the
// results in file order. The first two may run in parallel; the join runs on the calling thread,
// so the lists come out the same however the threads were scheduled.
bool SectorFileReader::readIncludes(const QList<IncludeFile>& files)
{
    struct File {
        IncludeFile include;
        FileBytes bytes;
        QByteArrayView view;
        QString error;
        bool ok = false;
        QList<LineStretch> stretches;
    };
    // Sized once and not grown afterwards, because the pieces below keep pointers to its elements.
    std::vector<File> read(size_t(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i)
        read[size_t(i)].include = files.at(i);
    // Read and count each file; the line numbers of its stretches follow.
    const qsizetype stretchBytes = options_.stretchBytes;
    // A task writes to its own File and nothing else. An error is stored there and reported during
    // the join, so that the first bad file in order is the one named.
    forEach(options_.pool, read, [this, stretchBytes](File& f) {
        f.ok = readFile(f.include.path, f.bytes, f.view, f.error);
        if (!f.ok)
            return;
        f.stretches = cutIntoStretches(f.view, stretchBytes);
        qint64 line = 1;
        for (LineStretch& st : f.stretches) {
            ByteLines lines(st.begin, st.end, 1);
            QByteArrayView text;
            while (lines.next(text))
                ++st.lines;
            st.firstLine = line;
            line += st.lines;
        }
    });

    struct Piece {
        const File* file;
        std::int32_t fileIndex;
        LineStretch lines;
        std::unique_ptr<Child> child;
    };
    std::vector<Piece> pieces;
    // File indexes are handed out before the files are entered in the report, since the sorting
    // needs them for its origins. With three files already listed, the new ones get 3, 4 and so
    // on; the join must therefore call addFile once per file, in this same order.
    const std::int32_t firstIndex = std::int32_t(report_.files.size());
    std::int32_t index = firstIndex;
    for (const File& f : read) {
        for (const LineStretch& st : f.stretches)
            pieces.push_back({&f, index, st, nullptr});
        ++index;
    }
    const QString stage = QStringLiteral("Files..");
    // Sorts the lines of a piece into the lists of `r`; false when the load was cancelled.
    auto sortPiece = [&](SectorFileReader& r, const Piece& p) {
        // Set before the first line is sorted, because the lists are handed the source together
        // with the view of a line.
        r.source_ = p.file->bytes;
        const IncludeFile& include = p.file->include;
        // Cleared for each piece, so that afterwards the flags speak for this piece alone and the
        // join can credit them to the right airport.
        r.airportCode_.clear();
        r.airportVfr_ = r.airportMva_ = false;
        if (include.airport >= 0) {
            // The airport line comes from this reader's sector even when `r` is a child. That list
            // is not changed while airport files are sorted, so several pieces may read it at
            // once.
            const Fields fields(sector_.DAIRP.at(include.airport));
            r.airportCode_ = fields[0].toByteArray();
        }
        ByteLines lines(p.lines.begin, p.lines.end, p.lines.firstLine);
        QByteArrayView line;
        qint64 sinceTick = 0;
        while (lines.next(line)) {
            // The counter is shared by the pieces, and fetch_add returns the old value, hence the
            // second addition. A piece of 150000 lines adds 65536 twice here and the remaining
            // 18928 after the loop.
            if (++sinceTick == kTickLines) {
                sinceTick = 0;
                if (cancelled())
                    return false;
                r.progress(linesRead_->fetch_add(kTickLines) + kTickLines, stage);
            }
            r.includeLine(include.kind, line, LineOrigin{p.fileIndex, std::int32_t(lines.lineNumber())});
        }
        linesRead_->fetch_add(sinceTick);
        return true;
    };
    // In order by this reader without a pool: a reader of its own per piece only pays when the
    // pieces are sorted in parallel.
    const bool inOrder = !options_.pool || pieces.size() <= 1;
    if (!inOrder) {
        forEach(options_.pool, pieces, [&](Piece& p) {
            // A piece skipped here has no child. The check after the loop returns before the join
            // could use it, and also covers a sortPiece that stopped halfway, whose result is not
            // looked at.
            if (cancelled())
                return;
            p.child = makeChild();
            sortPiece(*p.child->reader, p);
        });
        if (cancelled())
            return false;
    }

    // Joined in order; a file that could not be read ends the load there.
    const FileBytes source = source_;
    const QByteArray airportCode = airportCode_;
    // Sorting in order uses this reader itself and overwrites these members; the guard puts them
    // back on every way out, including a failure or a cancel.
    auto restore = qScopeGuard([&] {
        source_ = source;
        airportCode_ = airportCode;
        airportVfr_ = airportMva_ = false;
    });
    // Walks through the pieces in step with the two loops below, which visit files and stretches
    // in the order in which the pieces were built.
    qsizetype next = 0;
    for (const File& f : read) {
        // What was joined from earlier files stays in the lists. Pieces of later files may be
        // sorted already, but they are not adopted.
        if (!f.ok) {
            report_.fail(QStringLiteral("cannot read the include file %1: %2")
                             .arg(QDir::toNativeSeparators(f.include.path), f.error));
            return false;
        }
        report_.addFile(f.include.path);
        for (const LineStretch& st : f.stretches) {
            Q_UNUSED(st);
            Piece& p = pieces[size_t(next++)];
            if (inOrder && !sortPiece(*this, p))
                return false;
            const SectorFileReader& r = inOrder ? *this : *p.child->reader;
            report_.linesRead += p.lines.lines;
            // An airport can have several files, and a file several stretches, so a flag is set
            // here but not cleared: one piece with a VFR point is enough.
            if (f.include.airport >= 0) {
                if (r.airportVfr_)
                    airportVfrOf_[size_t(f.include.airport)] = true;
                if (r.airportMva_)
                    airportMvaOf_[size_t(f.include.airport)] = true;
            }
            // The order of these calls decides the order of the lines in the lists. The child is
            // released at once, so its memory is not held until the last piece is joined.
            if (!inOrder) {
                adopt(*p.child);
                p.child.reset();
            }
        }
    }
    return true;
}

// Settles the include folder, then reads in two steps. False means a file could not be read or the
// load was cancelled.
bool SectorFileReader::PLDSECINCL()
{
    progress(report_.linesRead, QStringLiteral("Files.."));
    // The include folder: Include/<name> when that folder exists, else Include itself.
    QString n = sector_.CINCLMAP;
    includeDir_ = resolver_.root();
    if (!n.isEmpty()) {
        const QString folder = resolver_.findFolder(n);
        if (folder.isEmpty()) {
            n.clear();
        } else {
            includeDir_ = folder;
            // The name is kept with a closing separator: "north" becomes "north/", while "north/"
            // stays as it is. A name without a folder was emptied above.
            if (!n.endsWith(QLatin1Char('/')) && !n.endsWith(QLatin1Char('\\')))
                n += QLatin1Char('/');
        }
    }
    sector_.CINCLMAP = n;

    oSector& s = sector_;
    QList<IncludeFile> files;
    collectGroup(s.CFLATC, IncludeKind::Atc, files);
    collectGroup(s.CFLAP, IncludeKind::Airports, files);
    collectGroup(s.CFLFILL, IncludeKind::Texture, files);
    collectGroup(s.CFLRW, IncludeKind::Runways, files);
    collectGroup(s.CFLFIX, IncludeKind::Fixes, files);
    collectGroup(s.CFLVOR, IncludeKind::Vor, files);
    collectGroup(s.CFLNDB, IncludeKind::Ndb, files);
    collectGroup(s.CFLAWH, IncludeKind::AirwayHigh, files);
    collectGroup(s.CFLAWL, IncludeKind::AirwayLow, files);
    collectGroup(s.CFLARTCC, IncludeKind::Artcc, files);
    collectGroup(s.CFLARTCCL, IncludeKind::ArtccLow, files);
    collectGroup(s.CFLARTCCH, IncludeKind::ArtccHigh, files);
    collectGroup(s.CFLGEO, IncludeKind::Geo, files);
    // The second step looks up files by the codes in DAIRP, so the airport group must be joined
    // completely before it starts. If the first step fails, the second is not run.
    const bool ok = readIncludes(files) && readAirportFiles();
    return ok && !cancelled();
}

// Sorts one line into the lists of this reader, which may be a child working beside others. Lines
// go in untrimmed as views with their source, unless text is added, in which case a new copy is
// stored.
void SectorFileReader::includeLine(IncludeKind kind, QByteArrayView line, LineOrigin origin)
{
    oSector& s = sector_;
    const QByteArrayView t = trimmed(line);
    // The limit applies to the trimmed length: with 4, a line of four characters is dropped with a
    // message and one of five is taken. Blank lines and comments are passed over without a
    // message.
    auto accepted = [&](qsizetype longerThan) {
        if (t.isEmpty() || isComment(t))
            return false;
        if (t.size() <= longerThan) {
            report_.dropped(origin, QStringLiteral("line shorter than %1 characters").arg(longerThan + 1));
            return false;
        }
        return true;
    };
    auto into = [&](TextList& list, qsizetype longerThan) {
        if (accepted(longerThan))
            list.append(line, source_, origin);
    };
    auto labelled = [&](TextList& labels, TextList& points) {
        if (t.isEmpty() || isComment(t))
            return;
        if (!splitLabel(t, line, labels, points, origin))
            report_.dropped(origin, QStringLiteral("not an L; or T; line"));
    };
    // Airport files: lines of more than two characters that are no comment.
    const bool airportLine = line.size() > 2 && !t.isEmpty() && !isComment(t);
    // Copies the line and adds the airport's code as a further field: "a;b" with ";" and the code
    // ABCD becomes "a;b;ABCD;". The copy is needed because the view points into the bytes of the
    // file.
    auto suffixed = [&](const char* before) {
        QByteArray stored(line.data(), line.size());
        stored.append(before);
        stored.append(airportCode_);
        stored.append(';');
        return stored;
    };

    switch (kind) {
    case IncludeKind::Atc:
        if (!accepted(0))
            return;
        if (const Fields fields(line); fields.count() >= 2)
            addAtc(fields);
        else
            report_.dropped(origin, QStringLiteral("position without a frequency"));
        return;
    case IncludeKind::Airports: into(s.DAIRP, 0); return;
    case IncludeKind::Texture:
        if (!accepted(2))
            return;
        if (startsWith(line, "STATIC")) {
            // Marks the polygon as one of a texture file (second-last field "FF").
            QByteArray stored(line.data(), line.size());
            stored.append(";;;FF;");
            s.DFILLC.append(stored, origin);
        } else {
            s.DFILLC.append(line, source_, origin);
        }
        return;
    case IncludeKind::Runways: into(s.DRWC, 10); return;
    case IncludeKind::Fixes: into(s.DFIX, 4); return;
    case IncludeKind::Vor: into(s.DVOR, 4); return;
    case IncludeKind::Ndb: into(s.DNDB, 4); return;
    case IncludeKind::AirwayHigh: labelled(s.DAWHIGHL, s.DAWHIGH); return;
    case IncludeKind::AirwayLow: labelled(s.DAWLOWL, s.DAWLOW); return;
    case IncludeKind::Artcc: labelled(s.DARTCCLAB, s.DARTCC); return;
    case IncludeKind::ArtccLow: labelled(s.DARTCCLLAB, s.DARTCCL); return;
    case IncludeKind::ArtccHigh: labelled(s.DARTCCHLAB, s.DARTCCH); return;
    case IncludeKind::Geo: classifyGeo(line, origin); return;
    // In the airport files up to the VFR routes, lines too short are skipped silently, unlike
    // those of the groups above. The flag set here later completes the airport's line.
    case IncludeKind::AirportVfr:
        if (airportLine) {
            airportVfr_ = true;
            s.DVFR.append(suffixed(";"), origin);
        }
        return;
    case IncludeKind::AirportStar:
        if (airportLine)
            s.DSTAR.append(line, source_, origin);
        return;
    case IncludeKind::AirportSid:
        if (airportLine)
            s.DSID.append(line, source_, origin);
        return;
    case IncludeKind::AirportTexture:
        if (airportLine)
            s.DFILLC.append(line, source_, origin);
        return;
    case IncludeKind::AirportGates:
        if (airportLine)
            s.DGATES.append(line, source_, origin);
        return;
    case IncludeKind::AirportTaxiways:
        if (airportLine)
            s.DTAXIL.append(line, source_, origin);
        return;
    case IncludeKind::AirportVfrRoutes:
        if (airportLine)
            s.DVFRRTE.append(suffixed(";"), origin);
        return;
    case IncludeKind::AirportMva:
        if (line.size() > 2 && !isComment(t))
            airportMva_ = true;
        // The separators differ by line type: "T;a;b" becomes "T;a;b;;ABCD;", and "L;a;" becomes
        // "L;a;ABCD;" because nothing is put before the code.
        if (startsWith(t, "T;"))
            s.DMVA.append(suffixed(";;"), origin);
        else if (startsWith(t, "L;"))
            s.DMVAL.append(suffixed(""), origin);
        else if (!t.isEmpty() && !isComment(t))
            report_.dropped(origin, QStringLiteral("not an L; or T; line"));
        return;
    }
}

// Looks for one file per extension beside each airport's code, reads those that exist, and writes
// back into the airport lines what was found.
bool SectorFileReader::readAirportFiles()
{
    oSector& s = sector_;
    static constexpr std::pair<const char*, IncludeKind> kFiles[] = {
        {".vfi", IncludeKind::AirportVfr},     {".str", IncludeKind::AirportStar},
        {".sid", IncludeKind::AirportSid},     {".tfl", IncludeKind::AirportTexture},
        {".gts", IncludeKind::AirportGates},   {".txi", IncludeKind::AirportTaxiways},
        {".vrt", IncludeKind::AirportVfrRoutes}, {".mva", IncludeKind::AirportMva},
    };
    QList<IncludeFile> files;
    for (qsizetype i = 0; i < s.DAIRP.size(); ++i) {
        const Fields fields(s.DAIRP.at(i));
        // A line with fewer than four fields gets no files of its own, but is still completed
        // below, with "0;0;".
        if (fields.count() < 4)
            continue;
        const QString name = QString::fromUtf8(fields[0]);
        for (const auto& [extension, kind] : kFiles) {
            bool refused = false;
            const QString path = resolver_.findFile(includeDir_, name + QLatin1String(extension), &refused);
            if (refused) {
                report_.warn(s.DAIRP.origin(i),
                             QStringLiteral("airport files of \"%1\" would be outside the include folder; not read").arg(name));
                // The extensions share the same name, so the others are not tried and the airport
                // gets a single warning.
                break;
            }
            // The index ties the file to its airport line, so no line of DAIRP may be inserted or
            // removed until the flags are written back.
            if (!path.isEmpty())
                files.append({path, kind, std::int32_t(i)});
        }
    }
    // Sized before the read, because the join writes to them by airport index.
    airportVfrOf_.assign(size_t(s.DAIRP.size()), false);
    airportMvaOf_.assign(size_t(s.DAIRP.size()), false);
    if (!readIncludes(files))
        return false;
    // Each airport line is completed with whether its files had VFR points and MVA areas.
    for (qsizetype i = 0; i < s.DAIRP.size(); ++i) {
        // An airport with VFR points and no MVA areas turns "ABCD;x;y;z;" into "ABCD;x;y;z;1;0;".
        // This waits until the files are read, since both flags are known only then.
        QByteArray completed = s.DAIRP.at(i).toByteArray();
        completed.append(airportVfrOf_[size_t(i)] ? "1;" : "0;");
        completed.append(airportMvaOf_[size_t(i)] ? "1;" : "0;");
        s.DAIRP.replace(i, completed);
    }
    return !cancelled();
}

} // namespace kelm
