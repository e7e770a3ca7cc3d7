// A window of the dialog layer: a dialog or one of its controls.
#pragma once

#include "AfxTypes.h"
#include "CString.h"
#include "Menu.h"
#include "MessageMap.h"
#include "PushCache.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

class CDataExchange;
class CListBox;
class CWnd;

// A control of a dialog as data exchange finds it: its window, and the list box it is or null.
struct BoundControl {
    int id;
    CWnd* item;
    CListBox* list;
};

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const { return m_nID; }
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    void SetWindowText(std::string_view text);
    // SetWindowText for a text whose first `shown` bytes the window shows already, as data
    // exchange knows of a string that has only grown: only the rest is passed on.
    void ExtendWindowText(std::string_view text, std::size_t shown);
    void GetWindowText(CString& text) const;
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    HICON GetIcon(BOOL bBigIcon) const;
    CMenu* GetSystemMenu(BOOL bRevert);
    BOOL IsIconic() const;
    void GetClientRect(CRect* rect) const;
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // The backend's window behind the object; for the layer and its tests, never the program.
    HWND GetSafeHwnd() const { return m_hWnd; }
    void Attach(HWND hWnd, int nID);
    void Detach();

    // What data exchange last pushed into this control (see PushCache.h).
    PushCache& GetPushCache() { return m_pushCache; }
    // Control `nID` for data exchange, looked up once and kept: an exchange runs for every line
    // of a replayed record, and one that changes nothing must cost nothing. Null when there
    // is no such control.
    // The controls data exchange has bound, each looked up once: the entry for nID, or null
    // when it has none yet; BindControl adds one (item null when there is no such control).
    const BoundControl* FindBoundControl(int nID);
    const BoundControl* BindControl(const BoundControl& bound);

    // Runs a message through the window's map, then the default processing.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // What a backend keeps for a window besides its handle; the backend defines both, and only
    // its own code can use them.
    struct NativeState;
    struct NativeStateDelete {
        void operator()(NativeState* state) const;
    };

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();

    HWND m_hWnd = nullptr;
    int m_nID = 0;
    std::vector<std::unique_ptr<CWnd>> m_children; // wrappers of the template's controls
    std::unique_ptr<CMenu> m_sysMenu;
    HICON m_icons[2] = {nullptr, nullptr}; // small, big
    PushCache m_pushCache;
    std::vector<BoundControl> m_bound; // forgotten with the controls
    std::size_t m_boundNext = 0;
    std::unique_ptr<NativeState, NativeStateDelete> m_native;
};

namespace yox {
// How many times a control has been looked up by identifier so far, for tests.
unsigned long ControlLookupCount();
} // namespace yox

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

// The window whose control notifications are ignored while it exchanges data.
CWnd* AfxGetLockoutNotifyWindow();

namespace yox {
// Notes `window` as the one exchanging data and returns the window noted before.
CWnd* SetLockoutNotifyWindow(CWnd* window);
} // namespace yox
