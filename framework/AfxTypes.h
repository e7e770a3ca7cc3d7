// The types of the dialog layer as the program sees them.
//
// The platform's own types, values and native handles come from "AfxNative.h", which each
// backend's public folder provides (the build puts exactly one on the include path):
// HWND, HDC and HMENU are whatever the backend's windows, painters and menus are. Everything
// below is the same on every platform.
#pragma once

#include "AfxNative.h"

struct CPoint {
    int x = 0;
    int y = 0;
};

struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

namespace yox {
// The platform keeps the four low bits of a system command for itself.
inline constexpr UINT kSystemCommandMask = 0xFFF0;
// Commands from 0x8000 to 0xEFFF that no window handles are offered to the application.
inline constexpr UINT kFirstApplicationCommand = 0x8000;
inline constexpr UINT kLastApplicationCommand = 0xEFFF;
} // namespace yox
