// libFuzzer target: colour files and sector colour texts must take any bytes without harm.
#include <cstddef>
#include <cstdint>

#include "profile/colorfile.h"
#include "sector/colortext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    kelm::oColorScheme scheme;
    kelm::parseColorFile(bytes, scheme);
    // A scheme written and read back is the same scheme.
    kelm::oColorScheme back;
    kelm::parseColorFile(kelm::formatColorFile(scheme), back);
    if (!(back == scheme))
        __builtin_trap();
    (void)kelm::FTRCLR(QString::fromLatin1(bytes));
    return 0;
}
