#pragma once
// Lines of a file held in memory: CR LF, LF and a lone CR all end a line, as the file format's
// readers always accepted, and the last line may lack its end. Reading a file whole and cutting
// it into stretches of whole lines lets several threads sort one file.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <memory>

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

// The bytes of a file read whole, shared by whatever keeps views into them (the text lists of a
// sector point into the files' bytes instead of copying every line). Big files are held in
// memory backed by large pages where the system has them: the first touch of fresh memory page
// by page is a large part of reading on some machines.
class FileBytes {
public:
    FileBytes() = default;
    // The bytes of a file held in memory, shared instead of copied (raw data is copied: it
    // could go away while lines still point into it).
    static FileBytes of(const QByteArray& bytes);

    const char* data() const { return d_ ? d_->data : nullptr; }
    qsizetype size() const { return d_ ? d_->size : 0; }
    QByteArrayView view() const { return QByteArrayView(data(), size()); }
    bool contains(QByteArrayView v) const
    {
        return d_ && v.data() >= d_->data && v.data() + v.size() <= d_->data + d_->size;
    }
    bool sameAs(const FileBytes& o) const { return d_ == o.d_; }

private:
    friend bool readWholeFile(const QString&, qint64, FileBytes&, QString&);
    struct Block {
        char* data = nullptr;
        qsizetype size = 0;        // bytes filled
        std::size_t capacity = 0;  // bytes allocated; 0 when `held` owns the bytes
        QByteArray held;
        Block() = default;
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        ~Block();
    };
    // Room for `capacity` bytes, the old contents kept.
    static bool grow(std::shared_ptr<Block>& block, std::size_t capacity, qsizetype keep);
    std::shared_ptr<Block> d_;
};

// Reads a file whole; false with the reason when it cannot be opened or read, or when it is
// larger than maxBytes.
bool readWholeFile(const QString& path, qint64 maxBytes, FileBytes& out, QString& error);

} // namespace kelm
