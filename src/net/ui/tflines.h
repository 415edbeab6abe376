#pragma once
// The protocol inspector "PROTOCOL LINES": the session's lines in and out as they go, with time,
// direction and prefix; filtered by prefixes and a call sign, paused without losing lines, copied
// to the clipboard. It reads the session's protocol log on a timer while it is shown and does
// nothing at all while hidden (the log itself keeps the lines of the meantime, up to its size).
#include <QTimer>

#include <deque>

#include "app/ui/toolwindow.h"
#include "net/protocollog.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace kelm {

class FlatButton;
class MenuBar;
class TfH;

class TfLines : public ToolWindow {
    Q_OBJECT
public:
    static constexpr int kPollMs = 250;
    // Lines held for filtering and while paused, and lines shown.
    static constexpr qsizetype kKeptLines = 50000;
    static constexpr int kShownLines = 5000;

    explicit TfLines(const ProtocolLog& log, QWidget* parent = nullptr);

    // The LINES entry of the PROFILE menu opens and closes it.
    static TfLines* install(TfH& window, MenuBar& menu);

    void setFilter(const QString& prefixes, const QString& callsign);
    void setPaused(bool paused);
    bool isPaused() const { return paused_; }
    // Copies the selected text, or every line shown when nothing is selected.
    void copy();
    // Empties the window (not the log).
    void clearLines();
    // Takes what is new in the log (the timer does this while shown).
    void poll();

    QPlainTextEdit* view() const { return view_; }
    QLineEdit* prefixEdit() const { return edPrefix_; }
    QLineEdit* callsignEdit() const { return edCall_; }
    FlatButton* pauseButton() const { return btnPause_; }
    qsizetype keptLines() const { return qsizetype(kept_.size()); }
    // Lines lost because more came than the window keeps (or than the log held while hidden).
    qint64 droppedLines() const { return dropped_; }
    QLabel* statusLabel() const { return status_; }

signals:
    void visibleChanged(bool shown);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuildView();
    void showNew(std::size_t fromIndex);
    void updateStatus();

    const ProtocolLog& log_;
    QTimer timer_;
    qint64 seenSeq_ = 0;
    std::deque<oLoggedLine> kept_;
    std::size_t shownUpTo_ = 0; // kept_ index up to which the view has been given lines
    qint64 dropped_ = 0;
    bool paused_ = false;
    LineFilter filter_;

    QPlainTextEdit* view_ = nullptr;
    QLineEdit* edPrefix_ = nullptr;
    QLineEdit* edCall_ = nullptr;
    FlatButton* btnPause_ = nullptr;
    FlatButton* btnCopy_ = nullptr;
    FlatButton* btnClear_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace kelm
