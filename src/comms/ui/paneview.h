#pragma once
// One pane of the communication box: read-only plain text (nothing from the network is ever
// taken as rich text), selectable and copyable, bounded like its history. It follows a
// PaneHistory by serial numbers, so new lines are appended without refilling the pane.
#include <QPlainTextEdit>

namespace kelm {

class PaneHistory;

class PaneView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PaneView(QWidget* parent = nullptr);
    // Brings the view up to date with the history (appends, or refills after a reset).
    void follow(const PaneHistory& h);

signals:
    void clicked();
    void pointerEntered();
    void clearRequested(const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    double wheelLines_ = 0; // part of a line scrolled by small steps, kept for the next one
    quint64 shownUpTo_ = 0; // next serial not shown yet
    quint64 resets_ = 0;
};

} // namespace kelm
