#include "SystemMenu.h"

#include "CodePage.h"
#include "DialogRules.h"
#include "FrameEnd.h"
#include "Menu.h"
#include "Mnemonic.h"
#include "Window.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <utility>

namespace yox::qt {

namespace {

// The platform's menus let the keys land on greyed items too.
class MenuStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_Menu_AllowActiveAndDisabled)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

class SystemMenuPopup;
SystemMenuPopup* g_menuMode = nullptr; // the menu whose menu mode holds its window

// The system menu as the platform's takes the keys and the mouse: Home and End go to the first
// and last items, Left and Right to the first (there is no menu bar to move along), a letter
// chooses its item and a greyed item's letter closes the menu; only the left button chooses,
// and a click outside the menu closes it and goes on to what it was on.
class SystemMenuPopup : public QMenu {
public:
    using Command = std::function<void(UINT id, LPARAM where)>;
    SystemMenuPopup(Command command, QWidget* window)
        : QMenu(window), m_command(std::move(command)), m_window(window) {
        auto* style = new MenuStyle;
        style->setParent(this);
        setStyle(style);
        connect(this, &QMenu::triggered, this, [this](QAction* action) { Dispatch(action); });
    }
    ~SystemMenuPopup() override {
        if (g_menuMode == this)
            g_menuMode = nullptr;
    }

    void OpenByKey(QPoint at) {
        SetMenuMode(false);
        m_at = at;
        m_openedByKey = true;
        popup(at);
        if (const QList<QAction*> items = Items(); !items.isEmpty())
            setActiveAction(items.first());
    }

    bool MenuModeKey(int key) {
        switch (key) {
        case Qt::Key_Escape:
        case Qt::Key_Alt:
        case Qt::Key_F10:
            SetMenuMode(false);
            break;
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            OpenByKey(m_at);
            break;
        default:
            break; // menu mode takes every key
        }
        return true;
    }

    const QWidget* Window() const { return m_window; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        m_byKey = true;
        const QList<QAction*> items = Items();
        switch (event->key()) {
        case Qt::Key_Escape: {
            const bool menuMode = m_openedByKey;
            hide();
            GiveFocusBack();
            SetMenuMode(menuMode);
            return;
        }
        case Qt::Key_Home:
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (!items.isEmpty())
                setActiveAction(items.first());
            return;
        case Qt::Key_End:
            if (!items.isEmpty())
                setActiveAction(items.last());
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Choose(activeAction());
            return;
        case Qt::Key_Space:
            return; // no key of the platform's menus
        default:
            break;
        }
        const QString typed = event->text();
        if (typed.size() == 1 && typed.at(0).isLetterOrNumber()) {
            const QChar letter = typed.at(0).toUpper();
            for (QAction* action : items) {
                if (QChar::fromLatin1(MnemonicOf(ToCodePage(action->text()))) == letter) {
                    Choose(action);
                    return;
                }
            }
            return; // no item's letter: the menu stays as it is
        }
        QMenu::keyPressEvent(event);
    }

    void mousePressEvent(QMouseEvent* event) override {
        const QPoint at = event->position().toPoint();
        if (!rect().contains(at)) {
            // The press closes the menu and clicks what it was on, when that is in this window:
            // the toolkit would give the release to the menu, closed by then.
            const QPointF global = event->globalPosition();
            setAttribute(Qt::WA_NoMouseReplay);
            hide();
            SetMenuMode(false);
            QWidget* under = QApplication::widgetAt(global.toPoint());
            if (!under || under->window() != m_window)
                return;
            const QPointer<QWidget> target(under);
            const QPointF local = under->mapFromGlobal(global);
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent replay(type, local, global, event->button(),
                                   type == QEvent::MouseButtonPress ? event->buttons()
                                                                    : Qt::NoButton,
                                   event->modifiers(), event->pointingDevice());
                if (target)
                    QApplication::sendEvent(target, &replay);
            }
            return;
        }
        if (event->button() != Qt::LeftButton) {
            setActiveAction(actionAt(at)); // the other buttons only point at an item
            return;
        }
        QMenu::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        m_byKey = false;
        if (!isVisible())
            return; // the release of the press that closed the menu

        if (event->button() != Qt::LeftButton) {
            if (rect().contains(event->position().toPoint()))
                setActiveAction(actionAt(event->position().toPoint()));
            return;
        }
        QMenu::mouseReleaseEvent(event);
    }

