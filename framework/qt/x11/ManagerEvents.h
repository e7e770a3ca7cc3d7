// What an X window manager does to the program's top-level windows, heard from the server's
// events and posted to each window's widget as a typed event: its frame's extents, its state
// (maximized, full screen) and its geometry. Nothing is posted where the program is not on X.
#pragma once

#include <QEvent>

namespace yox::qt::x11 {
class ManagerEvent final : public QEvent {
public:
    enum class Kind {
        kFrame,     // the frame's extents were set, changed or taken away
        kState,     // the manager's state of the window (_NET_WM_STATE)
        kConfigure, // the window was moved or resized, or a request of it answered
    };
    explicit ManagerEvent(Kind kind) : QEvent(Type()), m_kind(kind) {}
    static QEvent::Type Type();
    Kind What() const { return m_kind; }

private:
    Kind m_kind;
};

// Starts the posting for this application object; once is enough, again is harmless.
void HearManager();
} // namespace yox::qt::x11
