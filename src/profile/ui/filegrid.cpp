/*
 * Keeps the full paths beside the shown names in the same order, so a clicked row number finds its
 * path.
 */
#include "profile/ui/filegrid.h"

#include <QFileInfo>

namespace kelm {

FileGrid::FileGrid(QWidget* parent)
    : ActionGrid(QStringLiteral("NAME"), QStringLiteral("OPEN"), Action::Open, parent)
{
    // For a row outside the list value() gives an empty path.
    connect(this, &ActionGrid::actionRequested, this, [this](int row) { emit openRequested(paths_.value(row)); });
}

void FileGrid::setFiles(const QStringList& paths)
{
    paths_ = paths;
    QStringList names;
    names.reserve(paths.size());
    for (const QString& p : paths)
        names << QFileInfo(p).completeBaseName();
    setRows(names);
}

} // namespace kelm
