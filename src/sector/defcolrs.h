#pragma once
// A named colour of a sector's "[DEFINE]" section.
#include <QString>

namespace kelm {

struct oDefColrs {
    QString CDESCR; // the name, at most 50 characters
    QString CCLR;   // the colour as written, at most 15 characters
};

} // namespace kelm
