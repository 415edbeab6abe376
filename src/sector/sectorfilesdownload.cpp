#include "sector/sectorfilesdownload.h"

#include <QStringList>

namespace kelm {

void PLDSSECDWNLD(QList<oSectorFilesDownload>& ASECDWNLD, const QString& text)
{
    ASECDWNLD.clear();
    QString t = text;
    t.replace(QLatin1String(";;"), QLatin1String("; ;"));
    for (QString line : t.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringList f = line.split(QLatin1Char(';'));
        if (f.size() < 2)
            continue;
        // A list is a few dozen packages; names and descriptions are cut to what a row shows.
        if (ASECDWNLD.size() >= kMaxSectorPackages)
            break;
        ASECDWNLD.append({f.at(0).left(255), f.at(1).left(200)});
    }
}

} // namespace kelm
