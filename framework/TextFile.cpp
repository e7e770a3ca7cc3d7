#include "TextFile.h"

#include "Diagnostics.h"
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
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

constexpr char kEndOfText = '\x1a';

bool g_durable = true;

std::function<void(std::string_view)>& Sink() {
    static std::function<void(std::string_view)> sink;
    return sink;
}

void Say(const std::string& name, const std::string& what) {
    const std::string text = name + ": " + what;
    if (const auto& sink = Sink()) {
        sink(yox::ProgramName() + ": " + text);
        return;
    }
    yox::Say(text);
}

void Report(const std::string& name, const char* operation, const std::string& reason) {
    Say(name, std::string("cannot ") + operation + ": " + reason);
}

// The first byte in [p, end) where getline's copy of a run must stop: an LF, an end-of-text
// byte, a CR followed by LF, or a CR as the last byte (what follows it is not in the range); end
// if none. A CR followed by anything else is an ordinary character and is copied with the run,
// so that lone CRs cost no more than letters. Sixteen bytes a step where the processor allows,
// since a line of one character costs as much as its scan.
const char* FindSpecial(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i eot = _mm_set1_epi8(kEndOfText);
    // The byte after the step is read too: the LF of a CR at its end.
    for (; end - p > 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        const __m128i crLf = _mm_and_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(next, lf));
        const __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, eot)), crLf);
        if (const int mask = _mm_movemask_epi8(hit))
            return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    for (; p < end; ++p)
        if (*p == '\n' || *p == kEndOfText || (*p == '\r' && (p + 1 == end || p[1] == '\n')))
            break;
    return p;
}

// Where the bytes c of [p, p + 64) are, a bit each; and whether there is one.
#if defined(__SSE2__)
inline std::uint64_t Bits64(const char* p, char c) {
    const __m128i want = _mm_set1_epi8(c);
    std::uint64_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        bits |= static_cast<std::uint64_t>(
                    static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, want))))
                << (16 * i);
    }
    return bits;
}

inline bool Has64(const char* p, char c) {
    const __m128i want = _mm_set1_epi8(c);
    __m128i any = _mm_setzero_si128();
    for (int i = 0; i < 4; ++i)
        any = _mm_or_si128(
            any,
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i)), want));
    return _mm_movemask_epi8(any) != 0;
}
#else
inline std::uint64_t Bits64(const char* p, char c) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 64; ++i)
        bits |= static_cast<std::uint64_t>(p[i] == c) << i;
    return bits;
}

inline bool Has64(const char* p, char c) {
    return Bits64(p, c) != 0;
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

// Where skip_lines's scan is: the piece (what one getline returns) that goes on at `at` started
// at `start`, with `chars` characters before `at`; `pieces` have been passed.
struct Scan {
    std::size_t at = 0;
    std::size_t start = 0;
    std::size_t chars = 0;
    std::size_t pieces = 0;
};

// skip_lines's scan, 64 bytes a step, over [data, data + len), as far as every piece in a step is
// one that getline with `limit` (64 or more) returns whole and non-empty; it stops at the first
// step that has an end-of-text byte, or an empty piece (a line end right after an
// LF or after a piece cut at the limit), or that the block does not hold with the byte after it.
// With `limit` >= 64 at most one cut falls in a step, before its first LF, where every byte is a
// character but the CR of a CR LF, which can only be the last: so the cut's place is the
// characters it lacks, and only the LFs need a mask; a CR is looked at only where it could make
// an empty line.
template <int (*Popcount)(std::uint64_t), std::uint64_t (*Bits)(const char*, char),
          bool (*Has)(const char*, char)>
[[gnu::always_inline]] inline void ScanSteps(const char* data, std::size_t len, std::size_t limit,
                                             Scan* scan) {
    std::size_t at = scan->at, start = scan->start, chars = scan->chars, pieces = scan->pieces;
    // The byte after a step is read too: the LF of a CR at its end.
    for (; len - at > 64; at += 64) {
        const char* step = data + at;
        if (Has(step, kEndOfText))
            break;
        const std::uint64_t lf = Bits(step, '\n');
        const bool lfNext = step[64] == '\n';
        std::uint64_t starts = (lf << 1) | (chars == 0 ? 1u : 0u);
        std::size_t passed = static_cast<std::size_t>(Popcount(lf));
        bool cuts = false;
        std::size_t cut = 0; // where the piece after one cut at the limit starts
        if (chars + 64 >= limit) {
            std::size_t before = 64; // characters before the first LF
            if (lf) {
                const auto first = static_cast<std::size_t>(__builtin_ctzll(lf));
                before = first - (first > 0 && step[first - 1] == '\r' ? 1 : 0);
            } else if (step[63] == '\r' && lfNext) {
                before = 63;
            }
            if (chars + before >= limit) {
                cuts = true;
                ++passed;
                cut = limit - chars;
                starts |= cut < 64 ? std::uint64_t{1} << cut : 0;
            }
        }
        // A piece that starts at an LF or at the CR of a CR LF is empty.
        const std::uint64_t lfAfter = (lf >> 1) | (static_cast<std::uint64_t>(lfNext) << 63);
        if (starts & (lf | lfAfter)) {
            if ((starts & lf) || (starts & lfAfter & Bits(step, '\r')))
                break;
        }
        pieces += passed;
        if (lf) {
            const std::size_t last = 63 - static_cast<std::size_t>(__builtin_clzll(lf));
            start = at + last + 1;
            chars = 63 - last; // one too many before a CR LF across the steps: no matter
        } else if (cuts) {
            start = at + cut;
            chars = 64 - cut; // the same
        } else {
            chars += 64 - (step[63] == '\r' && lfNext ? 1 : 0);
        }
    }
    *scan = {at, start, chars, pieces};
}

void ScanStepsPlain(const char* data, std::size_t len, std::size_t limit, Scan* scan) {
    ScanSteps<PlainPopcount, Bits64, Has64>(data, len, limit, scan);
}

// Where the processor has them, its population count and (in a second variant) 32-byte
// compares, chosen at run time: the build itself assumes neither.
#if defined(__x86_64__) && defined(__GNUC__)
#define YOX_SCAN_AT_RUN_TIME 1
[[gnu::always_inline]] inline int ProcessorPopcount(std::uint64_t x) {
    return __builtin_popcountll(x);
}

[[gnu::target("avx2")]] inline std::uint64_t Bits64Avx2(const char* p, char c) {
    const __m256i want = _mm256_set1_epi8(c);
    const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    const auto bits = [](int mask) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(mask));
    };
    return bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(lo, want))) |
           (bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(hi, want))) << 32);
}

