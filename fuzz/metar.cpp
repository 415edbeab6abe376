// libFuzzer target: any bytes decode as a METAR without harm and without a value out of range,
// and a list of them evaluates against a small sector.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "weather/metaranalyze.h"
#include "weather/metarlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    const kelm::oMetar m = kelm::FMETARANALYZE(kelm::oMetar{}, text);
    if (m.WNDDIR < -1 || m.WNDDIR > 360 || m.NWNDSPD < -1 || kelm::windKnots(m.NWNDSPD, m.NWNDUNIT) > 250
        || (m.NWNDGST >= 0 && m.NWNDGST <= m.NWNDSPD) || (m.NQNHUNIT == kelm::PressureUnit::None && m.QNH != 0))
        std::abort();
    const double hpa = kelm::qnhHectopascal(m);
    if (m.NQNHUNIT != kelm::PressureUnit::None && (hpa < 846 || hpa > 1101))
        std::abort();

    QList<kelm::oAirport> airports(2);
    airports[0].ICAO = text.left(4);
    airports[0].LAUTRW = true;
    airports[0].ARW.resize(2);
    airports[0].ARW[1].CRS = 270;
    airports[1].ICAO = QStringLiteral("EHAM");
    kelm::evaluateMetarList(text, airports);
    QString list;
    kelm::appendServerMetar(list, text);
    (void)kelm::FGETMETAR(text, text.left(4));
    return 0;
}
