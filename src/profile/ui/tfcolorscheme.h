#pragma once
// The colour scheme editor: a swatch per colour in three panels (NAV, TRAFFIC, GEO). The swatches
// are a working copy: picking colours or loading a file changes only them until APPLY or SAVE.
#include <functional>
#include <optional>

#include "app/ui/toolwindow.h"
#include "profile/colorscheme.h"

namespace kelm {

class Client;
class TfOpClr;

class TfColorScheme : public ToolWindow {
    Q_OBJECT
public:
    explicit TfColorScheme(Client& client, QWidget* parent = nullptr);
    ~TfColorScheme() override;

    // Swatches from the scheme in use.
    void PSETSHP();
    // One swatch by its file key; unknown keys are ignored.
    void PSETCLR(const QString& key, ColorValue color);
    // A colour file into the swatches; false when it cannot be read.
    bool FRDCLRFILE(const QString& path);
    // "APPLY": the swatches become the scheme in use.
    void lblApplyMouseDown();
    // "SAVE": asks a name, applies and writes the scheme.
    void save();
    // "LOAD": the colour file chooser.
    void load();

    const oColorScheme& swatches() const { return swatches_; }
    TfOpClr* chooser() const { return chooser_; }

    // The colour dialog and the name dialog, replaceable so tests need no modal loop.
    std::function<std::optional<QColor>(const QColor& current)> pickColor;
    std::function<std::optional<QString>(const QString& proposed)> askName;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void refreshSwatches();
    void swatchClicked(int field);

    Client& client_;
    oColorScheme swatches_;
    QList<QWidget*> swatchWidgets_; // by field index
    TfOpClr* chooser_ = nullptr;
};

} // namespace kelm
