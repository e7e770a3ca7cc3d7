#include "FrameEnd.h"

#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace yox::qt {

namespace {
// Takes the window's update requests, the first of which comes once the compositor has answered
// for its last picture, and keeps the window from painting another. The toolkit's event thread
// is still in its handler of that answer as the request comes, and a window deleted then is
// freed under it: the wait ends a little later, once that thread has had the time to leave it.
class FrameEnd : public QObject {
public:
    explicit FrameEnd(QEventLoop* loop) : m_loop(loop) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::UpdateRequest)
            return false;
        if (!m_answered) {
            m_answered = true;
            QTimer::singleShot(10, m_loop, &QEventLoop::quit);
        }
        return true;
    }

private:
    QEventLoop* m_loop;
    bool m_answered = false;
};
} // namespace

void LetLastFrameEnd(QWidget* widget) {
    QWindow* window = widget ? widget->windowHandle() : nullptr;
    if (!window || !window->handle() || !window->isExposed() ||
        QGuiApplication::platformName() != QLatin1String("wayland"))
        return;
    QEventLoop loop;
    FrameEnd end(&loop);
    window->installEventFilter(&end);
    const bool updates = widget->updatesEnabled();
    widget->setUpdatesEnabled(false);
    window->requestUpdate();
    QTimer::singleShot(110, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    widget->setUpdatesEnabled(updates);
    window->removeEventFilter(&end);
}

} // namespace yox::qt
