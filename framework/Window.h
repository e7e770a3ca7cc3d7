// A window of the dialog layer: a dialog or one of its controls.
#pragma once

#include "AfxTypes.h"
#include "CString.h"
#include "Menu.h"
#include "MessageMap.h"
#include "Pimpl.h"
#include "PushCache.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

class CDataExchange;

namespace yox {
class BoundControls; // data exchange's (DataExchange.h)
} // namespace yox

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
    // Runs DoDataExchange with the notifications of the window's controls ignored meanwhile;
    // defined with data exchange (DataExchange.cpp).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // The backend's window behind the object; for the layer and its tests, never the program.
    HWND GetSafeHwnd() const { return m_hWnd; }
    void Attach(HWND hWnd, int nID);
    void Detach();

    // What data exchange last pushed into this control (see PushCache.h): the control's one
    // cache, the same through each of its wrappers; the backend keeps it with the control.
    PushCache& GetPushCache();

    // Runs a message through the window's map, then the default processing.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // What a backend keeps for a window besides its handle; the backend defines it, and only
    // its own code can use it.
    struct NativeState;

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
    // The controls data exchange has found in this window, forgotten with the controls.
    yox::Pimpl<yox::BoundControls> m_boundControls;
    yox::Pimpl<NativeState> m_native;

private:
    // Shows the window's small or big icon (m_icons) where the platform shows it: the backend's.
    void ShowIcon(BOOL bBigIcon);
};

// The window whose control notifications are ignored while it exchanges data, and the setter
// that notes one and returns the window noted before.
CWnd* AfxGetLockoutNotifyWindow();
CWnd* AfxSetLockoutNotifyWindow(CWnd* window);

// The help key pressed in `window`: the help command goes to the application's main window,
// which offers it to the application, or to `window` where there is none.
void AfxSendHelpCommand(CWnd* window);
