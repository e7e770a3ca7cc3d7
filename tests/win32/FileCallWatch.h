// Sees from outside what the program's file calls do to the log, as the other build's suite
// does with a preloaded library: this executable's imports of WriteFile and FlushFileBuffers
// are pointed at watchers that note each call on "YOXLog.txt" ("write log", "flush log", one
// line each) and, while asked to, make the flush fail as a failing device does, or have a write
// take only part of what it is given, as a device that fills up in the middle of it does.
#pragma once

#include <string>

class FileCallWatch {
public:
    FileCallWatch();
    ~FileCallWatch();
    FileCallWatch(const FileCallWatch&) = delete;
    FileCallWatch& operator=(const FileCallWatch&) = delete;

    // The calls noted since the last Take.
    std::string Take();
    // While set, a flush of the log fails with ERROR_IO_DEVICE and does not reach the device.
    void FailFlushes(bool fail);
    // While set, a write to the log writes the first half of its bytes only and reports that
    // many written, with success.
    void ShortWrites(bool shortWrites);
};
