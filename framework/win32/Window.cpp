// Windows, controls, menus, painting and data exchange of the dialog layer on the platform's
// own window manager: each object wraps a window handle, and the work is the platform's.
#include "App.h"
#include "Win32Internal.h"

#include <utility>

namespace {
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

CWnd* g_lockoutNotifyWindow = nullptr;

// The layer's bytes are Western text whatever the user's code page is.
constexpr UINT kCodePage = 1252;
} // namespace

CWnd* AfxGetLockoutNotifyWindow() {
    return g_lockoutNotifyWindow;
}

std::wstring AfxToWide(std::string_view text) {
    if (text.empty())
        return {};
    const int n =
        ::MultiByteToWideChar(kCodePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(kCodePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string AfxFromWide(std::wstring_view text) {
    if (text.empty())
        return {};
    const int n = ::WideCharToMultiByte(kCodePage, 0, text.data(), static_cast<int>(text.size()),
                                        nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(kCodePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n,
                          nullptr, nullptr);
    return bytes;
}

std::string AfxWindowText(HWND hWnd) {
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(hWnd)) + 1, L'\0');
    const int n = ::GetWindowTextW(hWnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(n > 0 ? n : 0));
    return AfxFromWide(text);
}

// ---- message maps ---------------------------------------------------------------------------

const MessageMap* CCmdTarget::GetThisMessageMap() {
    static const MessageMap map{nullptr, {}};
    return &map;
}

bool CCmdTarget::DispatchMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    for (const MessageMap* map = GetMessageMap(); map; map = map->base) {
        for (const MessageMapEntry& entry : map->entries) {
            if (entry.message != message)
                continue;
            if (message == WM_COMMAND &&
                (entry.code != HIWORD(wParam) ||
                 (static_cast<UINT>(entry.id) & 0xFFFFu) != LOWORD(wParam)))
                continue;
            LRESULT r = 0;
            std::visit(Overloaded{
                           [this](AfxHandlerVoid pfn) { (this->*pfn)(); },
                           [this, wParam, lParam](AfxHandlerSysCommand pfn) {
                               (this->*pfn)(static_cast<UINT>(wParam), lParam);
                           },
                           [this, &r](AfxHandlerQueryIcon pfn) {
                               r = reinterpret_cast<LRESULT>((this->*pfn)());
                           },
                       },
                       entry.handler);
            if (result)
                *result = r;
            return true;
        }
    }
    return false;
}

// ---- windows --------------------------------------------------------------------------------

const MessageMap* CWnd::GetThisMessageMap() {
    static const MessageMap map{CCmdTarget::GetThisMessageMap(), {}};
    return &map;
}

CWnd::~CWnd() {
    Detach();
}

void CWnd::Attach(HWND hWnd, int nID) {
    m_hWnd = hWnd;
    m_nID = nID;
}

void CWnd::Detach() {
    m_hWnd = nullptr;
}

CWnd* CWnd::GetDlgItem(int nID) const {
    for (const auto& child : m_children)
        if (child->m_nID == nID)
            return child.get();
    return nullptr;
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    if (!m_hWnd)
        return FALSE;
    const HWND dialog = ::GetParent(m_hWnd);
    if (!bEnable && ::GetFocus() == m_hWnd && AfxDialogFromHandle(dialog)) {
        // The platform would leave no control with the focus, and the keys would stop working.
        // The dialog holds it for this control instead, and hands it back if the control
        // comes back first; until then the keys go on from this control.
        ::SetPropW(dialog, L"YoxFocusHeld", m_hWnd);
        ::SetFocus(dialog);
    }
    const BOOL wasDisabled = ::EnableWindow(m_hWnd, bEnable);
    if (bEnable && ::GetPropW(dialog, L"YoxFocusHeld") == m_hWnd) {
        ::RemovePropW(dialog, L"YoxFocusHeld");
        if (::GetFocus() == dialog)
            ::SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_hWnd), TRUE);
    }
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    return m_hWnd && ::IsWindowEnabled(m_hWnd);
}

void CWnd::SetWindowText(std::string_view text) {
    if (m_hWnd)
        ::SetWindowTextW(m_hWnd, AfxToWide(text).c_str());
}

void CWnd::GetWindowText(CString& text) const {
    text = m_hWnd ? CString(AfxWindowText(m_hWnd)) : CString();
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    const HICON previous = std::exchange(m_icons[bBigIcon ? 1 : 0], hIcon);
    // The platform shows the small icon in the caption and the big one in the task switcher:
    // each gets the group's picture of its size.
    if (m_hWnd)
        ::SendMessageW(m_hWnd, WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL,
                       reinterpret_cast<LPARAM>(bBigIcon ? hIcon : AfxSmallIconOf(hIcon)));
    return previous;
}

HICON CWnd::GetIcon(BOOL bBigIcon) const {
    return m_icons[bBigIcon ? 1 : 0];
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) {
    if (!m_hWnd)
        return nullptr;
    const HMENU menu = ::GetSystemMenu(m_hWnd, bRevert);
    if (!menu)
        return nullptr;
    if (!m_sysMenu || m_sysMenu->GetSafeHmenu() != menu)
        m_sysMenu = std::make_unique<CMenu>(menu);
    return m_sysMenu.get();
}

BOOL CWnd::IsIconic() const {
    return m_hWnd && ::IsIconic(m_hWnd);
}

