/*
 * Runs the AVX instruction that zeroes the upper register halves, after a processor check; on
 * other targets the function does nothing.
 */
#include "sector/cleanvectorstate.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

namespace kelm {

__attribute__((target("avx"))) static void zeroUpper()
{
    _mm256_zeroupper();
}

void clearVectorUpperState()
{
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        zeroUpper();
}

} // namespace kelm
#else
namespace kelm {
void clearVectorUpperState() {}
} // namespace kelm
#endif