[[gnu::target("avx2")]] inline bool Has64Avx2(const char* p, char c) {
    const __m256i want = _mm256_set1_epi8(c);
    const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    const __m256i any = _mm256_or_si256(_mm256_cmpeq_epi8(lo, want), _mm256_cmpeq_epi8(hi, want));
    return !_mm256_testz_si256(any, any);
}

[[gnu::target("popcnt")]] void ScanStepsPopcnt(const char* data, std::size_t len, std::size_t limit,
                                               Scan* scan) {
    ScanSteps<ProcessorPopcount, Bits64, Has64>(data, len, limit, scan);
}

[[gnu::target("popcnt,avx2"), gnu::flatten]] void ScanStepsAvx2(const char* data, std::size_t len,
                                                                std::size_t limit, Scan* scan) {
    ScanSteps<ProcessorPopcount, Bits64Avx2, Has64Avx2>(data, len, limit, scan);
}
#endif

using ScanStepsFn = void (*)(const char*, std::size_t, std::size_t, Scan*);

// 0: plain arithmetic; 1: the popcount instruction; 2: that and 32-byte compares.
int ProcessorScan() {
#if defined(YOX_SCAN_AT_RUN_TIME)
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("popcnt"))
        return 0;
    return __builtin_cpu_supports("avx2") ? 2 : 1;
#else
    return 0;
#endif
}

ScanStepsFn ChooseScan(int level) {
#if defined(YOX_SCAN_AT_RUN_TIME)
    level = std::min(level, ProcessorScan());
    if (level == 2)
        return ScanStepsAvx2;
    if (level == 1)
        return ScanStepsPopcnt;
#endif
    (void)level;
    return ScanStepsPlain;
}

ScanStepsFn& ScanStepsChosen() {
    static ScanStepsFn chosen = ChooseScan(2);
    return chosen;
}

// Passes the piece that goes on at scan->at if getline with `limit` would return it whole from
// [data, data + len) and not empty: the rule itself, a byte at a time. False where it stops.
bool PassPiece(const char* data, std::size_t len, std::size_t limit, Scan* scan) {
    std::size_t p = scan->at;
    for (std::size_t n = scan->chars; n < limit; ++n, ++p) {
        if (p == len || (data[p] == '\r' && p + 1 == len))
            return false; // the rest, or whether a CR ends the line, is in the next block
        if (data[p] == kEndOfText)
            return false; // nothing from there on is read
        const bool crLf = data[p] == '\r' && data[p + 1] == '\n';
        if (data[p] == '\n' || crLf) {
            if (n == 0)
                return false;
            p += crLf ? 2 : 1;
            break;
        }
    }
    *scan = {p, p, 0, scan->pieces + 1};
    return true;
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
    const std::size_t len = m_len;
    Scan scan{m_pos, m_pos, 0, 0};
    for (;;) {
        // Below 64 characters a step may hold several cuts: the rule alone reads those.
        if (limit >= 64)
            ScanStepsChosen()(data, len, limit, &scan);
        // The step the scan stopped at, piece by piece by the rule itself.
        const std::size_t past = limit >= 64 ? std::min(len, scan.at + 64) : len;
        do {
            if (!PassPiece(data, len, limit, &scan)) {
                m_pos = scan.start;
                return scan.pieces;
            }
        } while (scan.at < past);
    }
}

int UseTextFileScan(int level) {
    ScanStepsChosen() = ChooseScan(level);
    return std::min(level, ProcessorScan());
}
