// What reading a log costs at the least (ReadFloor.h) as a process of its own, so that a
// counter of the whole process (perf stat) can weigh it against the program's Show Log.
//
//   bench_read_floor FILE
// prints "MS LINE_ENDS".
#include "ReadFloor.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: bench_read_floor FILE\n", stderr);
        return 2;
    }
    long lineEnds = 0;
    const double ms = yox::bench::PhysicalFloorMs(argv[1], &lineEnds);
    if (ms < 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::printf("%.3f %ld\n", ms, lineEnds);
    return 0;
}
