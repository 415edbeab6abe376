// libFuzzer target: a whole sector file with include files, read and parsed as the client does.
// The input is split at \x01 bytes: the first part is the sector file, each further part
// starts with a file name line and is written into the Include folder (e.g. "EHAM.sid").
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

#include "sector/sectorparser.h"
#include "sector/sectorreader.h"

using namespace kelm;

namespace {

QString safeName(QByteArrayView raw)
{
    QString name;
    for (char c : raw.first(std::min<qsizetype>(raw.size(), 24))) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_')
            name += QLatin1Char(c);
    }
    return name.isEmpty() || name.startsWith(QLatin1Char('.')) ? QStringLiteral("x.txt") : name;
}

void write(const QString& path, QByteArrayView data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(data.data(), data.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        return 0;
    const QDir root(dir.path());
    QDir(root.filePath(QStringLiteral("Include"))).removeRecursively();
    root.mkpath(QStringLiteral("Include"));

    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<QByteArray> parts = input.split('\x01');
    write(root.filePath(QStringLiteral("sector.ksx")), parts.value(0));
    for (qsizetype i = 1; i < parts.size() && i < 16; ++i) {
        const QByteArray& part = parts[i];
        const qsizetype nl = part.indexOf('\n');
        const QByteArrayView name = nl < 0 ? QByteArrayView(part) : QByteArrayView(part).first(nl);
        write(root.filePath(QStringLiteral("Include/") + safeName(name)), nl < 0 ? QByteArrayView() : QByteArrayView(part).sliced(nl + 1));
    }

    oSector sector;
    QList<oATCFreq> atc;
    SectorReport report;
    report.collectIssues = true;
    SectorReadOptions options;
    options.sectorDir = root.path();
    if (FLDSECTOR(root.filePath(QStringLiteral("sector.ksx")), sector, atc, report, options)) {
        SectorParseSettings settings;
        settings.NRDRROT = size % 2 ? 0 : 15;
        settings.CIN = QStringLiteral("EHAM:1:1:1:1;");
        SectorParser::Options parse;
        parse.report = &report;
        SectorParser(settings, parse).PRDSECTOREXE(sector);
    }
    return 0;
}
