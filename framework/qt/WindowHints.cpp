// What a dialog asks of an X window manager besides Qt's own hints.
#include "WindowHints.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef YOX_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace yox::qt {

#ifdef YOX_HAVE_XCB
namespace {
// The X connection of a window that exists on an X server; null elsewhere.
xcb_connection_t* ConnectionOf(const QWidget* window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        !window->testAttribute(Qt::WA_WState_Created))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The atoms of one of the window's list properties as the X server holds it now; `listed` false
// when the window has no such list.
std::vector<xcb_atom_t> AtomList(xcb_connection_t* connection, const QWidget* window,
                                 const char* property, bool* listed = nullptr) {
    std::vector<xcb_atom_t> atoms;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, static_cast<xcb_window_t>(window->winId()),
                         Atom(connection, property), XCB_ATOM_ATOM, 0, 1024),
        nullptr);
    const bool isList = reply && reply->type == XCB_ATOM_ATOM && reply->format == 32;
    if (isList) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        atoms.assign(values, values + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    if (listed)
        *listed = isList;
    return atoms;
}
} // namespace
#endif

void SetFrameFunctions(QWidget* window, bool minimizeBox, bool maximizeBox, bool sizingBorder,
                       bool resizing) {
#ifdef YOX_HAVE_XCB
    xcb_connection_t* connection = ConnectionOf(window);
    if (!connection)
        return;
    // The Motif hints: which functions the window manager offers and which decorations it
    // draws. Qt always asks for resizing and a sizing border; a dialog without a thick frame
    // has neither, yet may still be maximized.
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
#else
    (void)window;
    (void)minimizeBox;
    (void)maximizeBox;
    (void)sizingBorder;
    (void)resizing;
#endif
}

bool FrameRefusesMaximize(QWidget* window) {
#ifdef YOX_HAVE_XCB
    xcb_connection_t* connection = ConnectionOf(window);
    if (!connection)
        return false;
    bool listed = false; // no list: no such manager
    const std::vector<xcb_atom_t> allowed =
        AtomList(connection, window, "_NET_WM_ALLOWED_ACTIONS", &listed);
    return listed && std::find(allowed.begin(), allowed.end(),
                               Atom(connection, "_NET_WM_ACTION_MAXIMIZE_HORZ")) == allowed.end();
#else
    (void)window;
    return false;
#endif
}

bool ManagerHasMaximized(QWidget* window) {
#ifdef YOX_HAVE_XCB
    xcb_connection_t* connection = ConnectionOf(window);
    if (!connection)
        return false;
    const std::vector<xcb_atom_t> state = AtomList(connection, window, "_NET_WM_STATE");
    for (const char* name : {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
                             "_NET_WM_STATE_FULLSCREEN"})
        if (std::find(state.begin(), state.end(), Atom(connection, name)) != state.end())
            return true;
    return false;
#else
    (void)window;
    return false;
#endif
}

} // namespace yox::qt
