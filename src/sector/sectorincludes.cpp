// The include files of a sector: the files named by "F;" lines, read group by group in a fixed
// order, then each airport's own files, found by its code.
#include <QDir>
#include <QFile>

#include "sector/linereader.h"
#include "sector/sectorreader.h"
#include "sector/sectortext.h"

namespace kelm {

using namespace sectortext;

namespace {
bool isComment(QByteArrayView trimmedLine)
{
    return startsWith(trimmedLine, "//");
}
} // namespace

bool SectorFileReader::readFile(const QString& path, const LineHandler& handler)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report_.fail(QStringLiteral("cannot read the include file %1: %2")
                         .arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    const std::int32_t index = report_.addFile(path);
    LineReader reader(file);
    QByteArrayView line;
    while (reader.next(line)) {
        ++report_.linesRead;
        tick(stage_);
        if (linesSinceTick_ == 0 && cancelled())
            return false;
        handler(line, LineOrigin{index, std::int32_t(reader.lineNumber())});
    }
    if (reader.failed()) {
        report_.fail(QStringLiteral("read error in %1 after line %2: %3")
                         .arg(QDir::toNativeSeparators(path))
                         .arg(reader.lineNumber())
                         .arg(file.errorString()));
        return false;
    }
    return true;
}

bool SectorFileReader::readGroup(const QString& caption, const QStringList& names, const LineHandler& handler)
{
    tick(caption);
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
        if (!readFile(path, handler))
            return false;
        if (cancelled())
            return false;
    }
    return true;
}

bool SectorFileReader::PLDSECINCL()
{
    tick(QStringLiteral("Files.."));
    // The include folder: Include/<name> when that folder exists, else Include itself.
    QString n = sector_.CINCLMAP;
    includeDir_ = resolver_.root();
    if (!n.isEmpty()) {
        const QString folder = resolver_.findFolder(n);
        if (folder.isEmpty()) {
            n.clear();
        } else {
            includeDir_ = folder;
            if (!n.endsWith(QLatin1Char('/')) && !n.endsWith(QLatin1Char('\\')))
                n += QLatin1Char('/');
        }
    }
    sector_.CINCLMAP = n;

    auto accepted = [this](QByteArrayView line, LineOrigin origin, qsizetype longerThan) {
        const QByteArrayView t = trimmed(line);
        if (t.isEmpty() || isComment(t))
            return false;
        if (t.size() <= longerThan) {
            report_.dropped(origin, QStringLiteral("line shorter than %1 characters").arg(longerThan + 1));
            return false;
        }
        return true;
    };
    auto into = [&](TextList& list, qsizetype longerThan) {
        return [&list, longerThan, &accepted](QByteArrayView line, LineOrigin origin) {
            if (accepted(line, origin, longerThan))
                list.append(line, origin);
        };
    };
    auto labelled = [this](TextList& labels, TextList& points) {
        return [this, &labels, &points](QByteArrayView line, LineOrigin origin) {
            const QByteArrayView t = trimmed(line);
            if (t.isEmpty() || isComment(t))
                return;
            if (!splitLabel(t, line, labels, points, origin))
                report_.dropped(origin, QStringLiteral("not an L; or T; line"));
        };
    };

    oSector& s = sector_;
    const bool ok =
        readGroup(QStringLiteral("..ATC POSITIONS"), s.CFLATC,
                  [&](QByteArrayView line, LineOrigin origin) {
                      if (!accepted(line, origin, 0))
                          return;
                      const Fields fields(line);
                      if (fields.count() >= 2)
                          addAtc(fields);
                      else
                          report_.dropped(origin, QStringLiteral("position without a frequency"));
                  })
        && readGroup(QStringLiteral("..AIRPORTS"), s.CFLAP, into(s.DAIRP, 0))
        && readGroup(QStringLiteral("..TEXTURE"), s.CFLFILL,
                     [&](QByteArrayView line, LineOrigin origin) {
                         if (!accepted(line, origin, 2))
                             return;
                         if (startsWith(line, "STATIC")) {
                             // Marks the polygon as one of a texture file (second-last field "FF").
                             QByteArray stored(line.data(), line.size());
                             stored.append(";;;FF;");
                             s.DFILLC.append(stored, origin);
                         } else {
                             s.DFILLC.append(line, origin);
                         }
                     })
        && readGroup(QStringLiteral("..RUNWAYS"), s.CFLRW, into(s.DRWC, 10))
        && readGroup(QStringLiteral("..FIXES"), s.CFLFIX, into(s.DFIX, 4))
        && readGroup(QStringLiteral("..VOR"), s.CFLVOR, into(s.DVOR, 4))
        && readGroup(QStringLiteral("..NDB"), s.CFLNDB, into(s.DNDB, 4))
        && readGroup(QStringLiteral("..AIRWAY HIGH"), s.CFLAWH, labelled(s.DAWHIGHL, s.DAWHIGH))
        && readGroup(QStringLiteral("..AIRWAY LOW"), s.CFLAWL, labelled(s.DAWLOWL, s.DAWLOW))
        && readGroup(QStringLiteral("..ARTCC"), s.CFLARTCC, labelled(s.DARTCCLAB, s.DARTCC))
        && readGroup(QStringLiteral("..ARTCC LOW"), s.CFLARTCCL, labelled(s.DARTCCLLAB, s.DARTCCL))
        && readGroup(QStringLiteral("..ARTCC HIGH"), s.CFLARTCCH, labelled(s.DARTCCHLAB, s.DARTCCH))
        && readGroup(QStringLiteral("..GEO"), s.CFLGEO,
                     [&](QByteArrayView line, LineOrigin origin) { classifyGeo(line, origin); })
        && readAirportFiles();
    return ok && !cancelled();
}

