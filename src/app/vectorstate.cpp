/*
 * Clears the upper halves of the AVX registers where the processor has them.
 */
#include "app/vectorstate.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kelm {

#if defined(__x86_64__)
namespace {
__attribute__((target("avx"))) void zeroUpper()
{
    _mm256_zeroupper();
}
} // namespace
#endif

void clearVectorState()
{
#if defined(__x86_64__)
    // Checked at run time, because the instruction faults on a processor without AVX.
    if (__builtin_cpu_supports("avx"))
        zeroUpper();
#endif
}

} // namespace kelm
