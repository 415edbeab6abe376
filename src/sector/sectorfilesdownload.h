#pragma once
// The sector packages offered on the web folder ("info.txt").
#include <QList>
#include <QString>

namespace kelm {

struct oSectorFilesDownload {
    QString CFLNM;  // package file name in the web folder, also its local name
    QString CDESCR; // description shown in the chooser
};

inline constexpr int kMaxSectorPackages = 10000;

// Rebuilds the list from the downloaded text of "info.txt" (at most kMaxSectorPackages entries).
void PLDSSECDWNLD(QList<oSectorFilesDownload>& ASECDWNLD, const QString& text);

} // namespace kelm
