/*
 * Tests once, during static initialisation, whether the processor has AVX, and supplies the
 * register clearing that depends on it.
 */
#include "geo/vectorstate.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kelm::detail {

#if defined(__x86_64__)
const bool kHasAvx = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}();

// The attribute allows AVX code in this function alone.
__attribute__((target("avx"))) void zeroUpper()
{
    _mm256_zeroupper();
}
#else
const bool kHasAvx = false;
void zeroUpper() {}
#endif

} // namespace kelm::detail
