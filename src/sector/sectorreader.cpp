#include "sector/sectorreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "sector/linereader.h"
#include "sector/sectortext.h"

namespace kelm {

using namespace sectortext;

namespace {
constexpr qint64 kTickLines = 1 << 16;

QString quoted(QByteArrayView s)
{
    return QLatin1Char('"') + toText(s, 60) + QLatin1Char('"');
}
} // namespace

bool FLDSECTOR(const QString& path, oSector& sector, QList<oATCFreq>& atcfreq, SectorReport& report,
               const SectorReadOptions& options)
{
    SectorFileReader reader(sector, atcfreq, report, options);
    sector.CFILE = path;
    if (!reader.readMain(path))
        return false;
    return reader.PLDSECINCL();
}

SectorFileReader::SectorFileReader(oSector& sector, QList<oATCFreq>& atcfreq, SectorReport& report,
                                   const SectorReadOptions& options)
    : sector_(sector)
    , atcfreq_(atcfreq)
    , report_(report)
    , options_(options)
    , resolver_(QDir(options.sectorDir.isEmpty() ? QStringLiteral(".") : options.sectorDir)
                    .absoluteFilePath(QStringLiteral("Include")))
{
}

void SectorFileReader::tick(const QString& stage)
{
    if (stage != stage_) {
        stage_ = stage;
        linesSinceTick_ = kTickLines; // report a new stage at once
    }
    if (++linesSinceTick_ >= kTickLines) {
        linesSinceTick_ = 0;
        if (options_.progress)
            options_.progress(report_.linesRead, stage_);
    }
}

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

bool SectorFileReader::readMain(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        report_.fail(QStringLiteral("cannot open the sector file %1").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    const std::int32_t fileIndex = report_.addFile(path);
    LineReader reader(file);
    Section section = Section::None;
    QByteArrayView line;
    while (reader.next(line)) {
        ++report_.linesRead;
        tick(QStringLiteral("Loading Sector File.."));
        if (linesSinceTick_ == 0 && cancelled())
            return false;
        const LineOrigin origin{fileIndex, std::int32_t(reader.lineNumber())};
        // General rules: short lines and comments are nothing; a "[" line opens a section.
        if (line.size() <= 2)
            continue;
        const QByteArrayView t = trimmed(line);
        if (startsWith(t, "//"))
            continue;
        if (startsWith(t, "[")) {
            section = sectionOf(t);
            if (section == Section::Unknown)
                report_.warn(origin, QStringLiteral("unknown section %1: its lines are ignored").arg(toText(t, 60)));
            continue;
        }
        if (section == Section::Info) {
            readInfo(reader, line);
            section = Section::None;
            continue;
        }
        if (section == Section::None) {
            report_.dropped(origin, QStringLiteral("line outside any section"));
            continue;
        }
        if (section == Section::Unknown)
            continue;
        handleLine(section, line, origin);
    }
    if (reader.failed()) {
        report_.fail(QStringLiteral("read error in %1 after line %2: %3")
                         .arg(QDir::toNativeSeparators(path))
                         .arg(reader.lineNumber())
                         .arg(file.errorString()));
        return false;
    }
    return !cancelled();
}

void SectorFileReader::readInfo(LineReader& reader, QByteArrayView first)
{
    // The first line and the five after it, taken as they come.
    QByteArray lines[6];
    lines[0] = first.toByteArray();
    for (int i = 1; i < 6; ++i) {
        QByteArrayView next;
        if (!reader.next(next))
            break;
        ++report_.linesRead;
        lines[i] = next.toByteArray();
    }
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
    sector_.NVAR = -toDecimal(trimmed(lines[4])).value_or(0.0);
    sector_.CINCLMAP = lines[5].isEmpty() ? QString() : QString::fromUtf8(lines[5]);
}

void SectorFileReader::addInclude(QStringList& names, QByteArrayView name, LineOrigin origin)
{
    names.append(QString::fromUtf8(name));
    includeOrigins_[&names].append(origin);
}

void SectorFileReader::addAtc(const Fields& fields)
{
    atcfreq_.append({toText(fields[0], 20), toText(fields[1], 7)});
}

void SectorFileReader::addDefine(QByteArrayView line)
{
    const Fields fields(line);
    if (fields.count() < 2)
        return;
    oDefColrs colour{toText(fields[0], 50), toText(fields[1], 15)};
    colours_.insert(toUpperAscii(colour.CDESCR.toUtf8()), colour.CCLR.toUtf8());
    sector_.ADEFCLR.append(colour);
}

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
            (sector_.*(e.list)).append(line, origin);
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
    const auto colour = colours_.constFind(toUpperAscii(fields[4]));
    if (colour == colours_.constEnd()) {
        report_.dropped(origin, QStringLiteral("undefined colour %1").arg(quoted(fields[4])));
        return;
    }
    QByteArray stored;
    stored.reserve(line.size() + colour->size() + 1);
    stored.append(line.data(), line.size());
    stored.append(*colour);
    stored.append(';');
    sector_.DGEO.append(stored, origin);
}

bool SectorFileReader::splitLabel(QByteArrayView t, QByteArrayView line, TextList& labels, TextList& points,
                                  LineOrigin origin)
{
    if (startsWith(t, "L;")) {
        labels.append(line, origin);
        return true;
    }
    if (startsWith(t, "T;")) {
        points.append(line, origin);
        return true;
    }
    return false;
}

void SectorFileReader::handleLine(Section section, QByteArrayView line, LineOrigin origin)
{
    const QByteArrayView t = trimmed(line);
    const bool include = startsWith(line, "F;");
    auto tooShort = [&](qsizetype length, qsizetype min) {
        if (length >= min)
            return false;
        report_.dropped(origin, QStringLiteral("line shorter than %1 characters").arg(min));
        return true;
    };
    auto store = [&](TextList& list, QStringList* includes, qsizetype minTrimmed) {
        if (tooShort(t.size(), minTrimmed))
            return;
        if (includes && include)
            addInclude(*includes, line.sliced(2), origin);
        else
            list.append(line, origin);
    };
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
            sector_.DFILLC.append(line, origin);
        break;
    case Section::Mva:
        if (tooShort(line.size(), 6))
            break;
        if (!splitLabel(t, line, sector_.DMVAL, sector_.DMVA, origin))
            report_.dropped(origin, QStringLiteral("not an L; or T; line"));
        break;
    case Section::None:
    case Section::Unknown:
    case Section::Info:
        break;
    }
}

} // namespace kelm
