#include "sector/bytelines.h"

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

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
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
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
    size = std::max<qsizetype>(size, 1);
    while (p < end) {
        const char* stop = end;
        if (end - p > size) {
            const void* lf = std::memchr(p + size, '\n', size_t(end - (p + size)));
            if (lf)
                stop = static_cast<const char*>(lf) + 1;
        }
        out.append({p, stop, 1, 0});
        p = stop;
    }
    return out;
}

void adviseLargePages(void* data, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kLarge = std::uintptr_t(2) << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kLarge - 1) & ~(kLarge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kLarge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

namespace {
// Files from this size on are mapped on their own, aligned for large pages.
constexpr std::size_t kLargeFileBytes = std::size_t(4) << 20;
constexpr std::size_t kLargePage = std::size_t(2) << 20;
} // namespace

FileBytes::Block::~Block()
{
#ifdef __linux__
    if (mapped) {
        munmap(base, mapped);
        return;
    }
#endif
    delete[] data;
}

bool FileBytes::grow(std::shared_ptr<Block>& block, std::size_t capacity, qsizetype keep)
{
    auto fresh = std::make_shared<Block>();
#ifdef __linux__
    if (capacity >= kLargeFileBytes) {
        // One large page more than needed, so that the bytes can start on a large page.
        const std::size_t pages = (capacity + 4095) / 4096 * 4096;
        const std::size_t bytes = pages + kLargePage;
        void* base = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED)
            return false;
        fresh->base = base;
        fresh->mapped = bytes;
        const auto at = (reinterpret_cast<std::uintptr_t>(base) + kLargePage - 1) & ~(kLargePage - 1);
        fresh->data = reinterpret_cast<char*>(at);
        adviseLargePages(fresh->data, pages);
    }
#endif
    if (!fresh->data) {
        fresh->data = new (std::nothrow) char[capacity];
        if (!fresh->data)
            return false;
    }
    fresh->size = qsizetype(capacity);
    if (block && keep > 0)
        std::memcpy(fresh->data, block->data, std::size_t(keep));
    block = std::move(fresh);
    return true;
}

bool readWholeFile(const QString& path, qint64 maxBytes, FileBytes& out, QString& error)
{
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
    block->size = qsizetype(got);
    out.d_ = std::move(block);
    return true;
}

} // namespace kelm
