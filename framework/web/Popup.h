// A menu as the page draws it: the window's system menu.
#pragma once

#include "AfxTypes.h"

#include <memory>
#include <vector>

class CMenu;
class CWnd;

namespace yox::web {

class Popup {
public:
    explicit Popup(int handle) : handle(handle) {}
    int handle;
    std::vector<UINT> ids; // the items' commands, 0 for a separator
};

// The window's system menu, with the window commands that the page can mean.
std::unique_ptr<CMenu> NewSystemMenu(CWnd* wnd);
// Opens it: at the page's point (x, y), or by a key at the window's corner on its first item
// that can be chosen. The item chosen arrives later as the system command it stands for.
void OpenSystemMenu(CWnd* wnd, int x, int y, bool byKey);
// What a window command (SC_*) does to the window on the page: moving, sizing and maximizing are
// the page's layout, not the window's, and do nothing.
void WindowCommand(CWnd* wnd, UINT command);

} // namespace yox::web
