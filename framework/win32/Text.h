// The layer's strings are bytes of the system's ANSI code page, as the platform's 8-bit calls
// take them; its wide calls take UTF-16.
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
