#pragma once
// Reads a session recording line by line through one buffer that is allocated once and reused:
// a line costs a search for its end, not an allocation of the longest line there could be. The
// reader knows the file position of every line, so a playback can be moved to a line at once.
#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

namespace kelm::sim {

class ReplayReader {
public:
    enum class Status {
        Line,    // `line` is the next file line, without its line end
        TooLong, // a line longer than any recorded one: skipped to its end
        CutOff,  // the file ends inside a line (a crash, a copy): `line` is what there is
        End,
    };

    ReplayReader();

    // Opens the file and checks that it begins with the recording header; false and the reason
    // when it cannot be read or is not a recording. The header is line 1.
    bool open(const QString& path, QString* error = nullptr);
    void close() { file_.close(); }
    bool isOpen() const { return file_.isOpen(); }

    // The next line; `line` stays valid until the next call.
    Status next(QByteArrayView* line);
    // Number of the line last returned (1 is the header).
    qint64 lineNo() const { return lineNo_; }
    // File position just after the line last returned: where reading goes on.
    qint64 position() const { return bufferAt_ + begin_; }
    // Continues reading at `offset`, which begins line `lineNo` + 1.
    bool seek(qint64 offset, qint64 lineNo);

private:
    // Moves what is left to the front and reads more; false at the end of the file.
    bool fill();

    QFile file_;
    QByteArray buffer_;
    qsizetype begin_ = 0; // first byte not yet returned
    qsizetype end_ = 0;   // end of the bytes read
    qint64 bufferAt_ = 0; // file position of buffer_[0]
    qint64 lineNo_ = 0;
};

} // namespace kelm::sim
