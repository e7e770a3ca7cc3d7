// A window's own system menu: the window manager's belongs to the desktop on this platform.
#pragma once

#include <memory>

class CMenu;
class CWnd;

namespace yox::qt {
// The usual window commands, enabled as the window's state allows; each chosen entry arrives
// at the window as the system command it stands for, once the menu has closed.
std::unique_ptr<CMenu> NewSystemMenu(CWnd* wnd);
} // namespace yox::qt
