// libFuzzer target: the profile reader must take any bytes without harm.
#include <cstddef>
#include <cstdint>

#include "profile/profilefile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kelm::oProfFile prof;
    kelm::oPreferences pref;
    kelm::oSndFl snd;
    kelm::parseProfile(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)),
                       kelm::ProfileData{prof, pref, snd});
    // What was read must write out again.
    const QByteArray text = kelm::formatProfile(prof, pref, snd, prof.CIN);
    return text.isEmpty() ? 1 : 0;
}
