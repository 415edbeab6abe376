#include "net/lineframer.h"

#include <cstring>

#include "net/displaytext.h"

namespace kelm {

QByteArray frameLine(const QString& line)
{
    QByteArray out = line.toUtf8();
    out.append("\r\n", 2);
    return out;
}

void LineFramer::reset()
{
    pending_.clear();
    discarding_ = false;
}

void LineFramer::emitLine(const char* begin, qsizetype size, const LineSink& sink)
{
    if (size > 0 && begin[size - 1] == '\r')
        --size;
    if (size == 0)
        return;
    if (size > maxLine_) {
        ++dropped_;
        return;
    }
    // Control characters and reordering marks never reach a reader (or a display).
    sink(displaySafe(QString::fromUtf8(begin, size)));
}

void LineFramer::feed(const char* data, qsizetype size, const LineSink& sink)
{
    const char* p = data;
    const char* end = data + size;
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!lf) {
            // No line end in the rest: keep it, unless the line grows past the cap.
            if (discarding_)
                return;
            if (pending_.size() + (end - p) > maxLine_ + 1) { // +1: room for a trailing CR
                pending_.clear();
                discarding_ = true;
                ++dropped_;
                return;
            }
            pending_.append(p, end - p);
            return;
        }
        if (discarding_) {
            discarding_ = false;
        } else if (!pending_.isEmpty()) {
            if (pending_.size() + (lf - p) > maxLine_ + 1) {
                ++dropped_;
            } else {
                pending_.append(p, lf - p);
                emitLine(pending_.constData(), pending_.size(), sink);
            }
            pending_.clear();
        } else {
            emitLine(p, lf - p, sink);
        }
        p = lf + 1;
    }
}

} // namespace kelm
