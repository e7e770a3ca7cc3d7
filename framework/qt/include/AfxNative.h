// The Qt backend (framework/qt/): the layer on Qt 6 Widgets, for Linux under X11 and Wayland.
// It implements the windows, modal dialogs and controls from their templates, painting, icons,
// the keyboard interface (by the core's key table and rules), a system menu, assistive
// technology over AT-SPI, X window-manager hints, the start-up checks and the log's file calls
// over POSIX. Where it differs from the platform the program was designed on:
// - the window manager owns the real window menu, so the dialog has one of its own, opened also
//   by a right click on the background, Shift+F10 and the Menu key (the desktops' convention);
// - the template's font is absent, so a stand-in is sized until every caption fits, over base
//   units fixed at 6 x 13 scaled by the screen's DPI;
// - a window manager decides the frame: under openbox a window that may be maximized has a
//   sizing handle, and under Wayland a size the compositor gives (a tile too) is kept.
//
// What it gives the core's declarations: the platform's types and values (this platform has
// none of its own, so the layer's portable definitions), and the native handles of a window, a
// painter and a menu, which are Qt's objects.
#pragma once

#include "AfxValues.h"

class QWidget;
class QPainter;
class QMenu;

using HWND = QWidget*;
using HDC = QPainter*;
using HMENU = QMenu*;

int GetSystemMetrics(int index);
