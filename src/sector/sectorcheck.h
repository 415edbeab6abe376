#pragma once
// The sector checker's report: reads a sector file with its include files exactly as the client
// does (the include files in the "Include" folder beside it) and lists how many lines each list
// holds, how many items each parsed array holds, every line that was dropped or has no position,
// and "ok" or "failed: reason". kelm-sector-check prints it; the diagnostics bundle keeps it.
#include <QStringList>

namespace kelm {

// maxThreads: parser threads (0: one per core). ok: whether the sector could be read.
QStringList sectorCheckReport(const QString& path, bool* ok = nullptr, int maxThreads = 0);

} // namespace kelm
