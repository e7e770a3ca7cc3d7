// What a dialog asks of an X window manager besides Qt's own hints, and what it learns from it.
#include "WindowHints.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#ifdef YOX_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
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

// An atom is the same for as long as the connection lasts: asked of the server once. The frame's
// accessors run at each move of the window, and each asking is a round trip.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    static xcb_connection_t* known = nullptr;
    static std::map<std::string, xcb_atom_t, std::less<>> atoms;
    if (connection != known) {
        atoms.clear();
        known = connection;
    }
    if (const auto found = atoms.find(std::string_view(name)); found != atoms.end())
        return found->second;
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    if (atom != XCB_ATOM_NONE)
        atoms.emplace(name, atom);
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

// Posts FrameExtentsChange to the top-level window whose _NET_FRAME_EXTENTS changed.
class FrameExtentsFilter final : public QAbstractNativeEventFilter {
public:
    explicit FrameExtentsFilter(xcb_atom_t atom) : m_atom(atom) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
        if (notify->atom != m_atom)
            return false;
        if (QWidget* window = QWidget::find(static_cast<WId>(notify->window));
            window && window->isWindow())
            QCoreApplication::postEvent(window, new QEvent(FrameExtentsChange()));
        return false; // the toolkit still sees it
    }

private:
    xcb_atom_t m_atom;
};

// One filter for the program, installed again only for another application object.
QPointer<QCoreApplication> watched;
std::unique_ptr<FrameExtentsFilter> filter;

// The client area where the X server has it, and the extents (left, top, right, bottom) that the
// window manager has set around it, in the toolkit's pixels; false when it has set none.
bool ServerFrame(const QWidget* window, QRect* client, QMargins* extents) {
    xcb_connection_t* connection = ConnectionOf(window);
    const QScreen* screen = window->screen();
    if (!connection || !screen || !window->isVisible())
        return false;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_get_property_cookie_t property = xcb_get_property(
        connection, 0, id, Atom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4);
    const xcb_get_geometry_cookie_t geometry = xcb_get_geometry(connection, id);
    xcb_get_property_reply_t* p = xcb_get_property_reply(connection, property, nullptr);
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(connection, geometry, nullptr);
    xcb_translate_coordinates_reply_t* t =
        g ? xcb_translate_coordinates_reply(
                connection, xcb_translate_coordinates(connection, id, g->root, 0, 0), nullptr)
          : nullptr;
    std::uint32_t e[4] = {}; // left, right, top, bottom
    bool set = p && t && p->type == XCB_ATOM_CARDINAL && p->format == 32 &&
               xcb_get_property_value_length(p) == static_cast<int>(sizeof e);
    if (set) {
        std::memcpy(e, xcb_get_property_value(p), sizeof e);
        set = std::all_of(std::begin(e), std::end(e), [](std::uint32_t v) { return v < 4096; });
    }
    if (set) {
        // The toolkit's pixels are the server's divided by the ratio, from the screen's corner,
        // which both share; a part of a pixel of frame counts as a whole one.
        const qreal ratio = window->devicePixelRatioF() > 0 ? window->devicePixelRatioF() : 1.0;
        const QPoint corner = screen->geometry().topLeft();
        const auto logical = [ratio](int v) { return qRound(v / ratio); };
        const auto outer = [ratio](std::uint32_t v) {
            return static_cast<int>(std::ceil(v / ratio));
        };
        *client =
            QRect(corner + QPoint(logical(t->dst_x - corner.x()), logical(t->dst_y - corner.y())),
                  QSize(logical(g->width), logical(g->height)));
        *extents = QMargins(outer(e[0]), outer(e[2]), outer(e[1]), outer(e[3]));
    }
    std::free(p);
    std::free(g);
    std::free(t);
    return set;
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

QEvent::Type FrameExtentsChange() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void WatchFrameExtents() {
#ifdef YOX_HAVE_XCB
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !qApp || watched == qApp)
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    const xcb_atom_t atom = Atom(x11->connection(), "_NET_FRAME_EXTENTS");
    if (atom == XCB_ATOM_NONE)
        return;
    if (filter && watched)
        watched->removeNativeEventFilter(filter.get());
    filter = std::make_unique<FrameExtentsFilter>(atom);
    qApp->installNativeEventFilter(filter.get());
    watched = qApp;
#endif
}

WindowFrame FrameOf(const QWidget* window) {
    WindowFrame frame;
#ifdef YOX_HAVE_XCB
    if (ServerFrame(window, &frame.client, &frame.margins))
        return frame;
#endif
    const QRect outer = window->frameGeometry();
    frame.client = window->geometry();
    frame.margins =
        QMargins(frame.client.left() - outer.left(), frame.client.top() - outer.top(),
                 outer.right() - frame.client.right(), outer.bottom() - frame.client.bottom());
    return frame;
}

void MoveFrameTo(QWidget* window, QPoint at) {
#ifdef YOX_HAVE_XCB
    // Placed by its client area, from where the server has the frame: the toolkit would place
    // it by its own idea of the frame's extents, which is not yet the manager's.
    QRect client;
    QMargins extents;
    if (ServerFrame(window, &client, &extents)) {
        window->setGeometry(QRect(at + QPoint(extents.left(), extents.top()), window->size()));
        return;
    }
#endif
    window->move(at);
}

void RequestSizeAgain(QWidget* window) {
#ifdef YOX_HAVE_XCB
    if (xcb_connection_t* connection = ConnectionOf(window)) {
        const qreal ratio = window->devicePixelRatioF() > 0 ? window->devicePixelRatioF() : 1.0;
        const std::uint32_t size[2] = {
            static_cast<std::uint32_t>(qRound(window->width() * ratio)),
            static_cast<std::uint32_t>(qRound(window->height() * ratio))};
        xcb_configure_window(connection, static_cast<xcb_window_t>(window->winId()),
                             XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        xcb_flush(connection);
    }
#else
    (void)window;
#endif
}

} // namespace yox::qt
