#include "Frame.h"

#include "Connection.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>

namespace yox::qt::x11 {

namespace {
// A window's root never changes: asked once, so that the rest is asked in one round trip.
xcb_connection_t* recorded = nullptr;
std::map<xcb_window_t, xcb_window_t> roots;

xcb_window_t RootOf(xcb_connection_t* connection, xcb_window_t window) {
    if (connection != recorded) { // another application object: another connection
        roots.clear();
        recorded = connection;
    }
    if (const auto known = roots.find(window); known != roots.end())
        return known->second;
    xcb_get_geometry_reply_t* g =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    const xcb_window_t root = g ? g->root : xcb_window_t{XCB_WINDOW_NONE};
    std::free(g);
    if (root != XCB_WINDOW_NONE)
        roots.emplace(window, root);
    return root;
}

// The client area where the X server has it, and the extents (left, top, right, bottom) that the
// window manager has set around it, in the toolkit's pixels; false when it has set none. All
// three as the server has them at one moment: the placement reads the manager's state the same
// way, and a frame heard at its own event could be older than the state it goes with.
bool ServerFrame(const QWidget* window, QRect* client, QMargins* extents) {
    xcb_connection_t* connection = ConnectionOf(window);
    const QScreen* screen = window->screen();
    if (!connection || !screen || !window->isVisible())
        return false;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_window_t root = RootOf(connection, id);
    if (root == XCB_WINDOW_NONE)
        return false;
    // Asked at once: one round trip.
    const xcb_get_property_cookie_t property = xcb_get_property(
        connection, 0, id, Atom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4);
    const xcb_get_geometry_cookie_t geometry = xcb_get_geometry(connection, id);
    const xcb_translate_coordinates_cookie_t corner =
        xcb_translate_coordinates(connection, id, root, 0, 0);
    xcb_get_property_reply_t* p = xcb_get_property_reply(connection, property, nullptr);
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(connection, geometry, nullptr);
    xcb_translate_coordinates_reply_t* t =
        xcb_translate_coordinates_reply(connection, corner, nullptr);
    std::uint32_t e[4] = {}; // left, right, top, bottom
    bool set = p && g && t && p->type == XCB_ATOM_CARDINAL && p->format == 32 &&
               xcb_get_property_value_length(p) == static_cast<int>(sizeof e);
    if (set) {
        std::memcpy(e, xcb_get_property_value(p), sizeof e);
        set = std::all_of(std::begin(e), std::end(e), [](std::uint32_t v) { return v < 4096; });
    }
    if (set) {
        // The toolkit's pixels are the server's divided by the ratio, from the screen's corner,
        // which both share; a part of a pixel of frame counts as a whole one.
        const qreal ratio = window->devicePixelRatioF() > 0 ? window->devicePixelRatioF() : 1.0;
        const QPoint origin = screen->geometry().topLeft();
        const auto logical = [ratio](int v) { return qRound(v / ratio); };
        const auto outer = [ratio](std::uint32_t v) {
            return static_cast<int>(std::ceil(v / ratio));
        };
        *client =
            QRect(origin + QPoint(logical(t->dst_x - origin.x()), logical(t->dst_y - origin.y())),
                  QSize(logical(g->width), logical(g->height)));
        *extents = QMargins(outer(e[0]), outer(e[2]), outer(e[1]), outer(e[3]));
    }
    std::free(p);
    std::free(g);
    std::free(t);
    return set;
}
} // namespace

void WindowGone(xcb_window_t window) {
    roots.erase(window);
}

WindowFrame FrameOf(const QWidget* window) {
    WindowFrame frame;
    if (ServerFrame(window, &frame.client, &frame.margins))
        return frame;
    const QRect outer = window->frameGeometry();
    frame.client = window->geometry();
    frame.margins =
        QMargins(frame.client.left() - outer.left(), frame.client.top() - outer.top(),
                 outer.right() - frame.client.right(), outer.bottom() - frame.client.bottom());
    return frame;
}

void MoveFrameTo(QWidget* window, QPoint at) {
    // Placed by its client area, from where the server has the frame: the toolkit would place
    // it by its own idea of the frame's extents, which is not yet the manager's.
    QRect client;
    QMargins extents;
    if (ServerFrame(window, &client, &extents)) {
        window->setGeometry(QRect(at + QPoint(extents.left(), extents.top()), window->size()));
        return;
    }
    window->move(at);
}

void RequestSizeAgain(QWidget* window) {
    xcb_connection_t* connection = ConnectionOf(window);
    if (!connection)
        return;
    const qreal ratio = window->devicePixelRatioF() > 0 ? window->devicePixelRatioF() : 1.0;
    const std::uint32_t size[2] = {static_cast<std::uint32_t>(qRound(window->width() * ratio)),
                                   static_cast<std::uint32_t>(qRound(window->height() * ratio))};
    xcb_configure_window(connection, static_cast<xcb_window_t>(window->winId()),
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    xcb_flush(connection);
}

} // namespace yox::qt::x11
