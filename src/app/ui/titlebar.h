#pragma once
// The main window's own 22-pixel title strip: caption, UTC clock, minimise, maximise/restore and
// close. The glyphs of lblMinimize and lblWState keep the symbol-font codes the forms use:
// "0" minimise, "1" maximise, "2" restore.
#include <QWidget>

class QLabel;

namespace kelm {

class HoverLabel;

class TitleBar : public QWidget {
    Q_OBJECT
public:
    explicit TitleBar(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const;
    void setClock(const QString& line);
    // "2" (restore) when maximised, "1" (maximise) otherwise.
    void setMaximizedGlyph(bool maximized);

    QLabel* lblCaption() const { return lblCaption_; }
    QLabel* lblUTC() const { return lblUTC_; }
    HoverLabel* lblMinimize() const { return lblMinimize_; }
    HoverLabel* lblWState() const { return lblWState_; }
    HoverLabel* lblWClose() const { return lblWClose_; }

signals:
    void minimizeClicked();
    void stateClicked();
    void closeClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* lblCaption_ = nullptr;
    QLabel* lblUTC_ = nullptr;
    HoverLabel* lblMinimize_ = nullptr;
    HoverLabel* lblWState_ = nullptr;
    HoverLabel* lblWClose_ = nullptr;
};

} // namespace kelm
