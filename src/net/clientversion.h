#pragma once
// The program's version, defined once here: the title line, the diagnostics bundle and kelm-sim
// show it, and the client announces it to the network, where the peers read it as a version
// number with one decimal and a revision number ("1.1.57").
#include <QString>

namespace kelm {

inline constexpr char kProgramVersion[] = "1.1.57";

inline QString clientVersionText()
{
    return QString::fromLatin1(kProgramVersion);
}

} // namespace kelm
