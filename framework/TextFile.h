// Text-mode file streams for the plain-text log.
//
// Lines are written with CR LF endings and read back with CR LF folded to LF and a 0x1A byte
// ending the readable content, as the log format expects. These rules are the core's
// (TextFile.cpp); the file calls beneath them are each backend's (FileCalls.h).
#pragma once

#include "FileCalls.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

enum class TextOpenMode { Append, Truncate };

// Size of the writer's buffer (written out once it reaches this) and of the reader's read
// buffer.
inline constexpr std::size_t kTextFileBufferSize = 64 * 1024;

class CTextOutStream {
public:
    CTextOutStream();
    ~CTextOutStream(); // close() if open (writes out the buffer)
    CTextOutStream(const CTextOutStream&) = delete;
    CTextOutStream& operator=(const CTextOutStream&) = delete;

    // An open that fails is said, sets the failure flag and is tried again, in the same mode,
    // before each later write until it works or the stream is closed; is_open() is false till
    // then.
    void open(const char* name, TextOpenMode mode);
    bool is_open() const { return m_file.handle != -1; }
    void close(); // also gives up an open still to be tried again
    CTextOutStream& operator<<(std::string_view text); // buffers; each LF stored as CR LF
    CTextOutStream& operator<<(const char* text);
    // Writes out everything buffered now and syncs it to the device, or (on failure) leaves
    // none of it in the file. A failure sets the failure flag; the next write is tried all the
    // same, and one that works clears it. Where the name no longer leads to the file held (the
    // log replaced or removed), the file of that name is opened first, created if need be, and
    // that is said.
    void flush();
    bool fail() const { return m_fail; }

private:
    bool WriteOut(bool sync);
    bool Open(TextOpenMode mode, bool say);
    void FollowTheName();

    yox::file::File m_file;
    bool m_fail = false;
    bool m_failing = false; // writing has failed and not worked since: said once each way
    bool m_reopen = false;  // an open failed and is to be tried again
    TextOpenMode m_mode = TextOpenMode::Append; // the mode of that open
    std::string m_name;
    std::string m_buffer;
};

class CTextInStream {
public:
    CTextInStream();
    ~CTextInStream(); // closes if open
    CTextInStream(const CTextInStream&) = delete;
    CTextInStream& operator=(const CTextInStream&) = delete;

    void open(const char* name);
    bool is_open() const { return m_file.handle != -1; }
    void close();
    // Reads up to count-1 characters of one line (delimiter LF, not stored) into buffer and
    // always NUL-terminates it. A line longer than that is returned in pieces, without a flag.
    void getline(char* buffer, int count);
    // Passes over the lines ahead that getline(buffer, count) would read one call each, as
    // non-empty pieces short of the end, as far as the block read in holds them whole, and
    // returns how many. It stops before any other line (an empty one, one that comes in pieces,
    // one with a 0x1A, one not wholly read in yet), so that getline then reads what it would
    // have read after those lines, with the same flags: a caller that would only drop the lines
    // passes over them at the speed of a scan.
    std::size_t skip_lines(int count);
    bool eof() const { return m_eof; }
    bool fail() const { return m_fail; }

private:
    enum class FillResult { Data, End, Error };
    FillResult Fill();

    yox::file::File m_file;
    bool m_eof = false;
    bool m_fail = false;
    bool m_endOfContent = false; // read(2) returned 0 or a 0x1A byte was met
    std::string m_name;
    std::unique_ptr<char[]> m_data;
    std::size_t m_pos = 0;
    std::size_t m_len = 0;
};