void CWnd::GetClientRect(CRect* rect) const {
    *rect = CRect{};
    RECT rc;
    if (m_hWnd && ::GetClientRect(m_hWnd, &rc))
        *rect = CRect{rc.left, rc.top, rc.right, rc.bottom};
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_hWnd)
        return 0;
    // The program hands the layer's paint object where the platform expects its device context.
    if (message == WM_ICONERASEBKGND && wParam)
        wParam = reinterpret_cast<WPARAM>(reinterpret_cast<CDC*>(wParam)->GetSafeHdc());
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam))
            return 0;
        return DefWindowProc(message, wParam, lParam);
    }
    LRESULT result = 0;
    if (DispatchMessage(message, wParam, lParam, &result))
        return result;
    return DefWindowProc(message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A notification that a control sends while this window exchanges data is the window's
    // own doing, never the user's.
    if (lParam != 0 && g_lockoutNotifyWindow == this)
        return TRUE;
    if (DispatchMessage(WM_COMMAND, wParam, lParam, nullptr))
        return TRUE;
    const UINT id = LOWORD(wParam);
    if (id >= 0x8000 && id <= 0xEFFF)
        if (CWinApp* app = AfxGetApp())
            return app->DispatchMessage(WM_COMMAND, wParam, lParam, nullptr) ? TRUE : FALSE;
    return FALSE;
}

void CWnd::OnSysCommand(UINT nID, LPARAM lParam) {
    DefWindowProc(WM_SYSCOMMAND, nID, lParam);
}

void CWnd::OnPaint() {
    DefWindowProc(WM_PAINT, 0, 0);
}

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CWnd* const previous = std::exchange(g_lockoutNotifyWindow, this);
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    g_lockoutNotifyWindow = previous;
    return TRUE;
}

// ---- menus ----------------------------------------------------------------------------------

BOOL CMenu::AppendMenu(UINT nFlags, UINT nIDNewItem, const char* lpszNewItem) {
    if (!m_hMenu)
        return FALSE;
    if (nFlags & MF_SEPARATOR)
        return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, nullptr);
    const std::wstring text = AfxToWide(lpszNewItem ? lpszNewItem : "");
    return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, text.c_str());
}

// ---- painting -------------------------------------------------------------------------------

CPaintDC::CPaintDC(CWnd* pWnd) : CDC(nullptr) {
    if (pWnd && pWnd->GetSafeHwnd()) {
        m_hWnd = pWnd->GetSafeHwnd();
        m_ps = std::make_unique<PAINTSTRUCT>();
        m_hDC = ::BeginPaint(m_hWnd, m_ps.get());
    }
}

CPaintDC::~CPaintDC() {
    if (m_ps)
        ::EndPaint(m_hWnd, m_ps.get());
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) {
    return m_hDC && hIcon && ::DrawIcon(m_hDC, x, y, hIcon);
}

void CDC::FillSolidRect(const CRect& rect, DWORD rgb) {
    if (!m_hDC)
        return;
    // The layer's colours are 0xRRGGBB; the platform's are 0x00BBGGRR.
    const COLORREF colour = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    const RECT rc{rect.left, rect.top, rect.right, rect.bottom};
    ::SetBkColor(m_hDC, colour);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
}

// ---- list box -------------------------------------------------------------------------------

int CListBox::AddString(const char* text) {
    if (!m_hWnd)
        return LB_ERR;
    const std::wstring wide = AfxToWide(text ? text : "");
    return static_cast<int>(
        ::SendMessageW(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str())));
}

int CListBox::SelectString(int nStartAfter, const char* text) {
    if (!m_hWnd)
        return LB_ERR;
    const std::wstring wide = AfxToWide(text ? text : "");
    return static_cast<int>(::SendMessageW(m_hWnd, LB_SELECTSTRING,
                                           static_cast<WPARAM>(nStartAfter),
                                           reinterpret_cast<LPARAM>(wide.c_str())));
}

static void GetListText(HWND list, int index, CString& text) {
    const LRESULT length = ::SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR) {
        text.Empty();
        return;
    }
    std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT n = ::SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index),
                                     reinterpret_cast<LPARAM>(wide.data()));
    wide.resize(n == LB_ERR ? 0 : static_cast<size_t>(n));
    text = CString(AfxFromWide(wide));
}

void CListBox::GetText(int index, CString& text) const {
    if (m_hWnd)
        GetListText(m_hWnd, index, text);
    else
        text.Empty();
}

// ---- data exchange --------------------------------------------------------------------------

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (rControl.GetSafeHwnd())
        return;
    if (CWnd* item = pDX->m_pDlgWnd->GetDlgItem(nIDC))
        rControl.Attach(item->GetSafeHwnd(), nIDC);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
    CWnd* item = pDX->m_pDlgWnd->GetDlgItem(nIDC);
    const HWND list = item ? item->GetSafeHwnd() : nullptr;
    if (!list)
        return;
    if (pDX->m_bSaveAndValidate) {
        const LRESULT sel = ::SendMessageW(list, LB_GETCURSEL, 0, 0);
        if (sel != LB_ERR)
            GetListText(list, static_cast<int>(sel), value);
        else
            value.Empty();
    } else {
        const std::wstring wide = AfxToWide(value);
        ::SendMessageW(list, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(wide.c_str()));
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    CWnd* item = pDX->m_pDlgWnd->GetDlgItem(nIDC);
    if (!item || !item->GetSafeHwnd())
        return;
    if (pDX->m_bSaveAndValidate) {
        item->GetWindowText(value);
        return;
    }
    // The same text again would only repaint the pane.
    if (AfxWindowText(item->GetSafeHwnd()) != value.str())
        item->SetWindowText(value);
}

// ---- resources ------------------------------------------------------------------------------

BOOL CString::LoadString(UINT nID) {
    const char* text = AfxGetResourceSet().FindString(nID);
    *this = text ? text : "";
    return text != nullptr;
}
