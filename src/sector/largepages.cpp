/*
 * Maps big blocks directly, so that they start on a 2 MB boundary and can be backed by large
 * pages, and leaves smaller ones to operator new. The size alone decides how a block is made and
 * released, so freeLargeBlock must get the same byte count that allocateLargeBlock got.
 */
#include "sector/largepages.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace kelm {

namespace {
constexpr std::size_t kLargePage = std::size_t(2) << 20;
constexpr std::size_t kPage = 4096;

std::size_t wholePages(std::size_t bytes)
{
    // 5000 bytes give 8192, and 8192 stay 8192.
    return (bytes + kPage - 1) / kPage * kPage;
}
} // namespace

void adviseLargePages(void* data, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    // The start is rounded up and the end down, so memory outside the block is not touched by the
    // advice.
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kLargePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

void* allocateLargeBlock(std::size_t bytes)
{
#ifdef __linux__
    if (bytes >= kLargeBlockBytes && bytes <= std::size_t(-1) / 2) {
        // Mapped with a large page to spare, then trimmed to start on a large page.
        const std::size_t size = wholePages(bytes);
        void* base = mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED)
            return nullptr;
        const auto b = reinterpret_cast<std::uintptr_t>(base);
        // With 4 MB wanted and a mapping from 5 MB to 11 MB, the block starts at 6 MB; 1 MB is
        // given back in front and 1 MB behind.
        const auto at = (b + kLargePage - 1) & ~(kLargePage - 1);
        if (at > b)
            munmap(base, at - b);
        const std::size_t after = b + size + kLargePage - (at + size);
        if (after > 0)
            munmap(reinterpret_cast<void*>(at + size), after);
        void* p = reinterpret_cast<void*>(at);
        adviseLargePages(p, size);
        return p;
    }
#endif
    return ::operator new(bytes, std::nothrow);
}

void freeLargeBlock(void* p, std::size_t bytes)
{
    if (!p)
        return;
#ifdef __linux__
    if (bytes >= kLargeBlockBytes && bytes <= std::size_t(-1) / 2) {
        munmap(p, wholePages(bytes));
        return;
    }
#endif
    ::operator delete(p);
}

} // namespace kelm
