#include "TextFile.h"

#include "TestHooks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr char kEndOfText = '\x1a';

bool g_durable = true;

std::function<void(std::string_view)>& Sink() {
    static std::function<void(std::string_view)> sink;
    return sink;
}

void Say(const std::string& name, const std::string& what) {
    std::string line = yox::file::ProgramName();
    line += ": ";
    line += name;
    line += ": ";
    line += what;
    if (const auto& sink = Sink()) {
        sink(line);
        return;
    }
    line += '\n';
    yox::file::SayLine(line);
}

void Report(const std::string& name, const char* operation, const std::string& reason) {
    Say(name, std::string("cannot ") + operation + ": " + reason);
}

// The first LF, CR or end-of-text byte in [p, end), or end: the reader's one scan, sixteen bytes
// a step where the processor allows, since a line of one character costs as much as its scan.
const char* FindSpecial(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i eot = _mm_set1_epi8(kEndOfText);
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)),
                                         _mm_cmpeq_epi8(v, eot));
        if (const int mask = _mm_movemask_epi8(hit))
            return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    while (p < end && *p != '\n' && *p != '\r' && *p != kEndOfText)
        ++p;
    return p;
}

#if defined(__SSE2__)
// Where the LF, CR and end-of-text bytes of [p, p + 64) are, a bit each.
struct Specials {
    std::uint64_t lf, cr, eot;
};

Specials FindSpecials64(const char* p) {
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i eot = _mm_set1_epi8(kEndOfText);
    Specials s{0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const auto bits = [&v, i](__m128i c) {
            return static_cast<std::uint64_t>(
                       static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, c))))
                   << (16 * i);
        };
        s.lf |= bits(lf);
        s.cr |= bits(cr);
        s.eot |= bits(eot);
    }
    return s;
}
#endif

// skip_lines's scan, 64 bytes a step, from the line start `pos` of [data, data + len): adds the
// whole lines it passes to *lines and returns where the first line it cannot vouch for starts.
// A step passes only when nothing in it needs the line-by-line rule: no end-of-text, every CR
// followed by its LF, and its first line (which may have begun before the step) neither empty
// nor of `limit` characters or more; the lines after it are shorter than a step.
std::size_t SkipShortLines(const char* data, std::size_t pos, std::size_t len, std::size_t limit,
                           std::size_t* lines) {
#if defined(__SSE2__)
    if (limit < 64)
        return pos;
    std::size_t lineStart = pos;
    std::size_t at = pos;
    // The byte after a step is read too: the LF of a CR at its end.
    for (; len - at > 64; at += 64) {
        const Specials s = FindSpecials64(data + at);
        const std::uint64_t lfNext =
            (s.lf >> 1) | (static_cast<std::uint64_t>(data[at + 64] == '\n') << 63);
        // A CR or LF right after an LF is an empty line, its CR followed by its LF (the first
        // line is measured below).
        if (s.eot || (s.cr & ~lfNext) || ((s.lf | s.cr) & (s.lf << 1)))
            break;
        if (!s.lf) {
            if (at + 64 - lineStart > limit + 1)
                break; // one long line: the rule says where it ends
            continue;
        }
        const std::size_t first = at + static_cast<std::size_t>(__builtin_ctzll(s.lf));
        const std::size_t chars = first - lineStart - (data[first - 1] == '\r' ? 1 : 0);
        if (chars == 0 || chars >= limit)
            break;
        *lines += static_cast<std::size_t>(__builtin_popcountll(s.lf));
        lineStart = at + 64 - static_cast<std::size_t>(__builtin_clzll(s.lf));
    }
    return lineStart;
#else
    (void)data, (void)len, (void)limit, (void)lines;
    return pos;
#endif
}

} // namespace

void SetTextFileDiagnosticSink(std::function<void(std::string_view line)> sink) {
    Sink() = std::move(sink);
}

void SetTextFileDurable(bool durable) {
    g_durable = durable;
}

// ---------------------------------------------------------------------------------------------

CTextOutStream::CTextOutStream() = default;

CTextOutStream::~CTextOutStream() {
    if (is_open())
        close();
}

void CTextOutStream::open(const char* name, TextOpenMode mode) {
    if (is_open() || name == nullptr) {
        m_fail = true;
        return;
    }
    m_name = name;
    m_buffer.clear();
    m_buffer.reserve(kTextFileBufferSize + 1);
    m_fail = !Open(mode, true);
}

