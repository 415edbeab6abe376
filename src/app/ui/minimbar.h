#pragma once
// The bar the main window shrinks to when minimised (186 x 32): a drag handle and the label
// that reopens the radar.
#include <QWidget>

namespace kelm {

class HoverLabel;

class MinimBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 186;
    static constexpr int kHeight = 32;

    explicit MinimBar(QWidget* parent = nullptr);

    QWidget* handle() const { return handle_; }
    HoverLabel* label() const { return label_; }

signals:
    void reopenClicked();

private:
    QWidget* handle_ = nullptr;
    HoverLabel* label_ = nullptr;
};

} // namespace kelm
