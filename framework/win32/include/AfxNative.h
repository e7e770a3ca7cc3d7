// The Windows backend (framework/win32/): the layer on the platform's own dialog manager, which
// gives the dialog units, the keyboard interface, the system menu and the modal loop. Where the
// window's rules differ from that dialog manager, a key filter applies the core's (the arrows
// never land on statics or group boxes, a control that disables itself keeps the focus, Enter
// and F1 as the core decides); a window the work area cannot hold is laid out again in the
// core's fitted units; the log's file calls wait a bounded time for the writers' lock; and
// diagnostics go to the debugger output, since a program with windows has no standard error.
// The resources are real resources of the executable (tools/rcgen/).
//
// What it gives the core's declarations: the platform's own types, values and handles (a
// window, a device context, a menu, an icon) and its GetSystemMetrics, all from its headers,
// plus the two values the framework defines beyond them.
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
