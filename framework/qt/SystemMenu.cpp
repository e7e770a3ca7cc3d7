/*
 * Builds a window's command menu and ties it to that window through two signals. The entries carry
 * SC_ ids. Just before the menu shows, the first connection reads them back from the actions' data
 * to enable or disable each command; when an entry is chosen, the second sends its id as
 * WM_SYSCOMMAND. CWnd::DefWindowProc in Window.cpp holds the default handling of that message.
 */
#include "SystemMenu.h"

#include "Menu.h"
#include "Window.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace yox::qt {

std::unique_ptr<CMenu> NewSystemMenu(CWnd* wnd) {
    auto* menu = new QMenu(wnd->GetSafeHwnd());
    menu->setObjectName(QStringLiteral("systemMenu"));
    menu->setAccessibleName(QStringLiteral("System")); // as the platform names the window's menu
    auto result = std::make_unique<CMenu>(menu);
    result->AppendMenu(MF_STRING, SC_RESTORE, "&Restore");
    result->AppendMenu(MF_STRING, SC_MOVE, "&Move");
    result->AppendMenu(MF_STRING, SC_SIZE, "&Size");
    result->AppendMenu(MF_STRING, SC_MINIMIZE, "Mi&nimize");
    result->AppendMenu(MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    result->AppendMenu(MF_SEPARATOR);
    result->AppendMenu(MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    QWidget* widget = wnd->GetSafeHwnd();
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, widget] {
        const bool minimized = widget->isMinimized();
        const bool maximized = widget->isMaximized();
        const Qt::WindowFlags flags = widget->windowFlags();
        for (QAction* action : menu->actions()) {
            switch (action->data().toUInt()) {
            case SC_RESTORE:
                // Restore needs something to undo: with a normal window both tests are false and
                // the entry is disabled.
                action->setEnabled(minimized || maximized);
                break;
            case SC_MOVE:
                action->setEnabled(!maximized);
                break;
            case SC_SIZE: // the dialog has no sizing border
                action->setEnabled(false);
                break;
            case SC_MINIMIZE:
                action->setEnabled(!minimized && (flags & Qt::WindowMinimizeButtonHint));
                break;
            case SC_MAXIMIZE:
                action->setEnabled(!maximized && (flags & Qt::WindowMaximizeButtonHint));
                break;
            default:
                break;
            }
        }
    });
    // Dispatch after the menu has closed, as a system command of this window.
    QObject::connect(menu, &QMenu::triggered, menu, [wnd, menu](QAction* action) {
        // The id is copied out now, so the queued call does not touch the action. With the menu as
        // its context object, a call still queued when the menu is destroyed is dropped.
        const UINT id = action->data().toUInt();
        QMetaObject::invokeMethod(
            menu, [wnd, id] { wnd->SendMessage(WM_SYSCOMMAND, id, 0); }, Qt::QueuedConnection);
    });
    return result;
}

} // namespace yox::qt
