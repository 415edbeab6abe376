#pragma once

namespace kelm {

// Some of Qt's routines (the QHash<QString> look-up of Qt 6.4 on AVX-512 processors, and its
// platform set-up) return with the upper halves of the vector registers still dirty. Until
// something clears them, every SSE instruction afterwards pays a transition penalty: libm calls
// measured 15 ns before and 280 ns after one such look-up. The geodesy kernels clear the state
// on entry; other hot loops that run maths or painting after Qt string work call this too.
// It costs about a nanosecond.
namespace detail {
extern const bool kHasAvx;
void zeroUpper();
} // namespace detail

inline void clearVectorState()
{
    if (detail::kHasAvx)
        detail::zeroUpper();
}

} // namespace kelm
