// The Qt half of the test-support library: keys go through Qt Test, as a user's would through
// the toolkit.
#include "TestSupport.h"

#include "BackendSupport.h"
#include "Wnd.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace yox::test {

namespace {
QWidget* WidgetOf(const CWnd& dialog, int id) {
    const CWnd* control = dialog.GetDlgItem(id);
    return control ? control->GetSafeHwnd() : nullptr;
}
} // namespace

bool WaitUntilActive(const CWnd& dialog) {
    QWidget* window = dialog.GetSafeHwnd();
    if (!window || !QTest::qWaitForWindowExposed(window))
        return false;
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

namespace {
// The named keys in the toolkit's codes; Shift+Tab reaches a widget as Backtab.
constexpr std::pair<int, Qt::Key> kKeyCodes[] = {
    {Tab, Qt::Key_Tab},       {Left, Qt::Key_Left},     {Right, Qt::Key_Right},
    {Up, Qt::Key_Up},         {Down, Qt::Key_Down},     {Home, Qt::Key_Home},
    {End, Qt::Key_End},       {PageUp, Qt::Key_PageUp}, {PageDown, Qt::Key_PageDown},
    {Space, Qt::Key_Space},   {Return, Qt::Key_Return}, {Enter, Qt::Key_Enter},
    {Escape, Qt::Key_Escape}, {F1, Qt::Key_F1},         {F4, Qt::Key_F4}};
} // namespace

namespace {
// A window manager gives the activation back to the window once its popup menu has closed;
// the offscreen platform does only when asked.
void GiveActivationBack(QWidget* window) {
    const QWidget* modal = QApplication::activeModalWidget();
    if (QApplication::activeWindow() != window && window->isVisible() &&
        !QApplication::activePopupWidget() && (!modal || modal == window)) {
        window->activateWindow();
        QCoreApplication::processEvents();
    }
}

bool Press(const CWnd& dialog, int key, unsigned modifiers) {
    Qt::Key qtKey = Qt::Key_unknown;
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        qtKey = static_cast<Qt::Key>(key); // the toolkit's codes for these are their characters
    for (const auto& [name, code] : kKeyCodes)
        if (key == name)
            qtKey = code;
    if (qtKey == Qt::Key_unknown)
        return false;
    if (qtKey == Qt::Key_Tab && (modifiers & Shift))
        qtKey = Qt::Key_Backtab;
    Qt::KeyboardModifiers qtModifiers;
    if (modifiers & Shift)
        qtModifiers |= Qt::ShiftModifier;
    if (modifiers & Control)
        qtModifiers |= Qt::ControlModifier;
    if (modifiers & Alt)
        qtModifiers |= Qt::AltModifier;
    // The toolkit gives a key to an open popup menu, else to the focused widget (of whichever
    // window: a box that a key opened takes the keys typed after it), else to the dialog.
    QWidget* window = dialog.GetSafeHwnd();
    GiveActivationBack(window);
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = window;
    if (QWidget* popup = QApplication::activePopupWidget())
        target = popup;
    QTest::keyClick(target, qtKey, qtModifiers);
    return true;
}
} // namespace

bool PressKey(const CWnd& dialog, int key, unsigned modifiers) {
    return PressKeys(dialog, {{key, modifiers}});
}

bool PressKeys(const CWnd& dialog, const std::vector<Stroke>& strokes) {
    // Each key from the event loop, after what the one before queued has run: a modal box or
    // loop that a key opens gets the keys that follow from inside it, as a user's.
    bool known = true;
    size_t next = 0;
    QTimer typist;
    typist.setInterval(0);
    bool leftOpen = false;
    QObject::connect(&typist, &QTimer::timeout, [&] {
        if (next == strokes.size()) {
            typist.stop();
            // A box the keys opened and left open holds this loop: closed, so the test goes on.
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != dialog.GetSafeHwnd()) {
                leftOpen = true;
                modal->close();
            }
            return;
        }
        const Stroke& stroke = strokes[next++];
        known = Press(dialog, stroke.key, stroke.modifiers) && known;
    });
    typist.start();
    const bool typed = QTest::qWaitFor([&] { return !typist.isActive(); });
    typist.stop();
    QCoreApplication::processEvents(); // what the last key queued
    QWidget* popup = QApplication::activePopupWidget();
    if (popup)
        popup->close();
    GiveActivationBack(dialog.GetSafeHwnd());
    return typed && known && !popup && !leftOpen;
}

int FocusedControl(const CWnd& dialog) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return QApplication::activeWindow() == dialog.GetSafeHwnd() ? 0 : -1;
    if (focus->window() != dialog.GetSafeHwnd())
        return -1;
    const int id = drive::ControlOf(dialog, focus);
    return id < 0 ? 0 : id;
}

bool FocusControl(const CWnd& dialog, int id) {
    QWidget* widget = WidgetOf(dialog, id);
    if (!widget)
        return false;
    widget->setFocus(Qt::OtherFocusReason);
    return true;
}

namespace {
ScreenRect FromQt(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}
} // namespace

ScreenRect WindowFrame(const CWnd& dialog) {
    return FromQt(dialog.GetSafeHwnd()->frameGeometry());
}

ScreenRect WorkArea(const CWnd& dialog) {
    return FromQt(dialog.GetSafeHwnd()->screen()->availableGeometry());
}

} // namespace yox::test
