// libFuzzer target: a whole sector file with include files, read and parsed as the client does.
// The input is split at \x01 bytes: the first part is the sector file, each further part
// starts with a file name line and becomes a file of the Include folder (e.g. "EHAM.sid").
// The files are held in memory: writing and listing a folder per input cost most of the time.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "sector/sectorparser.h"
#include "sector/sectorreader.h"

using namespace kelm;

namespace {

const QString kDir = QStringLiteral("/fuzz");
const QString kSectorPath = QStringLiteral("/fuzz/sector.ksx");

QString safeName(QByteArrayView raw)
{
    QString name;
    for (char c : raw.first(std::min<qsizetype>(raw.size(), 24))) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_')
            name += QLatin1Char(c);
    }
    return name.isEmpty() || name.startsWith(QLatin1Char('.')) ? QStringLiteral("x.txt") : name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<QByteArray> parts = input.split('\x01');
    MemoryFiles files;
    files.insert(kSectorPath, parts.value(0));
    for (qsizetype i = 1; i < parts.size() && i < 16; ++i) {
        const QByteArray& part = parts[i];
        const qsizetype nl = part.indexOf('\n');
        const QByteArrayView name = nl < 0 ? QByteArrayView(part) : QByteArrayView(part).first(nl);
        files.insert(kDir + QStringLiteral("/Include/") + safeName(name), nl < 0 ? QByteArray() : part.sliced(nl + 1));
    }

    oSector sector;
    QList<oATCFreq> atc;
    SectorReport report;
    report.collectIssues = true;
    SectorReadOptions options;
    options.sectorDir = kDir;
    options.files = &files;
    if (FLDSECTOR(kSectorPath, sector, atc, report, options)) {
        SectorParseSettings settings;
        settings.NRDRROT = size % 2 ? 0 : 15;
        settings.CIN = QStringLiteral("EHAM:1:1:1:1;");
        SectorParser::Options parse;
        parse.report = &report;
        SectorParser(settings, parse).PRDSECTOREXE(sector);
    }
    return 0;
}
