#pragma once
// The program folder and the data folders beside it.
#include <QString>

namespace kelm {

// Name of the program file in the program folder; a self-update leaves the replaced one
// behind as this name + ".old".
inline constexpr char kProgramFile[] = "kelm-atc";

struct oProg {
    QString CMNDIR;   // program folder (the working directory at start-up)
    QString CSECDIR;  // CMNDIR/SectorFiles
    QString CCLRDIR;  // CMNDIR/ColorSchemes
    QString CPROFDIR; // CMNDIR/Profiles
    QString CSNDDIR;  // CMNDIR/Sounds
    QString CEXAMDIR; // CMNDIR/Exam (made when the first exam is saved, not at start-up)
};

// The folder paths below a program folder.
oProg FPROGFOLDERS(const QString& cmndir);

// Creates the missing data folders: SectorFiles, SectorFiles/Include, ColorSchemes, Sounds,
// Profiles. A folder that cannot be created is skipped; whatever needs it reports its own error.
void PMAKEFOLDERS(const oProg& prog);

} // namespace kelm