// Opens m_name, saying a failure when `say` (a retry's is said only once, with the failed
// writes'); a failed open is kept to be tried again.
bool CTextOutStream::Open(TextOpenMode mode, bool say) {
    const bool truncate = mode == TextOpenMode::Truncate;
    std::string reason;
    const bool ok = yox::file::OpenForAppending(m_name.c_str(), truncate, &m_file, &reason);
    if (!ok && say)
        Report(m_name, truncate ? "open truncating" : "open for appending", reason);
    m_reopen = !ok;
    m_mode = mode;
    m_failing = m_failing || !ok;
    return ok;
}

void CTextOutStream::close() {
    if (!is_open()) {
        m_reopen = false;
        m_buffer.clear();
        m_fail = true;
        return;
    }
    bool ok = m_buffer.empty() || WriteOut(true);
    std::string reason;
    if (!yox::file::Close(&m_file, &reason)) {
        Report(m_name, "close", reason);
        ok = false;
    }
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_fail = !ok;
}

CTextOutStream& CTextOutStream::operator<<(std::string_view text) {
    if (!is_open() && !m_reopen) {
        m_fail = true;
        return *this;
    }
    while (!text.empty()) {
        if (text.front() == '\n') {
            m_buffer += "\r\n";
            text.remove_prefix(1);
        } else {
            // Copy a run without LF, no further than the buffer's limit.
            const std::size_t room =
                kTextFileBufferSize - std::min(m_buffer.size(), kTextFileBufferSize);
            const std::size_t n = std::min({text.find('\n'), text.size(), room});
            m_buffer.append(text.data(), n);
            text.remove_prefix(n);
        }
        if (m_buffer.size() >= kTextFileBufferSize)
            WriteOut(false);
    }
    return *this;
}

CTextOutStream& CTextOutStream::operator<<(const char* text) {
    if (text == nullptr) {
        m_fail = true;
        return *this;
    }
    return *this << std::string_view(text);
}

void CTextOutStream::flush() {
    if (is_open() || m_reopen)
        WriteOut(true);
}

// A log replaced (an editor saves by renaming a new file over it) or removed under the program
// would take every later record with the file held, which has no name any more: the records go
// to the file of that name instead, created where there is none.
void CTextOutStream::FollowTheName() {
    const yox::file::NameLeads leads = yox::file::WhereNameLeads(&m_file, m_name.c_str());
    if (leads == yox::file::NameLeads::ToIt)
        return;
    std::string reason;
    if (!yox::file::Close(&m_file, &reason)) {
        // Nothing of it is written any more: what it held is the old file's.
    }
    if (!Open(TextOpenMode::Append, !m_failing))
        return;
    Say(m_name, leads == yox::file::NameLeads::Nowhere
                    ? "removed; writing goes on in a new file"
                    : "replaced; writing goes on in the new file");
}

// Writes the whole buffer and, with `sync`, makes it durable: a record the window has shown
// survives a power cut. On error the buffer is discarded, whatever part of it reached the file
// is taken back (so that the file never ends in half a record) and the failure flag is set;
// the first failure is said, and so is the first success after it. An open that failed is
// tried first, and before a record the name is looked at once.
bool CTextOutStream::WriteOut(bool sync) {
    if (is_open() && sync)
        FollowTheName();
    if (!is_open() && !(m_reopen && Open(m_mode, false))) {
        m_fail = true;
        m_buffer.clear();
        return false;
    }
    const char* operation = "write";
    std::string reason;
    const bool ok = yox::file::Append(&m_file, m_name, m_buffer.data(), m_buffer.size(),
                                      sync && g_durable, &operation, &reason);
    if (!ok) {
        if (!m_failing)
            Report(m_name, operation, reason);
    } else if (m_failing) {
        Say(m_name, "written again");
    }
    if (!m_file.nameNotSynced.empty()) {
        Report(m_name, "sync its directory", m_file.nameNotSynced);
        m_file.nameNotSynced.clear();
    }
    m_failing = !ok;
    m_fail = !ok;
    m_buffer.clear();
    return ok;
}

// ---------------------------------------------------------------------------------------------

CTextInStream::CTextInStream() = default;

CTextInStream::~CTextInStream() {
    if (is_open())
        close();
}

