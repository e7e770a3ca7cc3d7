// A dialog built from a template of the resource set, run modally or embedded.
#pragma once

#include "Window.h"

#include <memory>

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
    // form); the backend defines both, and only its own code can use them.
    struct NativeDialogState;
    struct NativeDialogStateDelete {
        void operator()(NativeDialogState* state) const;
    };

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool CreateFromTemplate();
    // The window that owns this dialog: its parent, else the application's main window.
    CWnd* Owner() const;

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    bool m_ended = false;
    int m_result = 0;

    std::unique_ptr<NativeDialogState, NativeDialogStateDelete> m_nativeDialog;
};
