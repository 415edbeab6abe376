#pragma once
// Window state of the main window, kept by the program itself (a borderless window gets no help
// from a window manager, and none may run): maximised to the screen's work area, normal at the
// saved bounds, or minimised to the small bar. The saved bounds are the main window's rectangle
// in the profile; they change when the window is dragged or resized in normal state.
#include <QObject>
#include <QRect>

class QWidget;

namespace kelm {

class FrameState : public QObject {
    Q_OBJECT
public:
    // The saved bounds start as the profile's defaults.
    static constexpr QRect kDefaultBounds{110, 50, 1000, 750};

    explicit FrameState(QWidget* window);

    bool isMaximized() const { return maximized_; }
    bool isMinimized() const { return minimized_; }
    QRect savedBounds() const { return saved_; }
    // A loaded profile sets the bounds; a window in normal state takes them at once.
    void setSavedBounds(const QRect& bounds);

    void maximize();
    void showNormal();
    void toggleMaximized();
    void minimize(const QSize& barSize);
    void restore();

    // A drag begins: a maximised window returns to its normal size first.
    void beginDrag();
    // The window was dragged to topLeft / resized by the grip.
    void noteMoved(const QPoint& topLeft);
    void noteResized(const QSize& size);

signals:
    // Maximised/normal or minimised/restored changed; the window updates its pages and glyph.
    void stateChanged();
    void savedBoundsChanged(const QRect& bounds);

private:
    QRect screenArea() const;
    void storeBounds(const QRect& bounds);

    QWidget* window_;
    bool maximized_ = true;
    bool minimized_ = false;
    QRect saved_ = kDefaultBounds;
};

} // namespace kelm
