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

// Where the LF and CR bytes of [p, p + 64) are, a bit each, and whether an end-of-text byte is.
struct Specials {
    std::uint64_t lf, cr;
    bool eot;
};

#if defined(__SSE2__)
inline Specials FindSpecials64(const char* p) {
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i eot = _mm_set1_epi8(kEndOfText);
    Specials s{0, 0, false};
    __m128i anyEot = _mm_setzero_si128();
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const auto bits = [&v, i](__m128i c) {
            return static_cast<std::uint64_t>(
                       static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, c))))
                   << (16 * i);
        };
        s.lf |= bits(lf);
        s.cr |= bits(cr);
        anyEot = _mm_or_si128(anyEot, _mm_cmpeq_epi8(v, eot));
    }
    s.eot = _mm_movemask_epi8(anyEot) != 0;
    return s;
}
#else
inline Specials FindSpecials64(const char* p) {
    Specials s{0, 0, false};
    for (int i = 0; i < 64; ++i) {
        s.lf |= static_cast<std::uint64_t>(p[i] == '\n') << i;
        s.cr |= static_cast<std::uint64_t>(p[i] == '\r') << i;
        s.eot |= p[i] == kEndOfText;
    }
    return s;
}
#endif

// The count of the scan's line ends without the processor's instruction, which the portable
// build may not assume.
inline int PlainPopcount(std::uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555u;
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return static_cast<int>((x * 0x0101010101010101u) >> 56);
}

// Where skip_lines's scan is between two steps: the piece (what one getline returns) that goes
// on across the step starts at `start` with `chars` characters before the step, and `pieces`
// have been passed.
struct Scan {
    std::size_t start = 0;
    std::size_t chars = 0;
    std::size_t pieces = 0;
};

// skip_lines's scan, 64 bytes a step, from the piece start scan->start of [data, data + len), as
// far as every piece in the steps is one that getline with `limit` (64 or more) returns whole,
// non-empty and short of the end; returns where the step it stopped at begins. A step passes
// unless it has an end-of-text byte or a piece in it is empty (a line end right after an LF or
// right after a piece cut at the limit). With `limit` >= 64 at most one cut falls in a step,
// before its first LF, where every byte is a character but the CR of a CR LF, which can only be
// the last: so the cut's place is the characters it lacks, and no popcount is needed for it.
template <int (*Popcount)(std::uint64_t)>
[[gnu::always_inline]] inline std::size_t ScanSteps(const char* data, std::size_t len,
                                                    std::size_t limit, Scan* scan) {
    std::size_t start = scan->start, chars = scan->chars, pieces = scan->pieces;
    std::size_t at = start;
    // The byte after a step is read too: the LF of a CR at its end.
    for (; len - at > 64; at += 64) {
        const Specials s = FindSpecials64(data + at);
        if (s.eot)
            break;
        const std::uint64_t lfNext =
            (s.lf >> 1) | (static_cast<std::uint64_t>(data[at + 64] == '\n') << 63);
        const std::uint64_t crLf = s.cr & lfNext;
        const std::uint64_t ends = s.lf | crLf; // the bytes that are no character
        std::uint64_t starts = (s.lf << 1) | (chars == 0 ? 1u : 0u);
        const std::size_t first = s.lf ? static_cast<std::size_t>(__builtin_ctzll(s.lf)) : 64;
        const std::size_t before = first - (first ? (crLf >> (first - 1)) & 1u : 0u);
        std::size_t passed = static_cast<std::size_t>(Popcount(s.lf));
        const std::size_t cut = limit - chars; // where a cut piece's successor starts
        const bool cuts = chars + before >= limit;
        if (cuts) {
            ++passed;
            if (cut < 64)
                starts |= std::uint64_t{1} << cut;
        }
        if (starts & ends)
            break;
        pieces += passed;
        if (s.lf) {
            const std::size_t last = 63 - static_cast<std::size_t>(__builtin_clzll(s.lf));
            start = at + last + 1;
            chars = 63 - last; // one too many before a CR LF across the steps: no matter
        } else if (cuts) {
            start = at + cut;
            chars = 64 - cut;
        } else {
            chars += before;
        }
    }
    *scan = {start, chars, pieces};
    return at;
}

