#pragma once
// The settings screen: every numeric and yes/no preference as a slider with its value, acting the
// moment the slider moves. Nothing is written to disk until the profile is saved.
#include <vector>

#include "app/ui/toolwindow.h"

class QFontComboBox;
class QLabel;
class QSlider;

namespace kelm {

class Client;

class TfSet : public ToolWindow {
    Q_OBJECT
public:
    explicit TfSet(Client& client, QWidget* parent = nullptr);
    ~TfSet() override;

    // Fills every slider, label and font list from the preferences without acting on them.
    void PSETDATA();

    // True while PSETDATA fills the screen: handlers only move sliders and labels then.
    bool LSETDAT = false;

    QSlider* slider(const QString& name) const;
    QLabel* valueLabel(const QString& name) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Row;
    void build();
    void onSlider(int index, int value);
    void updateLabel(int index, int value);
    void updateCursorPictures();
    void onFont(int which, const QString& family);

    Client& client_;
    std::vector<Row> rows_;
    QFontComboBox* fonts_[3] = {};
};

} // namespace kelm
