// kelm-sector-check FILE.ksx: reads a sector file with its include files exactly as the client
// does (the include files in the "Include" folder beside it), then prints how many lines each
// list holds, how many items each parsed array holds, every line that was dropped or has no
// position, and "ok" or "failed: reason". Exit status 0 when the file was read, 1 when not,
// 2 when the command line is wrong or the file does not exist.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>

#include "sector/sectorcheck.h"

using namespace kelm;

namespace {

void print(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
}

const char kUsage[] =
    "usage: kelm-sector-check FILE.ksx\n"
    "\n"
    "Reads a sector file with its include files (the \"Include\" folder beside it) as KELM ATC\n"
    "does and prints:\n"
    "  Dxxx N  ...        N lines of the file and its include files went into list xxx\n"
    "  Lxxx N  ...        N map items were made of those lines (fewer when lines were dropped)\n"
    "  AAIRP, ASID, ASTAR, LFILLC N   airports, SIDs, STARs and filled areas built\n"
    "  FILE:LINE: reason  a line that was dropped or could not be placed\n"
    "  ok | failed: reason\n"
    "\n"
    "Exit status: 0 the sector was read, 1 it could not be read, 2 wrong arguments or no such file.\n";

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    const QString arg = argc == 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 2 || arg.isEmpty() || (arg.startsWith(QLatin1Char('-')) && !QFileInfo::exists(arg))) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const QString path = arg;
    if (!QFileInfo(path).isFile()) {
        std::fprintf(stderr, "kelm-sector-check: %s: %s\n", qPrintable(QDir::toNativeSeparators(path)),
            QFileInfo::exists(path) ? "is not a file" : "no such file");
        return 2;
    }

    bool read = false;
    for (const QString& line : sectorCheckReport(path, &read))
        print(line);
    return read ? 0 : 1;
}
