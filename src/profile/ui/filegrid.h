#pragma once
// The two-column file list of the profile and colour choosers: "NAME" and "OPEN", one file a row.
// A click in the OPEN column asks to open that file; a click in the name selects the row only.
#include "app/ui/actiongrid.h"

namespace kelm {

class FileGrid : public ActionGrid {
    Q_OBJECT
public:
    explicit FileGrid(QWidget* parent = nullptr);

    // Shows these files (full paths), named without folder and extension.
    void setFiles(const QStringList& paths);
    QStringList files() const { return paths_; }

    // The OPEN cell of a file row, for tests and keyboard use.
    void openRow(int fileRow) { activateRow(fileRow); }

signals:
    void openRequested(const QString& path);

private:
    QStringList paths_;
};

} // namespace kelm
