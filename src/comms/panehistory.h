#pragma once
// The lines of one pane of the communication box, bounded: a long session keeps the newest
// kMaxLines lines. Old lines are dropped in blocks so that appending stays cheap.
// A view follows it by serial numbers: line i of lines() has serial firstSerial() + i.
#include <QStringList>

namespace kelm {

class PaneHistory {
public:
    static constexpr qsizetype kMaxLines = 5000;
    static constexpr qsizetype kDropBlock = 500;
    static constexpr qsizetype kMaxLineChars = 2000; // a longer line is cut

    void append(const QString& line);
    void clear();
    // Replaces every line (the private pane shows the selected conversation).
    void assign(const QStringList& lines);

    const QStringList& lines() const { return lines_; }
    qsizetype size() const { return lines_.size(); }
    bool isEmpty() const { return lines_.isEmpty(); }
    quint64 firstSerial() const { return next_ - quint64(lines_.size()); }
    quint64 nextSerial() const { return next_; }
    // Changes that a view cannot follow line by line (cleared, replaced) bump this.
    quint64 resets() const { return resets_; }

private:
    QStringList lines_;
    quint64 next_ = 0;
    quint64 resets_ = 0;
};

// Bounds a list of lines the same way (the conversations keep their text as lines).
void appendBounded(QStringList& lines, const QString& line);

} // namespace kelm
