// The X server under a top-level window, for what the window manager says and is told beyond the
// toolkit's own hints. Every function answers "nothing" where the window is not on X.
#pragma once

#include <xcb/xcb.h>

#include <vector>

class QWidget;

namespace yox::qt::x11 {
// The X connection of a window that exists on an X server; null elsewhere.
xcb_connection_t* ConnectionOf(const QWidget* window);
// The connection of the program's display, or null where it has none.
xcb_connection_t* ProgramConnection();
// The atom of `name`, asked of the server once for as long as the connection lasts.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name);
// The atoms of one of the window's list properties as the X server holds it now; `listed` false
// when the window has no such list.
std::vector<xcb_atom_t> AtomList(xcb_connection_t* connection, xcb_window_t window,
                                 xcb_atom_t property, bool* listed = nullptr);
} // namespace yox::qt::x11
