// SPDX-License-Identifier: GPL-3.0-or-later
// Compiled with -mavx2 on x86-64: nothing here may be called unless the
// processor has AVX2, and nothing inline is shared with the other files
// but the plain structs of plane_scan.h, so no AVX2 code leaks into them.

#include "analysis/plane_scan.h"

#if defined(__x86_64__)
#include <immintrin.h>

namespace tessaly::plane_scan {

namespace {

struct Avx2Planes {
    static constexpr std::size_t kWidth = 32;
    using Vector = __m256i;
    static Vector AllOnes() { return _mm256_set1_epi8(-1); }
    static Vector Zero() { return _mm256_setzero_si256(); }
    static Vector Load(const uint8_t* at) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    }
    static Vector Or(Vector a, Vector b) { return _mm256_or_si256(a, b); }
    static Vector And(Vector a, Vector b) { return _mm256_and_si256(a, b); }
    static bool IsZero(Vector a) { return _mm256_testz_si256(a, a) != 0; }
    static void Store(uint8_t* to, Vector a) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), a);
    }
    static uint64_t NonZeroBytes(Vector a) {
        const auto zero = static_cast<uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(a, _mm256_setzero_si256())));
        return ~static_cast<uint64_t>(zero) & 0xFFFFFFFFu;
    }
};

}  // namespace

__attribute__((flatten)) void ScanPlanesAvx2(const PlaneScan& scan, MatchSink& sink) {
    ScanPlanes<Avx2Planes>(scan, sink);
}

}  // namespace tessaly::plane_scan

#endif
