#include "sector/linereader.h"

#include <algorithm>
#include <cstring>

namespace kelm {

namespace {
constexpr qsizetype kChunk = 1 << 20;
}

LineReader::LineReader(QIODevice& device)
    : device_(device)
{
}

// Moves unread data to the front and reads more behind it; grows the buffer for long lines.
bool LineReader::fill()
{
    if (eof_ || failed_)
        return false;
    if (begin_ > 0) {
        const qsizetype rest = end_ - begin_;
        if (rest > 0)
            std::memmove(buffer_.data(), buffer_.constData() + begin_, size_t(rest));
        end_ = rest;
        begin_ = 0;
    }
    if (buffer_.size() - end_ < kChunk) {
        // Small files (most include files) get a buffer of their own size.
        const qint64 rest = device_.isSequential() ? kChunk : device_.size() - device_.pos() + 1;
        const qsizetype want = std::clamp<qint64>(rest, 4096, kChunk);
        if (buffer_.size() - end_ < want)
            buffer_.resize(std::max<qsizetype>(buffer_.size() * 2, end_ + want));
    }
    const qint64 got = device_.read(buffer_.data() + end_, buffer_.size() - end_);
    if (got < 0) {
        failed_ = true;
        return false;
    }
    if (got == 0) {
        eof_ = true;
        return false;
    }
    end_ += qsizetype(got);
    return true;
}

bool LineReader::next(QByteArrayView& line)
{
    qsizetype scanned = 0; // bytes after begin_ already known to hold no line end
    while (true) {
        const char* base = buffer_.constData() + begin_;
        const qsizetype avail = end_ - begin_;
        const char* p = base + scanned;
        const char* stop = base + avail;
        while (p < stop && *p != '\n' && *p != '\r')
            ++p;
        if (p < stop) {
            if (*p == '\r' && p + 1 == stop && !eof_) {
                // A CR at the end of the buffer: an LF may follow in the next read.
                scanned = p - base;
                if (fill())
                    continue;
                if (failed_)
                    return false;
                base = buffer_.constData() + begin_;
                p = base + scanned;
                stop = base + (end_ - begin_);
            }
            const qsizetype length = p - base;
            qsizetype skip = 1;
            if (*p == '\r' && p + 1 < stop && p[1] == '\n')
                skip = 2;
            line = QByteArrayView(base, length);
            begin_ += length + skip;
            ++lineNumber_;
            return true;
        }
        scanned = avail;
        if (!fill()) {
            if (failed_)
                return false;
            // End of file: the last line may lack its line end.
            if (end_ > begin_) {
                line = QByteArrayView(buffer_.constData() + begin_, end_ - begin_);
                begin_ = end_;
                ++lineNumber_;
                return true;
            }
            return false;
        }
    }
}

} // namespace kelm
