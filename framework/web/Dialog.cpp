/*
 * Runs a dialog on the page's window model. CreateWindowFromTemplate builds the window and its
 * controls, RunModalLoop shows it and handles events until the dialog ends, and DestroyWindow
 * frees the elements. EndDialog only records the result and hides the window, so the elements
 * outlive the handler that called it.
 */
#include "Dialog.h"

#include "Element.h"
#include "Events.h"
#include "Keyboard.h"
#include "Page.h"

#include <memory>

struct CDialog::NativeDialogState {
    std::unique_ptr<yox::web::Element> window;
};

bool CDialog::CreateWindowFromTemplate(const DialogTemplate& t) {
    CWnd* owner = Owner();
    yox::web::Element* ownerWindow = owner ? owner->GetSafeHwnd() : nullptr;
    if (!m_nativeDialog)
        m_nativeDialog = yox::MakePimpl<NativeDialogState>();
    m_nativeDialog->window = yox::web::NewDialogWindow(this, t, ownerWindow);
    yox::web::Element* window = m_nativeDialog->window.get();
    Attach(window, 0);
    // Controls are attached before WM_INITDIALOG is sent, so that its handler can already reach
    // them.
    for (const auto& control : window->controls)
        AttachControl(control.get(), control->row->id,
                      control->kind == yox::web::Element::Kind::List);
    window->position = yox::web::CentredOnOwner(*window);
    if (SendMessage(WM_INITDIALOG))
        yox::web::FocusFirst(window); // the page gives it once the window shows
    return true;
}

void CDialog::RunModalLoop() {
    yox::web::Element* window = m_hWnd;
    // A box over an owner blocks it until the box closes; the owner's focus comes back.
    if (window->owner)
        yox::web::page::SetInert(window->owner->handle, true);
    yox::web::Show(window);
    // Events are handled one at a time, so an EndDialog inside a handler takes effect once that
    // event returns.
    while (!m_ended && m_hWnd)
        yox::web::RunOneEvent();
    if (window->owner)
        yox::web::page::SetInert(window->owner->handle, false);
}

BOOL CDialog::CreateModeless(bool show) {
    if (!CreateFromTemplate())
        return FALSE;
    // The dialog may have ended itself while it was being created; it then stays hidden.
    if (show && !m_ended)
        yox::web::Show(m_hWnd);
    return TRUE;
}

void CDialog::DestroyWindow() {
    // The dialog lets go of the window first, so that it holds no pointer to an element being
    // freed.
    ForgetWindow();
    if (m_nativeDialog)
        m_nativeDialog->window.reset();
}

void CDialog::EndDialog(int nResult) {
    m_result = nResult;
    m_ended = true;
    if (m_hWnd)
        yox::web::Hide(m_hWnd);
}
