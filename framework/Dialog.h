// A dialog built from a template of the resource set, run modally or embedded.
#pragma once

#include "Pimpl.h"
#include "Window.h"

struct DialogTemplate;

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

    virtual int DoModal();
    // Creates the window without a modal loop: for embedding the dialog where no one may
    // click (tools and tests). Shows it only when asked.
    BOOL CreateModeless(bool show);
    void DestroyWindow();
    void EndDialog(int nResult);
    bool IsEnded() const { return m_ended; }
    int GetResult() const { return m_result; }

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    // What the backend keeps for a dialog (its modal loop, its template in the platform's
    // form); the backend defines it, and only its own code can use it.
    struct NativeDialogState;

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The window from the dialog's template, once: false where the template is missing, the
    // window is already made, or the backend could not make it.
    bool CreateFromTemplate();
    // The backend's part of it: the window and its controls from `t`.
    bool CreateWindowFromTemplate(const DialogTemplate& t);
    // Runs the modal loop of the window CreateFromTemplate made, until EndDialog ends it.
    void RunModalLoop();
    // The window that owns this dialog: its parent, else the application's main window.
    CWnd* Owner() const;
    // Wraps one control of the dialog's window: a list as a list box, so that data exchange
    // can work the list.
    void AttachControl(HWND hWnd, int nID, bool isListBox);
    // The window is gone or about to go: forgets it, its controls, what data exchange found of
    // them and its system menu, and the application's main window when it was that. Each
    // backend calls it from its own teardown.
    void ForgetWindow();

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    bool m_ended = false;
    int m_result = 0;

    yox::Pimpl<NativeDialogState> m_nativeDialog;
};
