#pragma once
// Pieces of the borderless window look shared by the main window and every tool window:
// a label that reacts to hover, the drag-by-title-strip behaviour, a resize grip and a flat button.
#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QPoint>
#include <QSize>

namespace kelm {

// Window colours of the forms, as colour numbers ($BBGGRR).
namespace chrome {
constexpr quint32 kWindowBack = 7368816;   // grey background of windows
constexpr quint32 kStripBack = 3158064;    // title strip
constexpr quint32 kLabelOn = 16777215;     // white: state on
constexpr quint32 kLabelOff = 9737364;     // grey: state off
constexpr quint32 kLabelShown = 50886;     // menu entry of a shown window
constexpr int kStripHeight = 22;
QFont uiFont(int pointSize, bool bold = false);
} // namespace chrome

// The drag state shared by title strips and grips: the pointer position within the pressed
// control while a drag runs.
struct oScreenMove {
    bool LMOVE = false;
    int X = 0;
    int Y = 0;
};

// A label used as a small button: clicked on release inside, with hover colour or bold.
class HoverLabel : public QLabel {
    Q_OBJECT
public:
    explicit HoverLabel(const QString& text, QWidget* parent = nullptr);
    void setHoverColor(const QColor& normal, const QColor& hover);
    void setHoverBold(bool on) { hoverBold_ = on; }

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyHover(bool hover);
    QColor normal_;
    QColor hover_;
    bool hasColors_ = false;
    bool hoverBold_ = false;
    bool pressed_ = false;
};

// Moves a top-level window while the left button is held on any watched widget
// (new position = pointer + window position - stored offset).
class WindowDragger : public QObject {
    Q_OBJECT
public:
    explicit WindowDragger(QWidget* window);
    void watch(QWidget* handle);
    const oScreenMove& state() const { return move_; }

signals:
    void moved(const QPoint& topLeft);
    void pressed();
    // The first move of a press: a window may change its geometry here (a maximised window
    // returns to its normal size); the pointer then keeps its place on the window where it
    // still can.
    void dragStarted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    oScreenMove move_;
    QPoint pressGlobal_;
    bool started_ = false;
};

// Bottom-right grip: resizes its window by the pointer's displacement, refusing a width or a
// height below the minimum.
class ResizeGrip : public QWidget {
    Q_OBJECT
public:
    explicit ResizeGrip(QWidget* window, QWidget* parent = nullptr);
    void setMinimum(const QSize& s) { minimum_ = s; }
    // The resize step itself, shared with keyboard/tests: returns whether the size changed.
    bool resizeBy(const QPoint& delta);

signals:
    void resized(const QSize& size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* window_;
    QSize minimum_{51, 51};
    oScreenMove move_;
    QPoint last_;
};

// A filled shape with a label on top; the label colour shows the state.
class FlatButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit FlatButton(const QString& text, QWidget* parent = nullptr);
    void setFill(const QColor& fill) { fill_ = fill; update(); }
    void setLabelColor(const QColor& c) { label_ = c; update(); }
    QColor labelColor() const { return label_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QColor fill_;
    QColor label_;
    bool hover_ = false;
};

} // namespace kelm
