#include "sector/sectorfilesdownload.h"

#include <QStringList>

namespace kelm {

void PLDSSECDWNLD(QList<oSectorFilesDownload>& ASECDWNLD, const QString& text)
{
    ASECDWNLD.clear();
    // Read in place, one line at a time, and no further than the list may hold: a huge download
    // does not hold up the window.
    for (QStringView line : QStringView(text).tokenize(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype semi = line.indexOf(QLatin1Char(';'));
        if (semi < 0)
            continue;
        // A list is a few dozen packages; names and descriptions are cut to what a row shows.
        if (ASECDWNLD.size() >= kMaxSectorPackages)
            break;
        const QStringView rest = line.mid(semi + 1);
        const qsizetype end = rest.indexOf(QLatin1Char(';'));
        // An empty field reads as one blank (";;" is taken as "; ;").
        const QStringView name = line.left(semi), descr = end < 0 ? rest : rest.left(end);
        ASECDWNLD.append({ name.isEmpty() ? QStringLiteral(" ") : name.left(255).toString(),
            descr.isEmpty() ? QStringLiteral(" ") : descr.left(200).toString() });
    }
}

} // namespace kelm
