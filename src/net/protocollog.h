#pragma once
// The session's protocol log: the last lines in and out, with their time and direction, in a
// bounded ring (kCapacity lines). The session writes every line here as its log shows it (the
// sign-on password already "****"); the protocol inspector reads what is new from it on its
// own timer, and the diagnostics bundle takes the last minutes of it. Nothing here is written to
// disk.
#include <QString>
#include <QStringList>

#include <vector>

namespace kelm {

struct oLoggedLine {
    qint64 seq = 0;     // 1, 2, ... over the whole run
    qint64 msUtc = 0;   // ms since 1970 (UTC)
    char dir = '<';     // '<' received, '>' sent, '!' a note of the program's own about a line
    QString line;
};

// Received lines that no handler took, by prefix.
struct oUnhandledPrefix {
    QString prefix;
    qint64 count = 0;
};

class ProtocolLog {
public:
    static constexpr qsizetype kCapacity = 50000;
    // Longer lines are kept cut to this (a flood of huge lines must not hold much memory).
    static constexpr qsizetype kMaxLineChars = 4096;
    // And the text held is bounded as a whole: the oldest lines go first (50,000 lines of 4,096
    // characters would be 400 MB).
    static constexpr qsizetype kMaxBytes = 16 * 1024 * 1024;

    explicit ProtocolLog(qsizetype capacity = kCapacity);

    void append(char dir, const QString& line);
    void append(char dir, const QString& line, qint64 msUtc);
    // Sequence number of the newest line (0: none yet).
    qint64 lastSeq() const { return next_ - 1; }
    qsizetype size() const { return size_; }
    // What the held lines' text takes (UTF-16).
    qsizetype bytes() const { return bytes_; }
    // The lines after seq that are still held, oldest first; *missed counts those after seq
    // that the ring no longer holds.
    std::vector<oLoggedLine> since(qint64 seq, qint64* missed = nullptr) const;
    // The lines of the last `ms` before the newest line's time, oldest first.
    std::vector<oLoggedLine> lastMs(qint64 ms) const;
    void clear();

    // A received line that no handler took: counted by its prefix. True the first time the
    // prefix comes since the last resetUnhandled() (the caller says so, once). Prefixes beyond
    // kMaxUnhandledPrefixes are counted together under "?".
    static constexpr qsizetype kMaxUnhandledPrefixes = 64;
    bool countUnhandled(const QString& line);
    const std::vector<oUnhandledPrefix>& unhandled() const { return unhandled_; }
    void resetUnhandled() { unhandled_.clear(); }
    // "=A 3, $HO 1": what unhandled() holds, as the inspector shows it.
    QString unhandledText() const;

private:
    std::vector<oLoggedLine> ring_;
    qsizetype head_ = 0;  // where the next line goes
    qsizetype size_ = 0;
    qsizetype bytes_ = 0;
    qint64 next_ = 1;
    std::vector<oUnhandledPrefix> unhandled_;
};

// The message prefix of a protocol line as the dispatcher sees it: "@" and "%" one character,
// "=x", "!x" and "&D" two, the "#" and "$" families three.
QString linePrefix(const QString& line);

// What the inspector shows: prefixes (any of them; none = all), each a family's whole prefix or
// more of the line's start ("@N": the position reports in mode N; "@" all of them), and a call
// sign that one of the line's fields must be (none = all).
struct LineFilter {
    QStringList prefixes;
    QString callsign;

    // From what a user types: prefixes separated by blanks or commas, e.g. "@ %" or "#TM,$FP".
    static LineFilter fromText(const QString& prefixes, const QString& callsign);
    bool isEmpty() const { return prefixes.isEmpty() && callsign.isEmpty(); }
    bool matches(const QString& line) const;
};

// "12:40:01.123 < #TM  #TMEHAM_TWR:..." (UTC time), as the inspector and the bundle write it.
QString formatLoggedLine(const oLoggedLine& l);

} // namespace kelm