void CTextInStream::open(const char* name) {
    if (is_open() || name == nullptr) {
        m_fail = true;
        return;
    }
    std::string reason;
    if (!yox::file::OpenForReading(name, &m_file, &reason)) {
        Report(name, "open for reading", reason);
        m_fail = true;
        return;
    }
    if (!m_data)
        m_data = std::make_unique<char[]>(kTextFileBufferSize);
    m_name = name;
    m_pos = m_len = 0;
    m_endOfContent = false;
    m_eof = m_fail = false;
}

void CTextInStream::close() {
    if (!is_open()) {
        m_fail = true;
        return;
    }
    std::string reason;
    const bool ok = yox::file::Close(&m_file, &reason);
    if (!ok)
        Report(m_name, "close", reason);
    m_pos = m_len = 0;
    m_endOfContent = false;
    m_eof = false;
    m_fail = !ok;
}

CTextInStream::FillResult CTextInStream::Fill() {
    if (m_endOfContent)
        return FillResult::End;
    std::string reason;
    const long n = yox::file::Read(&m_file, m_data.get(), kTextFileBufferSize, &reason);
    if (n < 0) {
        Report(m_name, "read", reason);
        return FillResult::Error;
    }
    m_pos = 0;
    m_len = static_cast<std::size_t>(n);
    if (n == 0) {
        m_endOfContent = true;
        return FillResult::End;
    }
    return FillResult::Data;
}

void CTextInStream::getline(char* buffer, int count) {
    if (buffer == nullptr || count < 1) {
        m_fail = true;
        return;
    }
    buffer[0] = '\0';
    if (!is_open() || m_eof || m_fail) {
        m_fail = true;
        return;
    }

    const std::size_t limit = static_cast<std::size_t>(count) - 1;
    const char* data = m_data.get();
    std::size_t n = 0;
    // Stops at the limit without looking at the next character, so an over-long line simply
    // continues in the next call.
    while (n < limit) {
        if (m_pos == m_len) {
            const FillResult r = Fill();
            if (r == FillResult::Error) {
                m_fail = true;
                n = 0;
                break;
            }
            if (r == FillResult::End) {
                m_eof = true;
                if (n == 0)
                    m_fail = true;
                break;
            }
        }
        // Copy the run of ordinary characters up to the next special one or the limit.
        const std::size_t stop = std::min(m_len, m_pos + (limit - n));
        const std::size_t end =
            static_cast<std::size_t>(FindSpecial(data + m_pos, data + stop) - data);
        if (end - m_pos < 16) { // the usual short run: a call would cost more than the copy
            for (std::size_t i = m_pos; i < end; ++i)
                buffer[n++] = data[i];
        } else {
            std::memcpy(buffer + n, data + m_pos, end - m_pos);
            n += end - m_pos;
        }
        m_pos = end;
        if (m_pos == stop)
            continue;
        const char c = data[m_pos];
        if (c == '\n') {
            ++m_pos;
            break;
        }
        if (c == kEndOfText) {
            // Nothing after it is ever read.
            m_endOfContent = true;
            m_len = m_pos;
            continue;
        }
        // CR: with the LF after it, a line end; alone, an ordinary character.
        ++m_pos;
        if (m_pos == m_len) {
            // The LF of a CR LF may be the first byte of the next block.
            if (Fill() == FillResult::Error) {
                m_fail = true;
                n = 0;
                break;
            }
        }
        if (m_pos < m_len && data[m_pos] == '\n') {
            ++m_pos;
            break;
        }
        buffer[n++] = '\r';
    }
    buffer[n] = '\0';
}

std::size_t CTextInStream::skip_lines(int count) {
    if (!is_open() || m_eof || m_fail || count < 2)
        return 0;
    const std::size_t limit = static_cast<std::size_t>(count) - 1;
    const char* data = m_data.get();
    std::size_t lines = 0;
    std::size_t pos = m_pos;
    for (;;) {
        pos = SkipShortLines(data, pos, m_len, limit, &lines);
        // The line the scan stopped before, by the rule itself. Its LF is at most `limit` + 1
        // bytes on (a CR before it is no character); one further is a line in pieces.
        const std::size_t look = std::min(m_len - pos, limit + 2);
        const void* lf = std::memchr(data + pos, '\n', look);
        if (!lf)
            break;
        const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(lf) - data);
        std::size_t chars = end - pos;
        if (chars > 0 && data[end - 1] == '\r')
            --chars;
        if (chars == 0 || chars >= limit || std::memchr(data + pos, kEndOfText, end - pos))
            break;
        pos = end + 1;
        ++lines;
    }
    m_pos = pos;
    return lines;
}
