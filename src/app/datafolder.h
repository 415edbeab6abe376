#pragma once
// Where the program keeps its data folders (profiles, sectors, colour schemes, sounds, recordings,
// diagnostics, exams).
//
// - An explicit folder (the command line's --folder) always wins.
// - An installed copy is one whose shared data sits beside its program as an install lays it out
//   (<prefix>/bin/kelm-atc and <prefix>/share/kelm-atc/demo). It keeps its data in the user's own
//   data location and fills it from the shared demo data on its first start, so upgrades never
//   touch what the controller changed.
// - Anything else (run from the build or source tree) uses the working directory, as the run
//   script's run/ folder expects.
#include <QString>

namespace kelm {

struct InstallLayout {
    QString shareDir;      // <prefix>/share/kelm-atc when installed, empty otherwise
    bool installed = false;
    bool packaged = false; // installed by the system's package manager, which owns the files
};

// The layout as seen from the folder that holds the program file.
InstallLayout FINSTALLLAYOUT(const QString& programDir);

// The program folder (CMNDIR) to use.
QString FDATAFOLDER(const InstallLayout& layout, const QString& explicitFolder, const QString& workingDir,
                    const QString& userDataLocation);

enum class SeedResult { Kept, Seeded, Failed };

// On a first start (the folder missing or empty) copies the demo data into it and names its
// profile in "last.ini" so the demo opens. A folder with anything in it is never touched.
SeedResult PSEEDDATAFOLDER(const QString& folder, const QString& demoDir, QString* error);

// Whether a self-update may replace the program's files: never when a package manager owns them.
inline bool selfUpdateMayReplaceFiles(const InstallLayout& layout) { return !layout.packaged; }

} // namespace kelm
