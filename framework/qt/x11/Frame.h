// A window's place on the screen with the window manager's frame around it, and moves and sizes
// asked of the manager by that frame.
#pragma once

#include <QRect>

#include <xcb/xcb.h>

class QWidget;

namespace yox::qt::x11 {
// A window's client area on the screen and its frame's margins. On X, where the server has the
// client area, with the extents that the window manager has set around it: the toolkit learns
// them only at the window's next configuration, which may not come. Elsewhere, the toolkit's own.
struct WindowFrame {
    QRect client;
    QMargins margins;
    QRect Outer() const { return client.marginsAdded(margins); }
};
WindowFrame FrameOf(const QWidget* window);
// Puts the window's frame's top left corner at `at`, by the same frame.
void MoveFrameTo(QWidget* window, QPoint at);
// Asks for the window's size again although the toolkit holds it already. An X window manager
// may answer a resize with the size the window had, which the X server then never reports as a
// change: the toolkit goes on holding the size it asked for, and would send nothing.
void RequestSizeAgain(QWidget* window);

// What the event filter tells the frame's record: the window is gone.
void WindowGone(xcb_window_t window);
} // namespace yox::qt::x11
