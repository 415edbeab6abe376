#pragma once
// The version the client announces to the network ("1.1.57"): a version number written with one
// decimal and a revision number.
#include <QString>

namespace kelm {

constexpr double KELC_VER_NO = 1.1;
constexpr int KELC_REV_NO = 57;

inline QString clientVersionText()
{
    return QString::number(KELC_VER_NO, 'f', 1) + QLatin1Char('.') + QString::number(KELC_REV_NO);
}

} // namespace kelm
