#pragma once
// Memory for big arrays and buffers that are filled at once, backed by large pages where the
// system has them. On some machines (virtual ones above all) the first touch of fresh memory
// costs several microseconds per 4 KB page: a million-line sector would spend most of its load
// on it. Large pages need memory that starts on a 2 MB boundary, which malloc does not give.
#include <cstddef>
#include <memory>
#include <new>

namespace kelm {

// Asks the system to back the whole 2 MB pages inside [data, data + bytes) with large pages.
void adviseLargePages(void* data, std::size_t bytes);

// Blocks from this size on are mapped on their own, starting on a large page.
inline constexpr std::size_t kLargeBlockBytes = std::size_t(4) << 20;

// `bytes` of memory (at least kLargeBlockBytes), or null when there is none; freed with
// freeLargeBlock(p, bytes). Smaller requests are met with operator new.
void* allocateLargeBlock(std::size_t bytes);
void freeLargeBlock(void* p, std::size_t bytes);

// An allocator for standard containers: big allocations go to allocateLargeBlock.
template <class T>
struct LargePageAllocator {
    using value_type = T;
    LargePageAllocator() = default;
    template <class U>
    LargePageAllocator(const LargePageAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_alloc();
        void* p = allocateLargeBlock(n * sizeof(T));
        if (!p)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n) noexcept { freeLargeBlock(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const LargePageAllocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace kelm