    void setVisible(bool visible) override {
        if (!visible)
            LetLastFrameEnd(this);
        QMenu::setVisible(visible);
    }

    void showEvent(QShowEvent* event) override {
        m_focusBefore = QApplication::focusWidget();
        QMenu::showEvent(event);
    }

    void hideEvent(QHideEvent* event) override {
        m_openedByKey = false;
        QMenu::hideEvent(event);
        QMetaObject::invokeMethod(
            this, [this] { GiveFocusBack(); }, Qt::QueuedConnection);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Menu mode ends at a press of the mouse anywhere. (Not at the window's deactivation:
        // closing the popup may deactivate the window for a moment.)
        if (event->type() == QEvent::MouseButtonPress)
            SetMenuMode(false);
        return QMenu::eventFilter(watched, event);
    }

private:
    // The items a key can land on: all but the separators, greyed ones too.
    QList<QAction*> Items() const {
        QList<QAction*> items;
        for (QAction* action : actions())
            if (!action->isSeparator() && action->isVisible())
                items.append(action);
        return items;
    }

    // The toolkit gives the focus back to the control that had it when the menu opened, but not
    // to a button that has disabled itself with the focus, which keeps it (DialogRules.h): the
    // keys would go to the closed menu then.
    void GiveFocusBack() {
        QWidget* before = m_focusBefore;
        if (isVisible() || !before || before->window() != m_window ||
            (QApplication::focusWidget() && QApplication::focusWidget() != this))
            return;
        // Under Wayland the closed menu stays the focus window, its native window gone, until
        // the compositor gives the keyboard back; a focus set before then asks the toolkit to
        // activate through that native window. So it waits for the window to have the keyboard.
        if (const QWindow* focus = QGuiApplication::focusWindow(); focus && !focus->handle()) {
            QObject::connect(
                qApp, &QGuiApplication::focusWindowChanged, this, [this] { GiveFocusBack(); },
                Qt::SingleShotConnection);
            return;
        }
        if (before->isEnabled()) {
            before->setFocus(Qt::PopupFocusReason);
            return;
        }
        before->setEnabled(true); // a disabled widget takes no focus; it keeps it once it has it
        before->setFocus(Qt::PopupFocusReason);
        before->setEnabled(false);
    }

    // A greyed item closes the menu with nothing chosen.
    void Choose(QAction* action) {
        hide();
        GiveFocusBack();
        SetMenuMode(false);
        if (action && action->isEnabled())
            action->trigger();
    }

    // After the menu has closed.
    void Dispatch(QAction* action) {
        const UINT id = action->data().toUInt();
        // By the mouse, the pointer's place, as the platform gives it (x in the low 16 bits).
        const QPoint at = QCursor::pos();
        const LPARAM where =
            m_byKey ? 0
                    : static_cast<LPARAM>(MAKEWPARAM(static_cast<UINT>(at.x()) & 0xFFFF,
                                                     static_cast<UINT>(at.y()) & 0xFFFF));
        QMetaObject::invokeMethod(
            this, [this, id, where] { m_command(id, where); }, Qt::QueuedConnection);
    }

    void SetMenuMode(bool on) {
        if (on == (g_menuMode == this))
            return;
        if (on) {
            if (g_menuMode)
                g_menuMode->SetMenuMode(false);
            g_menuMode = this;
            qApp->installEventFilter(this);
        } else {
            g_menuMode = nullptr;
            qApp->removeEventFilter(this);
        }
    }

    Command m_command;
    QWidget* m_window;
    QPoint m_at;
    QPointer<QWidget> m_focusBefore; // where the focus was when the menu opened
    bool m_openedByKey = false;      // since this showing began
    bool m_byKey = false;            // the last input the menu took was a key
};

// Move by keyboard holds every key and the mouse until it ends (a press of the mouse ends it).
class KeyboardMove : public QObject {
public:
    explicit KeyboardMove(QWidget* window)
        : QObject(window), m_window(window), m_start(window->pos()) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            Key(static_cast<QKeyEvent*>(event)->key());
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            return true;
        case QEvent::MouseButtonPress:
            End();
            return true;
        default:
            return false;
        }
    }

