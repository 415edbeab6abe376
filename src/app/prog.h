#pragma once
// The program folder and the data folders beside it (RKELCPR). The program folder is the working
// directory at start-up.
#include <QString>

namespace kelm {

struct oProg {
    QString CMNDIR;   // program folder
    QString CSECDIR;  // CMNDIR/SectorFiles
    QString CCLRDIR;  // CMNDIR/ColorSchemes
    QString CPROFDIR; // CMNDIR/Profiles
    QString CSNDDIR;  // CMNDIR/Sounds
    QString CEXAMDIR; // CMNDIR/Exam
};

// The folders below `mainDir` (not created here).
inline oProg progFolders(const QString& mainDir)
{
    return oProg{mainDir, mainDir + QStringLiteral("/SectorFiles"), mainDir + QStringLiteral("/ColorSchemes"),
                 mainDir + QStringLiteral("/Profiles"), mainDir + QStringLiteral("/Sounds"),
                 mainDir + QStringLiteral("/Exam")};
}

} // namespace kelm
