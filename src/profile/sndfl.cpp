/*
 * One table pairs each cue with its fixed wave file name, and both public functions walk it:
 * PSETSNDFL builds the paths, then has PCHECKSNDFL test them.
 */
#include "profile/sndfl.h"

#include <QFileInfo>

namespace kelm {

namespace {

template <typename F>
void forEachEntry(oSndFl& s, F f)
{
    f(s.SATC, "atc.wav");
    f(s.SBROAD, "broad.wav");
    f(s.SCHAT, "chat.wav");
    f(s.SGUARD, "guard.wav");
    f(s.SHOAPPR, "hoa.wav");
    f(s.SHOREQ, "hor.wav");
    f(s.SRADOTH, "radsec.wav");
    f(s.SRADPRI, "radpri.wav");
    f(s.SALLERT, "conflict.wav");
    f(s.SWALLOP, "wallop.wav");
    f(s.SINCBAY, "bay.wav");
}

} // namespace

void PSETSNDFL(oSndFl& set, const QString& csnddir)
{
    forEachEntry(set, [&](oSndPl& e, const char* file) {
        e.CFL = csnddir + QLatin1Char('/') + QLatin1String(file);
    });
    PCHECKSNDFL(set);
}

void PCHECKSNDFL(oSndFl& set)
{
    // A folder with the file's name does not count as a sound file.
    forEachEntry(set, [](oSndPl& e, const char*) { e.LISFL = !e.CFL.isEmpty() && QFileInfo(e.CFL).isFile(); });
}

} // namespace kelm
