// Windows, dialogs, controls, message maps and data exchange of the dialog layer, on Qt.
// The program sees only these classes; the Qt widgets behind them stay inside the layer.
#pragma once

#include "AfxTypes.h"
#include "CString.h"
#include "Resources.h"

#include <memory>
#include <span>
#include <variant>
#include <vector>

#if defined(_WIN32)
struct tagPAINTSTRUCT;
#else
class QObject;
class QWidget;
class QMenu;
class QPainter;
#endif
class CCmdTarget;
class CWnd;
class CDialog;
class CDataExchange;
class DialogWidget;
class ListBoxWidget;
class StaticWidget;

// ---- message maps -------------------------------------------------------------------------
// A class's map is a static table of entries chained to its base class's map; a message goes
// to the first entry that matches it, searching the most derived table first.

using AfxHandlerVoid = void (CCmdTarget::*)();
using AfxHandlerSysCommand = void (CCmdTarget::*)(UINT, LPARAM);
using AfxHandlerQueryIcon = HCURSOR (CCmdTarget::*)();

struct MessageMapEntry {
    UINT message;
    UINT code; // WM_COMMAND only: the notification code
    int id;    // WM_COMMAND only: the control or command identifier
    std::variant<AfxHandlerVoid, AfxHandlerSysCommand, AfxHandlerQueryIcon> handler;
};

struct MessageMap {
    const MessageMap* base;
    std::span<const MessageMapEntry> entries;
};

template <class T>
MessageMapEntry ON_COMMAND(int id, void (T::*pfn)()) {
    return {WM_COMMAND, 0, id, static_cast<AfxHandlerVoid>(pfn)};
}
template <class T>
MessageMapEntry ON_BN_CLICKED(int id, void (T::*pfn)()) {
    return {WM_COMMAND, BN_CLICKED, id, static_cast<AfxHandlerVoid>(pfn)};
}
template <class T>
MessageMapEntry ON_LBN_SELCHANGE(int id, void (T::*pfn)()) {
    return {WM_COMMAND, LBN_SELCHANGE, id, static_cast<AfxHandlerVoid>(pfn)};
}
template <class T>
MessageMapEntry ON_WM_SYSCOMMAND(void (T::*pfn)(UINT, LPARAM)) {
    return {WM_SYSCOMMAND, 0, 0, static_cast<AfxHandlerSysCommand>(pfn)};
}
template <class T>
MessageMapEntry ON_WM_PAINT(void (T::*pfn)()) {
    return {WM_PAINT, 0, 0, static_cast<AfxHandlerVoid>(pfn)};
}
template <class T>
MessageMapEntry ON_WM_QUERYDRAGICON(HCURSOR (T::*pfn)()) {
    return {WM_QUERYDRAGICON, 0, 0, static_cast<AfxHandlerQueryIcon>(pfn)};
}

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    virtual const MessageMap* GetMessageMap() const { return GetThisMessageMap(); }
    static const MessageMap* GetThisMessageMap();

    // Runs the handler that the map holds for the message; false when none does.
    bool DispatchMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
};

// ---- painting -------------------------------------------------------------------------------

class CDC {
public:
    BOOL DrawIcon(int x, int y, HICON hIcon);
    void FillSolidRect(const CRect& rect, DWORD rgb);
#if defined(_WIN32)
    explicit CDC(HDC hDC = nullptr) : m_hDC(hDC) {}
    HDC GetSafeHdc() const {
        return m_hDC;
    }

protected:
    HDC m_hDC;
#else
    explicit CDC(QPainter* painter = nullptr) : m_painter(painter) {}
    QPainter* painter() const {
        return m_painter;
    }

protected:
    QPainter* m_painter;
#endif
};

// Begins painting in the constructor and ends it in the destructor; valid inside WM_PAINT.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC();
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

private:
#if defined(_WIN32)
    HWND m_hWnd = nullptr;
    std::unique_ptr<tagPAINTSTRUCT> m_ps;
#else
    std::unique_ptr<QPainter> m_owned;
#endif
};

#if !defined(_WIN32) // the platform's own on Windows
int GetSystemMetrics(int index);
#endif

// ---- menus -------------------------------------------------------------------------------

class CMenu {
public:
    BOOL AppendMenu(UINT nFlags, UINT nIDNewItem = 0, const char* lpszNewItem = nullptr);
#if defined(_WIN32)
    explicit CMenu(HMENU hMenu = nullptr) : m_hMenu(hMenu) {}
    HMENU GetSafeHmenu() const {
        return m_hMenu;
    }

private:
    HMENU m_hMenu;
#else
    explicit CMenu(QMenu* menu = nullptr) : m_menu(menu) {}
    QMenu* menu() const {
        return m_menu;
    }

private:
    QMenu* m_menu;
#endif
};

// ---- windows ------------------------------------------------------------------------------

// A control of a dialog as data exchange finds it: the wrapper and the widget of its kind.
struct BoundControl {
    int id;
    CWnd* item;
    ListBoxWidget* list;
    StaticWidget* pane;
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
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    void SetWindowText(std::string_view text);
    void GetWindowText(CString& text) const;
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    HICON GetIcon(BOOL bBigIcon) const;
    CMenu* GetSystemMenu(BOOL bRevert);
    BOOL IsIconic() const;
    void GetClientRect(CRect* rect) const;
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

#if defined(_WIN32)
    // The platform's window behind the object; for the layer and the tests, never the program.
    HWND GetSafeHwnd() const {
        return m_hWnd;
    }
    void Attach(HWND hWnd, int nID);
#else
    // The Qt widget behind the window; for the layer and the tests, never the program.
    QWidget* GetWidget() const {
        return m_widget;
    }
    void Attach(QWidget* widget, int nID);
#endif
    void Detach();

    // Runs a message through the window's map, then the default processing.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();

#if defined(_WIN32)
    friend struct DialogProcs;
    HWND m_hWnd = nullptr;
#else
    friend class DialogWidget;
    friend class WidgetGuard;
    QWidget* m_widget = nullptr;
    QObject* m_guard = nullptr;
#endif
    int m_nID = 0;
    std::vector<std::unique_ptr<CWnd>> m_children; // wrappers of the template's controls
    std::unique_ptr<CMenu> m_sysMenu;
    HICON m_icons[2] = {nullptr, nullptr}; // small, big

    // The controls that data exchange binds, looked up once: an exchange runs for every line
    // of a replayed record, and one that changes nothing must cost nothing.
    friend const BoundControl* AfxBoundControl(CDataExchange* pDX, int nIDC);
    friend const BoundControl* BindControl(CWnd* dlg, int nIDC);
    std::vector<BoundControl> m_bound;
    std::size_t m_boundNext = 0;
};

class CListBox : public CWnd {
public:
    int AddString(const char* text);
    int SelectString(int nStartAfter, const char* text);
    void GetText(int index, CString& text) const;
};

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

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool CreateFromTemplate();

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    bool m_ended = false;
    int m_result = 0;
#if defined(_WIN32)
    friend struct DialogProcs;
    bool m_modal = false;
    std::vector<unsigned char> m_template; // the in-memory dialog template while it exists
#else
    class QEventLoop* m_loop = nullptr;
#endif
};

// ---- data exchange ------------------------------------------------------------------------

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

// How many times a control has been looked up by identifier so far, for tests.
unsigned long AfxControlLookupCount();
