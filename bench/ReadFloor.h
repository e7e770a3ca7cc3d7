// What reading a log costs at the least, for the replay's rows, each timed in ms over the file
// `name` and counting what it found:
//   PhysicalFloorMs  the file read in the reader's 64 KiB blocks and every line end (LF) in it
//                    found, sixteen bytes a step: what no reader of lines can do without;
//   GetlineMs        for the record, the plainest C loop of glibc's getline.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace yox::bench {

inline double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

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

inline double PhysicalFloorMs(const char* name, long* lineEnds) {
    constexpr std::size_t kBlock = 64 * 1024;
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const auto block = std::make_unique<char[]>(kBlock);
    *lineEnds = 0;
    ssize_t n = 0;
    while ((n = ::read(fd, block.get(), kBlock)) > 0)
        *lineEnds += CountLineEnds(block.get(), static_cast<std::size_t>(n));
    ::close(fd);
    return n < 0 ? -1 : MsSince(start);
}

inline double GetlineMs(const char* name, long* lines) {
    const auto start = std::chrono::steady_clock::now();
    FILE* file = std::fopen(name, "r");
    if (!file)
        return -1;
    char* line = nullptr;
    size_t capacity = 0;
    *lines = 0;
    while (getline(&line, &capacity, file) > 0)
        ++*lines;
    std::free(line);
    std::fclose(file);
    return MsSince(start);
}

} // namespace yox::bench