bool SectorFileReader::readAirportFiles()
{
    oSector& s = sector_;
    for (qsizetype i = 0; i < s.DAIRP.size(); ++i) {
        const QByteArray airportLine = s.DAIRP.at(i).toByteArray();
        const Fields fields(airportLine);
        bool vfr = false;
        bool mva = false;
        if (fields.count() >= 4) {
            const QByteArray code = fields[0].toByteArray();
            const QString name = QString::fromUtf8(code);
            tick(QStringLiteral(" Files..") + name);
            auto suffixed = [&code](QByteArrayView line, const char* before) {
                QByteArray stored(line.data(), line.size());
                stored.append(before);
                stored.append(code);
                stored.append(';');
                return stored;
            };
            auto acceptedLine = [](QByteArrayView line) {
                const QByteArrayView t = trimmed(line);
                return line.size() > 2 && !t.isEmpty() && !isComment(t);
            };
            struct File {
                const char* extension;
                LineHandler handler;
            };
            const File files[] = {
                {".vfi", [&](QByteArrayView line, LineOrigin origin) {
                     if (!acceptedLine(line))
                         return;
                     vfr = true;
                     s.DVFR.append(suffixed(line, ";"), origin);
                 }},
                {".str", [&](QByteArrayView line, LineOrigin origin) {
                     if (acceptedLine(line))
                         s.DSTAR.append(line, origin);
                 }},
                {".sid", [&](QByteArrayView line, LineOrigin origin) {
                     if (acceptedLine(line))
                         s.DSID.append(line, origin);
                 }},
                {".tfl", [&](QByteArrayView line, LineOrigin origin) {
                     if (acceptedLine(line))
                         s.DFILLC.append(line, origin);
                 }},
                {".gts", [&](QByteArrayView line, LineOrigin origin) {
                     if (acceptedLine(line))
                         s.DGATES.append(line, origin);
                 }},
                {".txi", [&](QByteArrayView line, LineOrigin origin) {
                     if (acceptedLine(line))
                         s.DTAXIL.append(line, origin);
                 }},
                {".vrt", [&](QByteArrayView line, LineOrigin origin) {
                     if (acceptedLine(line))
                         s.DVFRRTE.append(suffixed(line, ";"), origin);
                 }},
                {".mva", [&](QByteArrayView line, LineOrigin origin) {
                     const QByteArrayView t = trimmed(line);
                     if (line.size() > 2 && !isComment(t))
                         mva = true;
                     if (startsWith(t, "T;"))
                         s.DMVA.append(suffixed(line, ";;"), origin);
                     else if (startsWith(t, "L;"))
                         s.DMVAL.append(suffixed(line, ""), origin);
                     else if (!t.isEmpty() && !isComment(t))
                         report_.dropped(origin, QStringLiteral("not an L; or T; line"));
                 }},
            };
            for (const File& f : files) {
                bool refused = false;
                const QString path = resolver_.findFile(includeDir_, name + QLatin1String(f.extension), &refused);
                if (refused) {
                    report_.warn(s.DAIRP.origin(i),
                                 QStringLiteral("airport files of \"%1\" would be outside the include folder; not read").arg(name));
                    break;
                }
                if (path.isEmpty())
                    continue;
                if (!readFile(path, f.handler))
                    return false;
            }
        }
        QByteArray completed = airportLine;
        completed.append(vfr ? "1;" : "0;");
        completed.append(mva ? "1;" : "0;");
        s.DAIRP.replace(i, completed);
        if (cancelled())
            return false;
    }
    return true;
}

} // namespace kelm
