#pragma once
// The colour file chooser: the schemes of the colour folder; OPEN on a row loads that file into
// the editor's swatches (the radar changes only with APPLY or SAVE).
#include "app/ui/toolwindow.h"

namespace kelm {

class Client;
class FileGrid;
class TfColorScheme;

class TfOpClr : public ToolWindow {
    Q_OBJECT
public:
    TfOpClr(Client& client, TfColorScheme& editor, QWidget* parent = nullptr);

    FileGrid* grid() const { return grid_; }
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void pick(const QString& path);

    Client& client_;
    TfColorScheme& editor_;
    FileGrid* grid_ = nullptr;
};

} // namespace kelm
