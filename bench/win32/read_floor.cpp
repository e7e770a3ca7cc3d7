// The floor of Show Log under Wine: the file read with ReadFile in the reader's 64 KiB blocks
// and every line end (LF) in it found, with the same scan as the Linux floor, timed inside the
// process so that Wine's own start is not counted.
//
//   bench_read_floor_win.exe FILE   prints "MS LINE_ENDS"
#include "LineEnds.h"

#include <windows.h>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: bench_read_floor_win FILE\n", stderr);
        return 2;
    }
    constexpr DWORD kBlock = 64 * 1024;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const HANDLE file = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "bench_read_floor_win: cannot open %s\n", argv[1]);
        return 1;
    }
    const auto block = std::make_unique<char[]>(kBlock);
    long lineEnds = 0;
    DWORD n = 0;
    BOOL ok = TRUE;
    while ((ok = ReadFile(file, block.get(), kBlock, &n, nullptr)) && n > 0)
        lineEnds += yox::bench::CountLineEnds(block.get(), n);
    CloseHandle(file);
    QueryPerformanceCounter(&end);
    if (!ok)
        return 1;
    std::printf("%.3f %ld\n",
                1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
                    static_cast<double>(frequency.QuadPart),
                lineEnds);
    return 0;
}
