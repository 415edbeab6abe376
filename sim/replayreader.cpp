#include "replayreader.h"

#include <cstring>

#include "net/recording.h"

namespace kelm::sim {

namespace {

// Room for the longest recorded line and its line end, plus a block to read into.
constexpr qsizetype kBufferBytes = kRecordingMaxFileLineBytes + 2 + 64 * 1024;

} // namespace

ReplayReader::ReplayReader()
    : buffer_(kBufferBytes, Qt::Uninitialized)
{
}

bool ReplayReader::open(const QString& path, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, why);
        file_.close();
        return false;
    };
    file_.close();
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly))
        return fail(file_.errorString());
    begin_ = end_ = 0;
    bufferAt_ = 0;
    lineNo_ = 0;
    QByteArrayView first;
    if (next(&first) != Status::Line || !isRecordingHeader(first))
        return fail(QStringLiteral("not a KELM ATC session recording (the first line is not \"%1\")")
                        .arg(QLatin1String(kRecordingMagic)));
    return true;
}

bool ReplayReader::seek(qint64 offset, qint64 lineNo)
{
    if (!file_.isOpen() || !file_.seek(offset))
        return false;
    begin_ = end_ = 0;
    bufferAt_ = offset;
    lineNo_ = lineNo;
    return true;
}

bool ReplayReader::fill()
{
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.constData() + begin_, size_t(end_ - begin_));
        bufferAt_ += begin_;
        end_ -= begin_;
        begin_ = 0;
    }
    // next() gets here with at most kRecordingMaxFileLineBytes + 1 unread bytes, so after the
    // shift at least 64 KiB are free to read into.
    if (end_ >= buffer_.size())
        return false;
    const qint64 got = file_.read(buffer_.data() + end_, buffer_.size() - end_);
    if (got <= 0)
        return false;
    end_ += qsizetype(got);
    return true;
}

ReplayReader::Status ReplayReader::next(QByteArrayView* line)
{
    qsizetype searchFrom = begin_;
    for (;;) {
        const char* from = buffer_.constData() + searchFrom;
        const auto* nl = static_cast<const char*>(std::memchr(from, '\n', size_t(end_ - searchFrom)));
        if (nl) {
            const qsizetype at = nl - buffer_.constData();
            *line = QByteArrayView(buffer_.constData() + begin_, at - begin_);
            begin_ = at + 1;
            ++lineNo_;
            return Status::Line;
        }
        if (end_ - begin_ > kRecordingMaxFileLineBytes + 1) {
            // Longer than any recorded line: drop it up to its end without holding it.
            ++lineNo_;
            for (;;) {
                // The bytes held all belong to the overlong line, so fill() gets the whole buffer.
                // If the file ends first, the caller sees TooLong now and End on the next call.
                begin_ = end_;
                if (!fill())
                    return Status::TooLong;
                if (const auto* e = static_cast<const char*>(std::memchr(buffer_.constData(), '\n', size_t(end_)))) {
                    begin_ = e - buffer_.constData() + 1;
                    return Status::TooLong;
                }
            }
        }
        // fill() may move the bytes, so progress is kept as a count from begin_: after 100
        // searched bytes the search resumes at begin_ + 100.
        const qsizetype seen = end_ - begin_;
        if (!fill()) {
            if (end_ == begin_)
                return Status::End;
            *line = QByteArrayView(buffer_.constData() + begin_, end_ - begin_);
            begin_ = end_;
            ++lineNo_;
            return Status::CutOff;
        }
        searchFrom = begin_ + seen;
    }
}

} // namespace kelm::sim
