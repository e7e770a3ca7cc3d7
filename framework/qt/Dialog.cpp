#include "Dialog.h"

#include "DialogWidget.h"
#include "FrameEnd.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QWindow>

struct CDialog::NativeDialogState {
    QEventLoop* loop = nullptr; // while DoModal runs
};

bool CDialog::CreateWindowFromTemplate(const DialogTemplate& t) {
    CWnd* owner = Owner();
    QWidget* ownerWidget = owner ? owner->GetSafeHwnd() : nullptr;
    auto* widget = new yox::qt::DialogWidget(this, t, ownerWidget);
    Attach(widget, 0);
    for (const yox::qt::DialogItem& item : widget->Items())
        AttachControl(item.widget, item.row->id, item.row->kind == ControlKind::ListBox);

    widget->CentreOver(ownerWidget);

    if (SendMessage(WM_INITDIALOG))
        widget->Keyboard().FocusFirst();
    return true;
}

void CDialog::RunModalLoop() {
    QEventLoop loop;
    if (!m_nativeDialog)
        m_nativeDialog = yox::MakePimpl<NativeDialogState>();
    m_nativeDialog->loop = &loop;
    // A box over an owner blocks it; a dialog without one is the main window, which a window
    // manager would neither minimize nor maximize if it were modal.
    if (m_hWnd->parentWidget())
        m_hWnd->setWindowModality(Qt::ApplicationModal);
    m_hWnd->show();
    // A box opened from a popup menu: until the compositor takes the keyboard from the menu,
    // the menu is still the focus window, its native window gone, and the toolkit's Wayland
    // activation request reads that native window (a crash under KWin). The compositor
    // activates the new box itself.
    const QWindow* focus = QGuiApplication::focusWindow();
    if (!focus || focus->handle())
        m_hWnd->activateWindow();
    loop.exec(QEventLoop::DialogExec);
    m_nativeDialog->loop = nullptr;
}

BOOL CDialog::CreateModeless(bool show) {
    if (!CreateFromTemplate())
        return FALSE;
    if (show && !m_ended)
        m_hWnd->show();
    return TRUE;
}

void CDialog::DestroyWindow() {
    QWidget* widget = m_hWnd;
    ForgetWindow();
    delete widget;
}

void CDialog::EndDialog(int nResult) {
    m_result = nResult;
    m_ended = true;
    if (m_hWnd) {
        yox::qt::LetLastFrameEnd(m_hWnd);
        m_hWnd->hide();
    }
    if (m_nativeDialog && m_nativeDialog->loop)
        m_nativeDialog->loop->quit();
}
