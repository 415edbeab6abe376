/*
 * Shows the session's protocol lines in a window that polls the log. poll() copies new lines from
 * log_ into kept_, and showNew() filters and formats them into view_. Two marks keep the steps
 * apart: seenSeq_ is the last line taken from the log, shownUpTo_ the index in kept_ up to which
 * lines went through the filter. Pausing stops only the second step, so kept_ goes on filling.
 * Changing the filter or going on after a pause rebuilds the view from kept_, not from the log.
 */
#include "net/ui/tflines.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include "app/client.h"
#include "app/ui/menubar.h"
#include "app/ui/tfh.h"
#include "app/ui/windowchrome.h"

namespace kelm {

// Keeps only a reference to the log, which must outlive this window.
TfLines::TfLines(const ProtocolLog& log, QWidget* parent)
    : ToolWindow(QStringLiteral("PROTOCOL LINES"), parent)
    , log_(log)
{
    setObjectName(QStringLiteral("fLines"));
    resize(760, 420);
    auto* v = new QVBoxLayout(body());
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(4);

    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    auto* lblPrefix = new QLabel(QStringLiteral("Prefix"), body());
    edPrefix_ = new QLineEdit(body());
    edPrefix_->setObjectName(QStringLiteral("edPrefix"));
    edPrefix_->setPlaceholderText(QStringLiteral("all, or e.g. @ % #TM"));
    edPrefix_->setMaxLength(60);
    auto* lblCall = new QLabel(QStringLiteral("Call sign"), body());
    edCall_ = new QLineEdit(body());
    edCall_->setObjectName(QStringLiteral("edCall"));
    edCall_->setPlaceholderText(QStringLiteral("all"));
    edCall_->setMaxLength(20);
    btnPause_ = new FlatButton(QStringLiteral("PAUSE"), body());
    btnCopy_ = new FlatButton(QStringLiteral("COPY"), body());
    btnClear_ = new FlatButton(QStringLiteral("CLEAR"), body());
    for (QLabel* l : {lblPrefix, lblCall})
        l->setStyleSheet(QStringLiteral("color: white;"));
    row->addWidget(lblPrefix);
    row->addWidget(edPrefix_, 2);
    row->addWidget(lblCall);
    row->addWidget(edCall_, 1);
    row->addWidget(btnPause_);
    row->addWidget(btnCopy_);
    row->addWidget(btnClear_);
    v->addLayout(row);

    view_ = new QPlainTextEdit(body());
    view_->setObjectName(QStringLiteral("memLines"));
    view_->setReadOnly(true);
    view_->setLineWrapMode(QPlainTextEdit::NoWrap);
    view_->setMaximumBlockCount(kShownLines); // the view's memory is bounded too
    view_->setUndoRedoEnabled(false);
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPixelSize(12);
    view_->setFont(mono);
    view_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #202020; color: #d0d0d0; }"));
    v->addWidget(view_, 1);

    status_ = new QLabel(body());
    status_->setObjectName(QStringLiteral("lblStatus"));
    status_->setStyleSheet(QStringLiteral("color: #a0a0a0;"));
    v->addWidget(status_);

    connect(edPrefix_, &QLineEdit::textChanged, this, [this] { setFilter(edPrefix_->text(), edCall_->text()); });
    connect(edCall_, &QLineEdit::textChanged, this, [this] { setFilter(edPrefix_->text(), edCall_->text()); });
    connect(btnPause_, &FlatButton::clicked, this, [this] { setPaused(!paused_); });
    connect(btnCopy_, &FlatButton::clicked, this, &TfLines::copy);
    connect(btnClear_, &FlatButton::clicked, this, &TfLines::clearLines);

    timer_.setInterval(kPollMs);
    connect(&timer_, &QTimer::timeout, this, &TfLines::poll);
    // Opened, it shows what the log still holds from before: the lines that made a user look.
    updateStatus();
}

// The window is a child of the main window and is deleted with it. The menu's callbacks hold a
// plain pointer, so they must not run after that.
TfLines* TfLines::install(TfH& window, MenuBar& menu)
{
    auto* lines = new TfLines(window.client().session().protocolLog(), &window);
    menu.setAction(menutag::Lines, [lines] { lines->setVisible(!lines->isVisible()); },
                   [lines] { return lines->isVisible(); });
    // The menu label depends on isVisible(), so it is refreshed also when the window is closed by
    // other means than the menu.
    connect(lines, &TfLines::visibleChanged, &menu, &MenuBar::refreshLabels);
    return lines;
}

// Polls at once, so the lines of the hidden time appear without waiting for the first tick.
void TfLines::showEvent(QShowEvent* event)
{
    ToolWindow::showEvent(event);
    poll();
    timer_.start();
    emit visibleChanged(true);
}

void TfLines::hideEvent(QHideEvent* event)
{
    ToolWindow::hideEvent(event);
    timer_.stop();
    emit visibleChanged(false);
}

// Takes lines even while paused. Those the log had already discarded come back as missed and are
// added to dropped_.
void TfLines::poll()
{
    qint64 missed = 0;
    std::vector<oLoggedLine> fresh = log_.since(seenSeq_, &missed);
    dropped_ += missed;
    if (!fresh.empty())
        seenSeq_ = fresh.back().seq;
    for (oLoggedLine& l : fresh)
        kept_.push_back(std::move(l));
    if (qsizetype(kept_.size()) > kKeptLines) {
        // Indexes shift when the front is erased. Example: paused with 50300 lines and shownUpTo_
        // 100 gives an excess of 300; 200 unseen lines count as dropped and shownUpTo_ becomes 0.
        const std::size_t excess = kept_.size() - std::size_t(kKeptLines);
        // Lines not yet shown that fall out while paused are lost: counted, and said.
        if (shownUpTo_ < excess)
            dropped_ += qint64(excess - shownUpTo_);
        kept_.erase(kept_.begin(), kept_.begin() + std::ptrdiff_t(excess));
        shownUpTo_ = shownUpTo_ > excess ? shownUpTo_ - excess : 0;
    }
    if (!paused_)
        showNew(shownUpTo_);
    if (!fresh.empty() || missed > 0)
        updateStatus();
}

// Handles kept_ from fromIndex to its end and marks it all as shown, including lines the filter
// rejects; otherwise they would be tested again at each poll.
void TfLines::showNew(std::size_t fromIndex)
{
    if (fromIndex >= kept_.size()) {
        shownUpTo_ = kept_.size();
        return;
    }
    // Only the last kShownLines matching lines can stay in the view: format no more than those.
    std::vector<std::size_t> matching;
    // Walks from the newest line back, testing i before lowering it: with 10 lines and fromIndex 8
    // it visits 9, then 8. The indexes end up newest first, so the text is built in reverse.
    for (std::size_t i = kept_.size(); i-- > fromIndex && matching.size() < std::size_t(kShownLines);)
        if (filter_.matches(kept_[i].line))
            matching.push_back(i);
    shownUpTo_ = kept_.size();
    if (matching.empty())
        return;
    QString text;
    text.reserve(qsizetype(matching.size()) * 80);
    for (auto it = matching.rbegin(); it != matching.rend(); ++it) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += formatLoggedLine(kept_[*it]);
    }
    // Read before appending, because new text raises the maximum. The view follows new lines only
    // if it was at the end, so a user who scrolled up keeps the place.
    QScrollBar* bar = view_->verticalScrollBar();
    const bool atEnd = bar->value() >= bar->maximum() - 2;
    view_->appendPlainText(text);
    if (atEnd)
        bar->setValue(bar->maximum());
}

