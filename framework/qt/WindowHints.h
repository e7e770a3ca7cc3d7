// What a dialog asks of an X window manager besides Qt's own hints, and what it learns from it.
#pragma once

#include <QEvent>
#include <QRect>

class QWidget;

namespace yox::qt {
// Tells an X window manager which of its functions and decorations the window offers
// (nothing elsewhere). A window may be resizable by the manager without a sizing border.
void SetFrameFunctions(QWidget* window, bool minimizeBox, bool maximizeBox, bool sizingBorder,
                       bool resizing);
// Whether the window manager, once it has the window, offers no Maximize for it.
bool FrameRefusesMaximize(QWidget* window);
// Whether the window manager holds the window maximized or full screen now, as the X server
// says at this moment: the toolkit's own window state may not have heard yet.
bool ManagerHasMaximized(QWidget* window);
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
// The event a top-level window is posted when an X window manager sets its frame's extents, once
// WatchFrameExtents has been called in this program.
QEvent::Type FrameExtentsChange();
void WatchFrameExtents();
} // namespace yox::qt
