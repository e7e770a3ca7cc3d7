// Dialog data exchange: pushing the program's strings into the controls and pulling them back.
#pragma once

#include "CString.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);

// The window whose control notifications are ignored while it exchanges data.
CWnd* AfxGetLockoutNotifyWindow();

namespace yox {
// Notes `window` as the one exchanging data and returns the window noted before.
CWnd* SetLockoutNotifyWindow(CWnd* window);
} // namespace yox
