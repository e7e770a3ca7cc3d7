// A window's own system menu: the window manager's belongs to the desktop on this platform.
#pragma once

#include <QPoint>
#include <Qt>

#include <memory>

class CMenu;
class CWnd;
class QWidget;

namespace yox::qt {
// The usual window commands, enabled as the window's state allows; each chosen entry arrives
// at the window as the system command it stands for, once the menu has closed (lParam 0 when
// chosen by a key, the pointer's place when by the mouse).
std::unique_ptr<CMenu> NewSystemMenu(CWnd* wnd);
// Opens the system menu as a key does: on its first item, greyed or not, and in menu mode, so
// that Escape closes the menu but leaves the window in menu mode until a second Escape.
void OpenSystemMenuByKey(CMenu* menu, QPoint at);
// A key pressed in `window` while a system menu that Escape closed holds it in menu mode: every
// key is the menu mode's then (true); false when the window is not in menu mode.
bool SystemMenuModeKey(const QWidget* window, int key, Qt::KeyboardModifiers modifiers);
// Move by keyboard: each arrow moves `window` 8 pixels, Enter ends the move, Escape puts the
// window back where it was.
void StartKeyboardMove(QWidget* window);
// A message box with its button made: Escape closes it, also while the mouse holds the button,
// and Alt+Space opens its own window menu (Move, Close).
void GiveBoxItsKeys(QWidget* box);
} // namespace yox::qt
