#pragma once
// The sound settings window "SOUNDS": one row per cue with an on/off slider, "Yes"/"No" and a
// play symbol that plays the cue's file (shown only when the file exists).
#include <QList>

#include "app/ui/toolwindow.h"

class QLabel;
class QSlider;

namespace kelm {

struct oSndFl;
class HoverLabel;
class SoundCues;

class TfSound : public ToolWindow {
    Q_OBJECT
public:
    // The rows' cues, top to bottom.
    static const QList<int>& rowCues();

    TfSound(oSndFl& set, SoundCues& cues, QWidget* parent = nullptr);

    QSlider* slider(int row) const { return rows_.at(row).slider; }
    QLabel* yesNo(int row) const { return rows_.at(row).yesNo; }
    HoverLabel* playLabel(int row) const { return rows_.at(row).play; }
    void refresh();

signals:
    void visibleChanged(bool shown);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Row {
        QSlider* slider = nullptr;
        QLabel* yesNo = nullptr;
        HoverLabel* play = nullptr;
    };
    oSndFl& set_;
    SoundCues& cues_;
    QList<Row> rows_;
};

} // namespace kelm
