/*
 * Keeps a pane's text bounded while its serial numbers only move forward.
 */
#include "comms/panehistory.h"

namespace kelm {

void appendBounded(QStringList& lines, const QString& line)
{
    lines.append(line.size() > PaneHistory::kMaxLineChars ? line.left(PaneHistory::kMaxLineChars) : line);
    if (lines.size() > PaneHistory::kMaxLines + PaneHistory::kDropBlock)
        lines.remove(0, lines.size() - PaneHistory::kMaxLines);
}

void PaneHistory::append(const QString& line)
{
    appendBounded(lines_, line);
    ++next_;
}

void PaneHistory::clear()
{
    lines_.clear();
    ++resets_;
}

void PaneHistory::assign(const QStringList& lines)
{
    lines_ = lines;
    // firstSerial() becomes the old next_, so new lines reuse no serial.
    next_ += quint64(lines.size());
    ++resets_;
}

} // namespace kelm
