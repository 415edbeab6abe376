#pragma once
// Lines of a file held in memory: CR LF, LF and a lone CR all end a line, as the file format's
// readers always accepted, and the last line may lack its end. Reading a file whole and cutting
// it into stretches of whole lines lets several threads sort one file.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace kelm {

// The first CR or LF in [p, end), or end.
const char* findLineEnd(const char* p, const char* end);

class ByteLines {
public:
    // firstLine: the number of the line at `begin` (1-based).
    ByteLines(const char* begin, const char* end, qint64 firstLine)
        : p_(begin)
        , end_(end)
        , line_(firstLine - 1)
    {
    }

    // The next line without its end; false after the last.
    bool next(QByteArrayView& line)
    {
        if (p_ >= end_)
            return false;
        const char* e = findLineEnd(p_, end_);
        line = QByteArrayView(p_, e - p_);
        if (e < end_)
            e += (*e == '\r' && e + 1 < end_ && e[1] == '\n') ? 2 : 1;
        p_ = e;
        ++line_;
        return true;
    }
    // The number of the line last returned.
    qint64 lineNumber() const { return line_; }
    // Where the next line starts.
    const char* position() const { return p_; }

private:
    const char* p_;
    const char* end_;
    qint64 line_;
};

// A stretch of whole lines of a file in memory.
struct LineStretch {
    const char* begin = nullptr;
    const char* end = nullptr;
    qint64 firstLine = 1; // number of the line at begin
    qint64 lines = 0;     // lines in the stretch, once counted
};

// Cuts `bytes` into stretches of about `size` bytes, each ending after a LF (a LF always ends
// a line, alone or after its CR). Line numbers are not set.
QList<LineStretch> cutIntoStretches(QByteArrayView bytes, qsizetype size);

// Reads a file whole; false with the reason when it cannot be opened or read, or when it is
// larger than maxBytes.
bool readWholeFile(const QString& path, qint64 maxBytes, QByteArray& out, QString& error);

} // namespace kelm
