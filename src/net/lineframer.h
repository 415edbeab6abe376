#pragma once
// Framing of the network line protocol: UTF-8 lines, CR LF out; in, lines end at LF, a CR right
// before the LF is removed and empty lines are skipped. Lines longer than a cap (or a stream that
// runs past the cap without a line end) are dropped whole, and the stream goes on after the next LF.
// Control characters and bidirectional marks are removed from every line (net/displaytext.h).
#include <QByteArray>
#include <QString>

#include <functional>

namespace kelm {

// Outgoing form of one protocol line: UTF-8 with CR LF.
QByteArray frameLine(const QString& line);

class LineFramer {
public:
    static constexpr qsizetype kMaxLineBytes = 64 * 1024;

    using LineSink = std::function<void(const QString& line)>;

    explicit LineFramer(qsizetype maxLineBytes = kMaxLineBytes)
        : maxLine_(maxLineBytes) { }

    // Splits the bytes into lines and hands every complete, non-empty line to sink, in order.
    // A partial line is kept until its end arrives.
    void feed(const char* data, qsizetype size, const LineSink& sink);
    void feed(const QByteArray& bytes, const LineSink& sink) { feed(bytes.constData(), bytes.size(), sink); }

    // Forgets a partial line (a new connection starts clean).
    void reset();

    qsizetype pendingBytes() const { return pending_.size(); }
    quint64 droppedLines() const { return dropped_; }

private:
    void emitLine(const char* begin, qsizetype size, const LineSink& sink);

    QByteArray pending_;
    qsizetype maxLine_;
    bool discarding_ = false; // inside an overlong line: skip up to its LF
    quint64 dropped_ = 0;
};

} // namespace kelm
