// libFuzzer target: one stored sector line of every parse kind, with names resolved against a
// few navaids and the map turned, so that every path of the line parser is reached.
#include <cstddef>
#include <cstdint>

#include "sector/linecalc.h"
#include "sector/navaidnames.h"

using namespace kelm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const struct Setup {
        LinePathArray vor, ndb, fix, vfr;
        NavaidNames names;
        LineCalcContext plain, turned;
        Setup()
        {
            oSector s;
            s.RGEO = FGEOTOSTR(52.3, 4.76);
            const LineCalcContext c = lineCalcContext(s, 0, nullptr);
            vor.append(FLINECALC("SPL;108.4;52.33;4.75;", 1, c));
            fix.append(FLINECALC("ARTIP;52.51;5.57;", 2, c));
            vfr.append(FLINECALC("lake;Lake;52.1;4.1;;EHAM;", 11, c));
            names = NavaidNames(vor, ndb, fix, vfr);
            plain = lineCalcContext(s, 0, &names);
            turned = lineCalcContext(s, 37, &names);
        }
    } setup;
    if (size < 1)
        return 0;
    // The first byte chooses the kind (0 to 13, a few beyond) and the rotation.
    const int kind = data[0] % 16;
    const LineCalcContext& context = (data[0] & 0x80) ? setup.turned : setup.plain;
    const QByteArrayView line(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    LineCalcScratch scratch;
    ParsedLine parsed;
    parseSectorLine(line, SectorKind(kind), context, scratch, parsed);
    (void)lineFaultText(parsed);
    const oLinePath full = FLINECALC(line, kind, context);
    (void)full;
    return 0;
}
