#pragma once
// Bit strings: a 32-bit value as 32 characters '0'/'1', most significant bit first.
#include <QString>

namespace kelm {

QString FINTTOBIN(quint32 value);
// Inverse of FINTTOBIN for any length: 0 when a character is not '0' or '1'. Bits beyond the
// 32 lowest are dropped.
qint32 FBINTOINT(QStringView text);

} // namespace kelm
