#pragma once
// A controller position and its frequency, as a sector's "[ATC]" section lists them.
#include <QString>

namespace kelm {

struct oATCFreq {
    QString CPOS;  // station call sign, at most 20 characters
    QString CFREQ; // frequency text, at most 7 characters
};

} // namespace kelm
