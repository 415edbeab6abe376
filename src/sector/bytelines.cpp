/*
 * Finds line ends, cuts a byte range into stretches of whole lines, and loads files into shared
 * blocks. A FileBytes owns its block through a shared pointer, so views into it stay valid as long
 * as some copy of that FileBytes lives. A block's bytes come either from the large-block allocator
 * or from a held QByteArray, and its capacity tells which.
 */
#include "sector/bytelines.h"

#include "sector/largepages.h"

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kelm {

const char* findLineEnd(const char* p, const char* end)
{
#ifdef __SSE2__
    // Sixteen bytes a step: sector lines are a few dozen bytes, a call of memchr per line end
    // and kind would cost more than the search.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    // Full loads are made only while 16 bytes remain, so nothing past end is read; the plain loop
    // below handles the tail.
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        // Bit i of the mask stands for byte i, so the lowest set bit is the first line end: a mask
        // of 0b100100 gives p + 2.
        if (hits)
            return p + __builtin_ctz(unsigned(hits));
        p += 16;
    }
#endif
    while (p < end && *p != '\n' && *p != '\r')
        ++p;
    return p;
}

QList<LineStretch> cutIntoStretches(QByteArrayView bytes, qsizetype size)
{
    QList<LineStretch> out;
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    // A negative size would start the search before p.
    size = std::max<qsizetype>(size, 1);
    while (p < end) {
        const char* stop = end;
        if (end - p > size) {
            // With size 3, "ab\ncd\nef" is searched from the c and cut after the second LF, giving
            // "ab\ncd\n" and "ef". Cutting only after a LF keeps a CR LF pair together, which
            // would otherwise count as two lines. Without a further LF the rest stays one stretch,
            // however long.
            const void* lf = std::memchr(p + size, '\n', size_t(end - (p + size)));
            if (lf)
                stop = static_cast<const char*>(lf) + 1;
        }
        out.append({p, stop, 1, 0});
        p = stop;
    }
    return out;
}

FileBytes::Block::~Block()
{
    if (capacity > 0)
        freeLargeBlock(data, capacity);
}

FileBytes FileBytes::of(const QByteArray& bytes)
{
    FileBytes out;
    out.d_ = std::make_shared<Block>();
    QByteArray held = bytes;
    // Not mutable means the array does not own its bytes, as with fromRawData(), so a deep copy is
    // made.
    if (!held.data_ptr().isMutable())
        held = QByteArray(bytes.constData(), bytes.size());
    out.d_->held = std::move(held);
    // Read only: constData() of a shared array is not detached.
    out.d_->data = const_cast<char*>(out.d_->held.constData());
    out.d_->size = out.d_->held.size();
    return out;
}

// The block is replaced only after success; on failure the old one is untouched. Its size is the
// full capacity until readWholeFile trims it.
bool FileBytes::grow(std::shared_ptr<Block>& block, std::size_t capacity, qsizetype keep)
{
    auto fresh = std::make_shared<Block>();
    fresh->data = static_cast<char*>(allocateLargeBlock(capacity));
    if (!fresh->data)
        return false;
    // Set only after the allocation succeeded, so that the destructor of a failed block frees
    // nothing.
    fresh->capacity = capacity;
    fresh->size = qsizetype(capacity);
    if (block && keep > 0)
        std::memcpy(fresh->data, block->data, std::size_t(keep));
    block = std::move(fresh);
    return true;
}

bool readWholeFile(const QString& path, qint64 maxBytes, FileBytes& out, QString& error)
{
    // Emptied first, so a failed read leaves no earlier contents behind.
    out = FileBytes();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    // The size is only a hint (files of /proc report 0, a file may grow): read to the end,
    // with one byte of room so that the end is seen without growing the buffer.
    const qint64 hint = file.isSequential() ? 0 : file.size();
    if (hint > maxBytes) {
        error = QStringLiteral("larger than %1 MB").arg(maxBytes >> 20);
        return false;
    }
    std::shared_ptr<FileBytes::Block> block;
    auto outOfMemory = [&] {
        error = QStringLiteral("not enough memory");
        return false;
    };
    if (!FileBytes::grow(block, std::size_t(std::max<qint64>(hint + 1, 4096)), 0))
        return outOfMemory();
    qint64 got = 0;
    while (true) {
        if (got == block->size) {
            if (got > maxBytes) {
                error = QStringLiteral("larger than %1 MB").arg(maxBytes >> 20);
                return false;
            }
            // Growth stops one byte above the limit, and filling that byte proves the file too
            // large. With a limit of 10000 and no size hint the buffer goes 4096, 8192, 10001.
            if (!FileBytes::grow(block, std::size_t(std::min<qint64>(got * 2, maxBytes + 1)), qsizetype(got)))
                return outOfMemory();
        }
        const qint64 n = file.read(block->data + got, block->size - got);
        if (n < 0) {
            error = file.errorString();
            return false;
        }
        if (n == 0)
            break;
        got += n;
    }
    // Cuts the size from the room allocated to the bytes really read; capacity stays, as freeing
    // needs it.
    block->size = qsizetype(got);
    out.d_ = std::move(block);
    return true;
}

} // namespace kelm
