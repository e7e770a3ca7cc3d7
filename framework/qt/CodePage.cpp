#include "CodePage.h"

#include <algorithm>
#include <iterator>

namespace yox::qt {

namespace {
// The Western Windows code page where it differs from Latin-1: bytes 0x80 to 0x9F. Its five
// undefined bytes stay the control characters of the same number, as that platform maps them.
constexpr char16_t kWestern80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
constexpr unsigned kHighControlMask = 0xE0; // bytes 0x80 to 0x9F share these bits
} // namespace

QString FromCodePage(std::string_view text) {
    QString out = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    if (std::none_of(text.begin(), text.end(), [](char c) {
            return (static_cast<unsigned char>(c) & kHighControlMask) == 0x80;
        }))
        return out;
    for (QChar& c : out)
        if ((c.unicode() & ~0x1Fu) == 0x80)
            c = QChar(kWestern80[c.unicode() - 0x80]);
    return out;
}

std::string ToCodePage(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (const QChar c : text) {
        char16_t u = c.unicode();
        if (u > 0xFF) {
            const char16_t* hit = std::find(std::begin(kWestern80), std::end(kWestern80), u);
            u = hit == std::end(kWestern80) ? u'?'
                                            : static_cast<char16_t>(0x80 + (hit - kWestern80));
        }
        out += static_cast<char>(u);
    }
    return out;
}

} // namespace yox::qt