private:
    void Key(int key) {
        constexpr int kStep = 8;
        switch (key) {
        case Qt::Key_Left:
            m_window->move(m_window->pos() + QPoint(-kStep, 0));
            break;
        case Qt::Key_Right:
            m_window->move(m_window->pos() + QPoint(kStep, 0));
            break;
        case Qt::Key_Up:
            m_window->move(m_window->pos() + QPoint(0, -kStep));
            break;
        case Qt::Key_Down:
            m_window->move(m_window->pos() + QPoint(0, kStep));
            break;
        case Qt::Key_Escape:
            m_window->move(m_start);
            End();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            End();
            break;
        default:
            break;
        }
    }

    void End() {
        qApp->removeEventFilter(this);
        deleteLater();
    }

    QWidget* m_window;
    QPoint m_start;
};

} // namespace

std::unique_ptr<CMenu> NewSystemMenu(CWnd* wnd) {
    QWidget* widget = wnd->GetSafeHwnd();
    // Each command as a system command of the window.
    auto* menu = new SystemMenuPopup(
        [wnd](UINT id, LPARAM where) { wnd->SendMessage(WM_SYSCOMMAND, id, where); }, widget);
    menu->setObjectName(QStringLiteral("systemMenu"));
    menu->setAccessibleName(QStringLiteral("System")); // as the platform names the window's menu
    auto result = std::make_unique<CMenu>(menu);
    for (const SystemMenuItem& item : SystemMenuItems())
        result->AppendMenu(item.command ? MF_STRING : MF_SEPARATOR, item.command, item.text);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, widget] {
        const Qt::WindowFlags flags = widget->windowFlags();
        const WindowState state{.minimized = widget->isMinimized(),
                                .maximized = widget->isMaximized(),
                                .minimizeBox = (flags & Qt::WindowMinimizeButtonHint) != 0,
                                .maximizeBox = (flags & Qt::WindowMaximizeButtonHint) != 0};
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                action->setEnabled(SystemCommandEnabled(action->data().toUInt(), state));
    });
    return result;
}

void OpenSystemMenuByKey(CMenu* menu, QPoint at) {
    if (auto* popup = dynamic_cast<SystemMenuPopup*>(menu ? menu->GetSafeHmenu() : nullptr))
        popup->OpenByKey(at);
}

bool SystemMenuModeKey(const QWidget* window, int key, Qt::KeyboardModifiers) {
    return g_menuMode && g_menuMode->Window() == window && g_menuMode->MenuModeKey(key);
}

void StartKeyboardMove(QWidget* window) {
    new KeyboardMove(window);
}

namespace {
// A message box's keys as the platform's box takes them: Escape closes it, also while the mouse
// holds its button down (the toolkit's button would take the key to cancel the press), and
// Alt+Space opens its window menu (the toolkit's button would take the Space).
class BoxKeys : public QObject {
public:
    explicit BoxKeys(QWidget* box) : QObject(box), m_box(box) {
        box->installEventFilter(this);
        for (QWidget* child : box->findChildren<QWidget*>()) // the menu's keys are its own
            child->installEventFilter(this);
        m_menu = new SystemMenuPopup(
            [this](UINT id, LPARAM where) {
                if (id == SC_CLOSE)
                    m_box->close();
                else if (id == SC_MOVE && where == 0)
                    StartKeyboardMove(m_box);
                else if (id == SC_MOVE && m_box->windowHandle())
                    m_box->windowHandle()->startSystemMove();
            },
            box);
        m_menu->setObjectName(QStringLiteral("boxMenu"));
        m_menu->setAccessibleName(QStringLiteral("System"));
        CMenu items(m_menu); // a box's window offers only Move and Close
        for (const SystemMenuItem& item : SystemMenuItems())
            if (item.command == SC_MOVE || item.command == SC_CLOSE)
                items.AppendMenu(MF_STRING, item.command, item.text);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods =
            key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (SystemMenuModeKey(m_box, key->key(), key->modifiers()))
            return true;
        if (key->key() == Qt::Key_Escape && !(mods & Qt::AltModifier)) {
            m_box->close();
            return true;
        }
        if (key->key() == Qt::Key_Space &&
            (mods == Qt::AltModifier || mods == (Qt::AltModifier | Qt::ShiftModifier))) {
            m_menu->OpenByKey(m_box->mapToGlobal(QPoint(0, 0)));
            return true;
        }
        return false;
    }

private:
    QWidget* m_box;
    SystemMenuPopup* m_menu;
};
} // namespace

void GiveBoxItsKeys(QWidget* box) {
    new BoxKeys(box);
}

} // namespace yox::qt