std::size_t ScanStepsPlain(const char* data, std::size_t len, std::size_t limit, Scan* scan) {
    return ScanSteps<PlainPopcount>(data, len, limit, scan);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define YOX_POPCNT_AT_RUN_TIME 1
inline int ProcessorPopcount(std::uint64_t x) {
    return __builtin_popcountll(x);
}

[[gnu::target("popcnt")]] std::size_t ScanStepsPopcnt(const char* data, std::size_t len,
                                                      std::size_t limit, Scan* scan) {
    return ScanSteps<ProcessorPopcount>(data, len, limit, scan);
}
#endif

using ScanStepsFn = std::size_t (*)(const char*, std::size_t, std::size_t, Scan*);

bool ProcessorHasPopcount() {
#if defined(YOX_POPCNT_AT_RUN_TIME)
    __builtin_cpu_init();
    return __builtin_cpu_supports("popcnt");
#else
    return false;
#endif
}

ScanStepsFn ChooseScan(bool processor) {
#if defined(YOX_POPCNT_AT_RUN_TIME)
    if (processor && ProcessorHasPopcount())
        return ScanStepsPopcnt;
#endif
    (void)processor;
    return ScanStepsPlain;
}

ScanStepsFn& ScanStepsChosen() {
    static ScanStepsFn chosen = ChooseScan(true);
    return chosen;
}

// Where the piece that getline with `limit` reads from `pos` ends, if it is one skip_lines may
// pass (whole in [data, data + len), not empty, no end-of-text byte in it), else npos: the rule
// itself, a byte at a time.
std::size_t PieceEnd(const char* data, std::size_t pos, std::size_t len, std::size_t limit) {
    constexpr std::size_t kNone = std::string::npos;
    const std::size_t stop = pos + limit;
    for (std::size_t p = pos; p < stop; ++p) {
        if (p == len || data[p] == kEndOfText)
            return kNone;
        const bool crLf = data[p] == '\r' && p + 1 < len && data[p + 1] == '\n';
        if (data[p] == '\n' || crLf)
            return p == pos ? kNone : p + 1 + (crLf ? 1 : 0);
        if (data[p] == '\r' && p + 1 == len)
            return kNone; // its LF, or not, is in the next block
    }
    return stop;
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
    const bool truncate = mode == TextOpenMode::Truncate;
    std::string reason;
    if (!yox::file::OpenForAppending(name, truncate, &m_file, &reason)) {
        Report(name, truncate ? "open truncating" : "open for appending", reason);
        m_fail = true;
        return;
    }
    m_name = name;
    m_buffer.clear();
    m_buffer.reserve(kTextFileBufferSize + 1);
    m_fail = false;
}

void CTextOutStream::close() {
    if (!is_open()) {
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
    if (!is_open()) {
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
    if (is_open())
        WriteOut(true);
}

// Writes the whole buffer and, with `sync`, makes it durable: a record the window has shown
// survives a power cut. On error the buffer is discarded, whatever part of it reached the file
// is taken back (so that the file never ends in half a record) and the failure flag is set;
// the first failure is said, and so is the first success after it.
bool CTextOutStream::WriteOut(bool sync) {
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
    Scan scan{m_pos, 0, 0};
    for (;;) {
        // Below 64 characters a step may hold several cuts: the rule alone reads those.
        const std::size_t at = limit >= 64 ? ScanStepsChosen()(data, m_len, limit, &scan) : m_len;
        // The step the scan stopped at, piece by piece by the rule itself.
        const std::size_t past = std::min(m_len, at + 64);
        do {
            const std::size_t end = PieceEnd(data, scan.start, m_len, limit);
            if (end == std::string::npos) {
                m_pos = scan.start;
                return scan.pieces;
            }
            scan = {end, 0, scan.pieces + 1};
        } while (scan.start < past);
    }
}

void UseTextFilePopcountInstruction(bool use) {
    ScanStepsChosen() = ChooseScan(use);
}

bool TextFilePopcountInstruction() {
    return ProcessorHasPopcount();
}
