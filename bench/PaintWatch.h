// Runs an action once a window has painted: the action is queued from inside the paint, so it
// runs after the frame has been flushed to the window system, and runs only once.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

class PaintWatch : public QObject {
public:
    // Watches `widget` only; with `anyChild` it watches every widget of the application
    // whose window is `widget`'s window (a transition may repaint a child only).
    PaintWatch(QWidget* widget, std::function<void()> action, bool anyChild = false)
        : m_widget(widget), m_action(std::move(action)), m_anyChild(anyChild) {
        if (anyChild)
            QCoreApplication::instance()->installEventFilter(this);
        else
            widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_fired && Watches(watched)) {
            m_fired = true;
            QTimer::singleShot(0, m_widget, m_action);
        }
        return false;
    }

private:
    bool Watches(QObject* watched) const {
        if (watched == m_widget)
            return true;
        if (!m_anyChild || !watched->isWidgetType())
            return false;
        return static_cast<QWidget*>(watched)->window() == m_widget->window();
    }

    QWidget* m_widget;
    std::function<void()> m_action;
    bool m_anyChild;
    bool m_fired = false;
};

// The runtime directory Qt expects; without one it warns on every start.
inline void EnsureRuntimeDir() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QByteArray dir = "/tmp/yox-bench-runtime-" + QByteArray::number(getuid());
    mkdir(dir.constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", dir);
}
