#pragma once
// The controller's choice of which VORs, NDBs and fixes the map shows (their LVIS flags). Fixes
// of type 3 are never drawn and never switched on.
#include <QString>

#include "sector/sector.h"

namespace kelm {

enum class NavaidType { Vor = 0, Ndb = 1, Fix = 2 };

inline constexpr int kFixNeverDrawn = 3;

LinePathArray& navaidList(oSector& sector, NavaidType type);
// "VORs Selection", "NDBs Selection", "FIXES Selection".
QString navaidSelectionCaption(NavaidType type);
// Inverts one element's flag (a fix of type 3 stays as it is). True when it changed.
bool toggleNavaid(oSector& sector, NavaidType type, qsizetype index);
// "SELECT ALL" (fixes: those that can be drawn) and "SELECT NONE".
void selectAllNavaids(oSector& sector, NavaidType type, bool on);
// The fix buttons: terminal fixes (types 1 and 2), en-route fixes (types 0 and 2), boundary fixes.
enum class FixGroup { Terminal, Enroute, Boundary };
void toggleFixGroup(oSector& sector, FixGroup group);
// The row the find text moves to: the last element whose identifier begins with it; an empty
// text gives the first; -1 when none matches.
qsizetype findNavaid(const LinePathArray& list, const QString& text);

} // namespace kelm
