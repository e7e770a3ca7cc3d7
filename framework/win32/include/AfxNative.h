// What the Windows backend gives the core's declarations: the platform's own types, values and
// handles (a window, a device context, a menu, an icon) and its GetSystemMetrics, all from its
// headers, plus the two values the framework defines beyond them.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

inline constexpr UINT ID_HELP = 0xE146;
#ifndef IDC_STATIC
inline constexpr int IDC_STATIC = -1;
#endif
