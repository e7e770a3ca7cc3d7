// What a dialog asks of an X window manager besides Qt's own hints.
#pragma once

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
} // namespace yox::qt
