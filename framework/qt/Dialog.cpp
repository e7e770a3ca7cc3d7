#include "Dialog.h"

#include "App.h"
#include "DialogWidget.h"
#include "ListBox.h"
#include "Menu.h"

#include <QEventLoop>

struct CDialog::NativeDialogState {
    QEventLoop* loop = nullptr; // while DoModal runs
};

void CDialog::NativeDialogStateDelete::operator()(NativeDialogState* state) const {
    delete state;
}

bool CDialog::CreateFromTemplate() {
    const DialogTemplate* t = AfxGetResourceSet().FindDialog(m_nIDTemplate);
    if (!t || m_hWnd)
        return false;
    CWnd* owner = Owner();
    QWidget* ownerWidget = owner ? owner->GetSafeHwnd() : nullptr;
    auto* widget = new yox::qt::DialogWidget(this, *t, ownerWidget);
    Attach(widget, 0);
    for (const yox::qt::DialogItem& item : widget->Items()) {
        // The list's wrapper is a list box, so that data exchange can work the list.
        std::unique_ptr<CWnd> wrapper;
        if (item.row->kind == ControlKind::ListBox)
            wrapper = std::make_unique<CListBox>();
        else
            wrapper = std::make_unique<CWnd>();
        wrapper->Attach(item.widget, item.row->id);
        m_children.push_back(std::move(wrapper));
    }
    m_ended = false;
    m_result = 0;

    widget->SetCentring(ownerWidget);
    widget->Centre();

    if (SendMessage(WM_INITDIALOG))
        widget->Keyboard().FocusFirst();
    return true;
}

int CDialog::DoModal() {
    if (!CreateFromTemplate())
        return -1;
    if (!m_ended) {
        QEventLoop loop;
        if (!m_nativeDialog)
            m_nativeDialog.reset(new NativeDialogState);
        m_nativeDialog->loop = &loop;
        // A box over an owner blocks it; a dialog without one is the main window, which a
        // window manager would neither minimize nor maximize if it were modal.
        if (m_hWnd->parentWidget())
            m_hWnd->setWindowModality(Qt::ApplicationModal);
        m_hWnd->show();
        m_hWnd->activateWindow();
        loop.exec(QEventLoop::DialogExec);
        m_nativeDialog->loop = nullptr;
    }
    const int result = m_result;
    DestroyWindow();
    return result;
}

BOOL CDialog::CreateModeless(bool show) {
    if (!CreateFromTemplate())
        return FALSE;
    if (show && !m_ended)
        m_hWnd->show();
    return TRUE;
}

void CDialog::DestroyWindow() {
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
    QWidget* widget = m_hWnd;
    m_sysMenu.reset();
    m_bound.clear();
    m_boundNext = 0;
    m_children.clear();
    Detach();
    delete widget;
}

void CDialog::EndDialog(int nResult) {
    m_result = nResult;
    m_ended = true;
    if (m_hWnd)
        m_hWnd->hide();
    if (m_nativeDialog && m_nativeDialog->loop)
        m_nativeDialog->loop->quit();
}
