// The layer's strings are bytes of the Western code page, as on the original platform; the
// platform's wide calls take UTF-16.
#pragma once

#include "AfxNative.h"

#include <string>
#include <string_view>

namespace yox::win32 {
std::wstring ToWide(std::string_view text);
std::string FromWide(std::wstring_view text);
// The window's own class-independent text, as the layer's bytes.
std::string WindowText(HWND hWnd);
} // namespace yox::win32
