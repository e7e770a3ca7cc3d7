// A window's own system menu: the window manager's belongs to the desktop on this platform.
#pragma once

#include <QPoint>
#include <Qt>

#include <memory>

class CMenu;
class CWnd;
class QWidget;
class QWindow;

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
// Before `widget` hides, under Wayland: lets the compositor's answer for the window's last
// picture come, and the toolkit's event thread handle it, first, for a tenth of a second at most
// (a compositor need not answer for a window it does not show), and paints nothing more
// meanwhile. The toolkit's Wayland plugin (6.4) destroys that answer's callback both when the
// window hides and, on its own event thread, when the answer comes, and that thread still uses
// the window as it ends: a double free (wl_proxy_unref's assertion) or a window freed under it
// (a crash), when the window hides or is deleted at that moment.
void LetLastFrameEnd(QWidget* widget);
// A message box with its button made: Escape closes it, also while the mouse holds the button,
// and Alt+Space opens its own window menu (Move, Close).
void GiveBoxItsKeys(QWidget* box);
} // namespace yox::qt
