/*
 * Fixed lookups from rating numbers to short names, and from a call-sign suffix through a facility
 * number to a range: "_TWR" gives 4, and 4 gives 100. Unknown input gets a fallback value, not an
 * error.
 */
#include "net/ratings.h"

#include <array>

namespace kelm {

QString FATCRAT(int rating)
{
    // The rating is the index, so the order must not change. Rating 0 gives two blanks, unlike the
    // empty string for a number outside the table.
    static const std::array<const char*, 13> names = { "  ", "OBS", "AS1", "AS2", "AS3", "ADC", "APC",
        "ACC", "SEC", "SAI", "CAI", "SUP", "ADM" };
    if (rating < 0 || rating >= int(names.size()))
        return {};
    return QString::fromLatin1(names[size_t(rating)]);
}

QString FPILOTRAT(int rating)
{
    static const std::array<const char*, 11> names = { "", "OBS", "FS1", "FS2", "FS3", "PP", "SPP", "CP",
        "ATP", "SFI", "CFI" };
    if (rating < 0 || rating >= int(names.size()))
        return {};
    return QString::fromLatin1(names[size_t(rating)]);
}

int FSTRTOFACILITY(const QString& suffix)
{
    // The caller cuts the suffix off: a whole "EHAM_TWR" would give 0.
    if (suffix == QLatin1String("_FSS"))
        return 1;
    if (suffix == QLatin1String("_DEL"))
        return 2;
    if (suffix == QLatin1String("_GND"))
        return 3;
    if (suffix == QLatin1String("_TWR"))
        return 4;
    if (suffix == QLatin1String("_APP") || suffix == QLatin1String("_DEP"))
        return 5;
    if (suffix == QLatin1String("_CTR"))
        return 6;
    return 0;
}

int FFACILITYTORANGE(int facility, int supervisorLevel)
{
    switch (facility) {
    case 0:
        // Level 10 itself still gets 300; the level has no effect on other facilities.
        return supervisorLevel > 10 ? 1500 : 300;
    case 1:
        return 1000;
    case 2:
    case 3:
        return 10;
    case 4:
        return 100;
    case 5:
        return 200;
    case 6:
        return 1000;
    default:
        return 300;
    }
}

} // namespace kelm
