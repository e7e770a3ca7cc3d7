#include "ManagerState.h"

#include "Connection.h"

#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace yox::qt::x11 {

namespace {
std::vector<xcb_atom_t> AtomListOf(xcb_connection_t* connection, const QWidget* window,
                                   const char* property, bool* listed = nullptr) {
    return AtomList(connection, static_cast<xcb_window_t>(window->winId()),
                    Atom(connection, property), listed);
}

// The Motif hints: which functions the window manager offers and which decorations it draws.
// The toolkit always asks for resizing and a sizing border; a dialog without a thick frame has
// neither, yet may still be maximized.
void SetMotifHints(QWidget* window, bool minimizeBox, bool maximizeBox, bool sizingBorder,
                   bool resizing) {
    xcb_connection_t* connection = ConnectionOf(window);
    if (!connection)
        return;
    enum : std::uint32_t {
        kFunctions = 1,
        kDecorations = 2,
        kFuncResize = 2,
        kFuncMove = 4,
        kFuncMinimize = 8,
        kFuncMaximize = 16,
        kFuncClose = 32,
        kDecorBorder = 2,
        kDecorResizeH = 4,
        kDecorTitle = 8,
        kDecorMenu = 16,
        kDecorMinimize = 32,
        kDecorMaximize = 64,
    };
    std::uint32_t hints[5] = {kFunctions | kDecorations, kFuncMove | kFuncClose,
                              kDecorBorder | kDecorTitle | kDecorMenu, 0, 0};
    if (minimizeBox) {
        hints[1] |= kFuncMinimize;
        hints[2] |= kDecorMinimize;
    }
    if (maximizeBox) {
        hints[1] |= kFuncMaximize;
        hints[2] |= kDecorMaximize;
    }
    if (sizingBorder || resizing)
        hints[1] |= kFuncResize;
    if (sizingBorder)
        hints[2] |= kDecorResizeH;
    const xcb_atom_t atom = Atom(connection, "_MOTIF_WM_HINTS");
    if (atom == XCB_ATOM_NONE)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window->winId()), atom, atom, 32, 5, hints);
    xcb_flush(connection);
}

// Whether the window manager, once it has the window, offers no Maximize for it.
bool RefusesMaximize(const QWidget* window) {
    xcb_connection_t* connection = ConnectionOf(window);
    if (!connection)
        return false;
    bool listed = false; // no list: no such manager
    const std::vector<xcb_atom_t> allowed =
        AtomListOf(connection, window, "_NET_WM_ALLOWED_ACTIONS", &listed);
    return listed && std::find(allowed.begin(), allowed.end(),
                               Atom(connection, "_NET_WM_ACTION_MAXIMIZE_HORZ")) == allowed.end();
}
} // namespace

bool ManagerHasMaximized(const QWidget* window) {
    xcb_connection_t* connection = ConnectionOf(window);
    if (!connection)
        return false;
    const std::vector<xcb_atom_t> state = AtomListOf(connection, window, "_NET_WM_STATE");
    for (const char* name : {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
                             "_NET_WM_STATE_FULLSCREEN"})
        if (std::find(state.begin(), state.end(), Atom(connection, name)) != state.end())
            return true;
    return false;
}

void FrameFunctions::Shown(QWidget* window) const {
    SetMotifHints(window, m_minimizeBox, m_maximizeBox, m_sizingBorder,
                  m_sizingBorder || m_maximizeNeedsResizing);
}

void FrameFunctions::Activated(QWidget* window) {
    if (m_sizingBorder || !m_maximizeBox || !std::exchange(m_checkMaximize, false) ||
        !RefusesMaximize(window))
        return;
    // This manager offers Maximize only with resizing: given that, now and at every later
    // mapping; the placement keeps the normal size.
    m_maximizeNeedsResizing = true;
    Shown(window);
}

} // namespace yox::qt::x11
