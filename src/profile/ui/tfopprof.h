#pragma once
// The profile chooser: the profiles of the profiles folder; OPEN on a row loads that profile.
#include "app/ui/toolwindow.h"

namespace kelm {

class Client;
class FileGrid;

class TfOpProf : public ToolWindow {
    Q_OBJECT
public:
    explicit TfOpProf(Client& client, QWidget* parent = nullptr);

    FileGrid* grid() const { return grid_; }
    // Lists the profiles folder anew.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void pick(const QString& path);

    Client& client_;
    FileGrid* grid_ = nullptr;
};

} // namespace kelm
