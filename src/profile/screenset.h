#pragma once
// The saved geometry of one window: bounds in pixels, alpha 0..255, whether it is shown and, for
// radar views, the layer origin and zoom.
#include <QtGlobal>

namespace kelm {

struct oScreenSet {
    qint32 LEFT = 0;
    qint32 TOP = 0;
    qint32 HEIGHT = 0;
    qint32 WIDTH = 0;
    qint32 OPACY = 255;
    double XLEFT = 0;
    double XTOP = 0;
    double NZM = 1;
    bool LVIS = false;

    bool operator==(const oScreenSet&) const = default;
};

} // namespace kelm
