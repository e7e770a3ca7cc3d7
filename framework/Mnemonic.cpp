/*
 * Splits a caption in one pass into its visible text and the positions to underline; the other two
 * functions each take one half of that. "Save &As" gives "Save As", position 5 and mnemonic 'A'.
 */
#include "Mnemonic.h"

namespace yox {

PrefixedText ResolvePrefixes(std::string_view text) {
    PrefixedText out;
    out.text.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        bool underline = false;
        if (text[i] == '&') {
            if (++i == text.size())
                break; // a trailing prefix shows nothing
            underline = text[i] != '&';
        }
        // Recorded before the append, so the current length is the index the character will get.
        if (underline)
            out.underlined.push_back(out.text.size());
        out.text += text[i];
    }
    return out;
}

std::string WithoutPrefixes(std::string_view text) {
    return ResolvePrefixes(text).text;
}

char MnemonicOf(std::string_view text) {
    const PrefixedText resolved = ResolvePrefixes(text);
    if (resolved.underlined.empty())
        return 0;
    const char c = resolved.text[resolved.underlined.front()];
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace yox
