// The line-end scan of the floors of reading (ReadFloor.h, and the Windows build's ReadFile
// loop): every LF in a block counted, sixteen bytes a step.
#pragma once

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace yox::bench {

// One compare and one subtraction per sixteen bytes: each lane counts its own LFs, summed up
// before a lane could overflow.
inline long CountLineEnds(const char* p, std::size_t n) {
    long ends = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    while (n - i >= 16) {
        __m128i lanes = _mm_setzero_si128();
        for (int k = 0; k < 255 && n - i >= 16; ++k, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(v, lf));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        ends += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    }
#endif
    for (; i < n; ++i)
        ends += p[i] == '\n';
    return ends;
}

} // namespace yox::bench