void TfLines::rebuildView()
{
    view_->clear();
    shownUpTo_ = 0;
    showNew(0);
}

// Setting an edit calls this method again from inside. With both texts new, the inner calls apply
// the filter, and the outer one finds it unchanged and returns.
void TfLines::setFilter(const QString& prefixes, const QString& callsign)
{
    if (edPrefix_->text() != prefixes)
        edPrefix_->setText(prefixes); // comes back here through textChanged
    if (edCall_->text() != callsign)
        edCall_->setText(callsign);
    const LineFilter f = LineFilter::fromText(prefixes, callsign);
    if (f.prefixes == filter_.prefixes && f.callsign == filter_.callsign)
        return;
    filter_ = f;
    // While paused the view stays as it is; setPaused(false) rebuilds it with the new filter.
    if (!paused_)
        rebuildView();
    updateStatus();
}

void TfLines::setPaused(bool paused)
{
    if (paused_ == paused)
        return;
    paused_ = paused;
    btnPause_->setText(paused_ ? QStringLiteral("GO ON") : QStringLiteral("PAUSE"));
    btnPause_->setLabelColor(paused_ ? QColor(0xC6, 0xC6, 0x00) : QColor(Qt::white));
    if (!paused_) {
        // The filter may have changed meanwhile: show everything anew then.
        rebuildView();
    }
    updateStatus();
}

// Qt separates the lines of a selection with U+2029, which other programs may not take as a line
// break.
void TfLines::copy()
{
    const QString selected = view_->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QApplication::clipboard()->setText(selected.isEmpty() ? view_->toPlainText() : selected);
}

// seenSeq_ stays, so the cleared lines do not come back with the next poll; dropped_ keeps its
// count as well.
void TfLines::clearLines()
{
    kept_.clear();
    shownUpTo_ = 0;
    view_->clear();
    updateStatus();
}

void TfLines::updateStatus()
{
    QString s = QStringLiteral("%1 lines kept").arg(kept_.size());
    if (paused_) {
        // Counts before filtering: 1200 kept and 1000 handled gives 200 waiting, even if the
        // filter will hide some of them.
        s += QStringLiteral(", paused: %1 new lines wait").arg(qsizetype(kept_.size()) - qsizetype(shownUpTo_));
    }
    if (dropped_ > 0)
        s += QStringLiteral(", %1 older lines dropped (more than the window keeps)").arg(dropped_);
    // Lines no part of the program takes: the first of each prefix is in the list, marked "!".
    if (!log_.unhandled().empty())
        s += QStringLiteral(", not handled: ") + log_.unhandledText();
    status_->setText(s);
}

} // namespace kelm
