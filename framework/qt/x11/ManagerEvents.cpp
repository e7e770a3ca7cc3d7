/*
 * Listens to the native X events of the application and turns those that concern a top-level
 * window into ManagerEvents posted to its widget. HearManager installs a single filter, which
 * matches property changes against two atoms, forwards configure events, and has the frame's
 * record drop windows that are destroyed. The filter consumes nothing.
 */
#include "ManagerEvents.h"

#include "Connection.h"
#include "Frame.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace yox::qt::x11 {

namespace {
// Ids that belong to no widget, or to a child widget, are dropped. Posting hands the event to Qt's
// queue, which deletes it, and the widget handles it only after the native event has been dealt
// with.
void Post(xcb_window_t id, ManagerEvent::Kind kind) {
    if (QWidget* window = QWidget::find(static_cast<WId>(id)); window && window->isWindow())
        QCoreApplication::postEvent(window, new ManagerEvent(kind));
}

class ManagerFilter final : public QAbstractNativeEventFilter {
public:
    // Both atoms are looked up once here, so that filtering an event costs no request to the
    // server.
    explicit ManagerFilter(xcb_connection_t* connection)
        : m_extents(Atom(connection, "_NET_FRAME_EXTENTS")),
          m_state(Atom(connection, "_NET_WM_STATE")) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event sent by another client, as window managers do with
        // ConfigureNotify: 0x96 becomes 0x16, the plain code 22.
        switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
            if (notify->atom == m_extents && m_extents != XCB_ATOM_NONE)
                Post(notify->window, ManagerEvent::Kind::kFrame);
            else if (notify->atom == m_state && m_state != XCB_ATOM_NONE)
                Post(notify->window, ManagerEvent::Kind::kState);
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* notify = static_cast<const xcb_configure_notify_event_t*>(message);
            if (notify->event == notify->window) // the window's own, not a child's
                Post(notify->window, ManagerEvent::Kind::kConfigure);
            break;
        }
        case XCB_DESTROY_NOTIFY:
            // The server may give the id to a new window later, so the root kept for it must go.
            WindowGone(static_cast<const xcb_destroy_notify_event_t*>(message)->window);
            break;
        default:
            break;
        }
        return false; // the toolkit still sees it
    }

private:
    xcb_atom_t m_extents;
    xcb_atom_t m_state;
};

// One filter for the program, installed again only for another application object.
QPointer<QCoreApplication> hearing;
std::unique_ptr<ManagerFilter> filter;
} // namespace

QEvent::Type ManagerEvent::Type() {
    // Registered at the first call and kept, so that senders and receivers compare the same
    // number.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void HearManager() {
    xcb_connection_t* connection = ProgramConnection();
    if (!connection || hearing == qApp)
        return;
    // The pointer clears itself when its application object is destroyed, so the filter is taken
    // off only an application that still lives, and before it is replaced below.
    if (filter && hearing)
        hearing->removeNativeEventFilter(filter.get());
    filter = std::make_unique<ManagerFilter>(connection);
    qApp->installNativeEventFilter(filter.get());
    hearing = qApp;
}

} // namespace yox::qt::x11
