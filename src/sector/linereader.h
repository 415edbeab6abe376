#pragma once
// Reads a text file line by line as bytes, fast: CR LF, LF and a lone CR all end a line, as the
// file format's readers always accepted. A line may be any length (garbage files included).
#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>

namespace kelm {

class LineReader {
public:
    explicit LineReader(QIODevice& device);

    // The next line without its end, valid until the next call. False at the end of the file
    // or on a read error (see failed()).
    bool next(QByteArrayView& line);
    bool failed() const { return failed_; }
    // 1-based number of the line last returned.
    qint64 lineNumber() const { return lineNumber_; }

private:
    bool fill();

    QIODevice& device_;
    QByteArray buffer_;
    qsizetype begin_ = 0; // start of unread data
    qsizetype end_ = 0;   // end of valid data
    bool eof_ = false;
    bool failed_ = false;
    qint64 lineNumber_ = 0;
};

} // namespace kelm
