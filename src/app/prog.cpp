/*
 * Derives the data folder paths from one program folder and, as a separate step, creates folders
 * on disk; working out the paths touches nothing.
 */
#include "app/prog.h"

#include <QDir>

namespace kelm {

oProg FPROGFOLDERS(const QString& cmndir)
{
    const QDir base(cmndir);
    oProg p;
    // A relative folder is resolved against the working directory here, so later changes of that
    // directory don't move it.
    p.CMNDIR = base.absolutePath();
    p.CSECDIR = base.absoluteFilePath(QStringLiteral("SectorFiles"));
    p.CCLRDIR = base.absoluteFilePath(QStringLiteral("ColorSchemes"));
    p.CPROFDIR = base.absoluteFilePath(QStringLiteral("Profiles"));
    p.CSNDDIR = base.absoluteFilePath(QStringLiteral("Sounds"));
    p.CEXAMDIR = base.absoluteFilePath(QStringLiteral("Exam"));
    return p;
}

void PMAKEFOLDERS(const oProg& prog)
{
    const QString folders[] = {prog.CSECDIR, prog.CSECDIR + QStringLiteral("/Include"), prog.CCLRDIR,
                               prog.CSNDDIR, prog.CPROFDIR};
    for (const QString& f : folders)
        QDir().mkpath(f);
}

} // namespace kelm
