#pragma once
// A button of the menu bar, its drop-down lists and the display toggle bar: a filled shape with
// a label on top; the label's colour (and underline) shows state, the shape's fill the hover.
// Buttons are identified by their tag, as the bars' tables name them.
#include <QColor>
#include <QWidget>

namespace kelm {

class BarButton : public QWidget {
    Q_OBJECT
public:
    BarButton(int tag, const QString& caption, int fontPixels, QWidget* parent = nullptr);

    int tag() const { return tag_; }
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    void setFills(const QColor& normal, const QColor& hover);
    void setLabelColor(const QColor& c);
    QColor labelColor() const { return label_; }
    void setUnderline(bool on);
    bool underline() const { return underline_; }
    // A small function-key marker at the left ("F4"), its own font size and colour; a press on
    // it counts as a press on the button.
    void setMarker(const QString& text, int fontPixels, const QColor& colour);
    QSize sizeHint() const override;
    bool hovered() const { return hover_; }

signals:
    void pressed(int tag);
    void entered(int tag);
    void left(int tag);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect markerRect() const;

    int tag_;
    QString caption_;
    QFont font_;
    QColor fill_;
    QColor hoverFill_;
    QColor label_;
    bool underline_ = false;
    bool hover_ = false;
    bool down_ = false;
    QString marker_;
    QFont markerFont_;
    QColor markerColour_;
};

} // namespace kelm
