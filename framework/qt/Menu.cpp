/*
 * Appends a separator or a labelled command to the wrapped menu, failing only when there is no
 * menu.
 */
#include "Menu.h"

#include "CodePage.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

BOOL CMenu::AppendMenu(UINT nFlags, UINT nIDNewItem, const char* lpszNewItem) {
    if (!m_hMenu)
        return FALSE;
    if (nFlags & MF_SEPARATOR) {
        m_hMenu->addSeparator();
        return TRUE;
    }
    QString text = yox::qt::FromCodePage(lpszNewItem ? lpszNewItem : "");
    QString shortcut;
    // With "Open\tCtrl+O" the tab is at 4: the shortcut, "Ctrl+O", must be copied out before
    // truncating leaves "Open".
    if (const qsizetype tab = text.indexOf(QLatin1Char('\t')); tab >= 0) {
        shortcut = text.mid(tab + 1);
        text.truncate(tab);
    }
    QAction* action = m_hMenu->addAction(text);
    action->setData(nIDNewItem);
    if (!shortcut.isEmpty()) {
        // Shown only: the window's own key handling does the work.
        action->setShortcut(QKeySequence(shortcut));
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    return TRUE;
}
