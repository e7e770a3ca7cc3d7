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
// What is kept of a window between the manager's changes: its root, which never changes, and the
// extents (left, right, top, bottom) of the frame the manager set around it, read once at each
// change rather than at each move.
struct Record {
    xcb_window_t root = XCB_WINDOW_NONE;
    bool extentsKnown = false;
    bool extentsSet = false;
    std::uint32_t extents[4] = {};
};

xcb_connection_t* recorded = nullptr;
std::map<xcb_window_t, Record> records;

Record& RecordOf(xcb_connection_t* connection, xcb_window_t window) {
    if (connection != recorded) { // another application object: another connection
        records.clear();
        recorded = connection;
    }
    return records[window];
}

void ReadExtents(xcb_connection_t* connection, xcb_window_t window, Record& record) {
    xcb_get_property_reply_t* p = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, Atom(connection, "_NET_FRAME_EXTENTS"),
                         XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    record.extentsKnown = true;
    record.extentsSet = p && p->type == XCB_ATOM_CARDINAL && p->format == 32 &&
                        xcb_get_property_value_length(p) == static_cast<int>(sizeof record.extents);
    if (record.extentsSet) {
        std::memcpy(record.extents, xcb_get_property_value(p), sizeof record.extents);
        record.extentsSet = std::all_of(std::begin(record.extents), std::end(record.extents),
                                        [](std::uint32_t v) { return v < 4096; });
    }
    std::free(p);
}

// The client area where the X server has it, and the extents (left, top, right, bottom) that the
// window manager has set around it, in the toolkit's pixels; false when it has set none.
bool ServerFrame(const QWidget* window, QRect* client, QMargins* extents) {
    xcb_connection_t* connection = ConnectionOf(window);
    const QScreen* screen = window->screen();
    if (!connection || !screen || !window->isVisible())
        return false;
    const auto id = static_cast<xcb_window_t>(window->winId());
    Record& record = RecordOf(connection, id);
    if (!record.extentsKnown)
        ReadExtents(connection, id, record);
    if (!record.extentsSet)
        return false;
    if (record.root == XCB_WINDOW_NONE) {
        xcb_get_geometry_reply_t* g =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
        record.root = g ? g->root : xcb_window_t{XCB_WINDOW_NONE};
        std::free(g);
        if (record.root == XCB_WINDOW_NONE)
            return false;
    }
    // Both asked at once: one round trip.
    const xcb_get_geometry_cookie_t geometry = xcb_get_geometry(connection, id);
    const xcb_translate_coordinates_cookie_t corner =
        xcb_translate_coordinates(connection, id, record.root, 0, 0);
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(connection, geometry, nullptr);
    xcb_translate_coordinates_reply_t* t =
        xcb_translate_coordinates_reply(connection, corner, nullptr);
    const bool known = g && t;
    if (known) {
        // The toolkit's pixels are the server's divided by the ratio, from the screen's corner,
        // which both share; a part of a pixel of frame counts as a whole one.
        const qreal ratio = window->devicePixelRatioF() > 0 ? window->devicePixelRatioF() : 1.0;
        const QPoint origin = screen->geometry().topLeft();
        const auto logical = [ratio](int v) { return qRound(v / ratio); };
        const auto outer = [ratio](std::uint32_t v) {
            return static_cast<int>(std::ceil(v / ratio));
        };
        const std::uint32_t* e = record.extents;
        *client =
            QRect(origin + QPoint(logical(t->dst_x - origin.x()), logical(t->dst_y - origin.y())),
                  QSize(logical(g->width), logical(g->height)));
        *extents = QMargins(outer(e[0]), outer(e[2]), outer(e[1]), outer(e[3]));
    }
    std::free(g);
    std::free(t);
    return known;
}
} // namespace

void FrameExtentsChanged(xcb_connection_t* connection, xcb_window_t window) {
    Record& record = RecordOf(connection, window);
    ReadExtents(connection, window, record);
}

void WindowGone(xcb_window_t window) {
    records.erase(window);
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
