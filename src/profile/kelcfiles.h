#pragma once
// The names of the files a profile uses (RCPROF.RFL) or that are loaded now (RCFILES).
#include <QString>

namespace kelm {

struct oKELCFiles {
    QString CSECTOR; // full path of a sector file
    QString CCOLOR;  // full path of a colour scheme file
    QString CSOUND;  // a sound set name (kept with the profile only)

    bool operator==(const oKELCFiles&) const = default;
};

} // namespace kelm
