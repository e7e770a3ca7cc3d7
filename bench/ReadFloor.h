// What reading a log costs at the least, for the replay's rows, each timed in ms over the file
// `name` and counting what it found:
//   PhysicalFloorMs  the file read in the reader's 64 KiB blocks and every line end (LF) in it
//                    found, sixteen bytes a step: what no reader of lines can do without;
//   GetlineMs        for the record, the plainest C loop of glibc's getline.
#pragma once

#include "LineEnds.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace yox::bench {

inline double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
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
