#pragma once
// Base of every tool window: borderless, with the 22-pixel title strip (caption left, optional
// transparency slider and maximise label, "X" right), dragged by the strip, with an optional
// bottom-right resize grip. A tool window is created once and lives until the program ends:
// closing it hides it.
#include <QWidget>

class QLabel;
class QSlider;
class QVBoxLayout;

namespace kelm {

class HoverLabel;
class ResizeGrip;
class WindowDragger;

class ToolWindow : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool stayOnTop = true;
        bool resizable = true;
        bool alphaSlider = true;
        bool maximizeLabel = false;
        QSize minimumSize{51, 51};

        // A small fixed dialog: on top, no grip, no transparency slider.
        static Options dialog()
        {
            Options o;
            o.resizable = false;
            o.alphaSlider = false;
            return o;
        }
    };

    explicit ToolWindow(const QString& caption, QWidget* parent = nullptr);
    ToolWindow(const QString& caption, const Options& options, QWidget* parent = nullptr);
    ~ToolWindow() override;

    // Subclasses put their controls into the body.
    QWidget* body() const { return body_; }
    QWidget* titleStrip() const { return strip_; }
    QLabel* captionLabel() const;
    void setCaption(const QString& caption);

    // Transparency 100 (most transparent) to 255 (opaque), as the slider shows it.
    int alpha() const { return alpha_; }
    void setAlpha(int alpha);
    QSlider* alphaSlider() const { return alphaSlider_; }

    void toggleMaximized();

    // The ini file where tool windows keep the places the user gave them between runs (empty:
    // kept for this run only). A window that was never placed opens beside the radar, at the
    // main window's right edge below its bars, not at the screen's corner.
    static void setPlacesFile(const QString& path);

signals:
    void closedByUser();
    void alphaChanged(int alpha);
    void movedByUser(const QPoint& topLeft);
    void resizedByUser(const QSize& size);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build(const QString& caption, const Options& options);
    void placeFirstTime();
    void storePlace();
    QString placeKey() const;

    QWidget* strip_ = nullptr;
    QLabel* caption_ = nullptr;
    QSlider* alphaSlider_ = nullptr;
    HoverLabel* maximize_ = nullptr;
    HoverLabel* close_ = nullptr;
    QWidget* body_ = nullptr;
    ResizeGrip* grip_ = nullptr;
    WindowDragger* dragger_ = nullptr;
    int alpha_ = 255;
    QRect normalGeometry_;
    bool placed_ = false;
    bool dialog_ = false; // no grip and no transparency slider: centred over the main window
};

} // namespace kelm
