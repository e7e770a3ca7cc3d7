// The "&" prefixes of captions and static texts: "&x" shows x underlined and makes it the
// control's mnemonic, "&&" shows one "&", and a trailing "&" shows nothing. The one parser
// of them; the backends draw and match what it finds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace yox {

struct PrefixedText {
    std::string text;                    // what shows, prefixes resolved
    std::vector<std::size_t> underlined; // the positions in text that show underlined
};

PrefixedText ResolvePrefixes(std::string_view text);
// The text as it shows, prefixes resolved.
std::string WithoutPrefixes(std::string_view text);
// The mnemonic letter, upper case, or 0 when the text has none.
char MnemonicOf(std::string_view text);

} // namespace yox
