/*
 * Ties a CWnd to a QWidget and carries calls between them. Attach hangs a guard object on the
 * widget, and until Detach or the widget's end the methods work through m_hWnd. Text goes to the
 * control where AsControl finds one, otherwise to the window title through the code page. Messages
 * are plain calls into WindowProc, and DefWindowProc turns system commands into toolkit calls.
 */
#include "Window.h"

#include "CodePage.h"
#include "Control.h"
#include "DC.h"
#include "Icons.h"
#include "Menu.h"
#include "SystemMenu.h"

#include <QMenu>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <algorithm>

// The wrapper's hold on its widget: a child object of the widget that tells the wrapper when
// the widget goes away, so the wrapper never points to a deleted widget.
struct CWnd::NativeState {
    class Guard : public QObject {
    public:
        Guard(QWidget* widget, CWnd* wnd) : QObject(widget), m_wnd(wnd) {}
        // Runs when the widget deletes its children during its own destruction; after Release it
        // leaves the wrapper alone.
        ~Guard() override {
            if (m_wnd) {
                m_wnd->m_hWnd = nullptr;
                m_wnd->m_native->guard = nullptr;
            }
        }
        void Release() { m_wnd = nullptr; }

    private:
        CWnd* m_wnd;
    };
    // Owned by the widget as its child; null while nothing is attached.
    Guard* guard = nullptr;
};

namespace {
// Maximizing grows even a window that has no sizing border; its controls stay where they are.
void Maximize(QWidget* widget) {
    // Equal limits mean a fixed size: at 400x300 the maximum is lifted and the minimum stays
    // 400x300.
    if (widget->minimumSize() == widget->maximumSize())
        widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    widget->showMaximized();
}
} // namespace

void CWnd::Attach(HWND hWnd, int nID) {
    // The old guard must go first, or the end of the old widget would later clear the new m_hWnd.
    Detach();
    m_hWnd = hWnd;
    m_nID = nID;
    if (hWnd) {
        if (!m_native)
            m_native = yox::MakePimpl<NativeState>();
        m_native->guard = new NativeState::Guard(hWnd, this);
    }
}

void CWnd::Detach() {
    if (m_native && m_native->guard) {
        m_native->guard->Release();
        // Deleting a child takes it off its parent's list, so the widget will not delete it again.
        // The widget itself lives on.
        delete m_native->guard;
        m_native->guard = nullptr;
    }
    m_hWnd = nullptr;
}

PushCache& CWnd::GetPushCache() {
    yox::qt::Control* control = m_hWnd ? yox::qt::AsControl(m_hWnd) : nullptr;
    return control ? control->Pushes() : PushCache::None();
}

// The window's own messages go straight through its map: no window system carries them here.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return WindowProc(message, wParam, lParam);
}

// The toolkit takes one icon of every size for a window.
void CWnd::ShowIcon(BOOL) {
    m_hWnd->setWindowIcon(yox::qt::WindowIcon(m_icons[0], m_icons[1]));
}

// Returns the state before the call: TRUE if the window was disabled, so enabling an enabled one
// gives FALSE.
BOOL CWnd::EnableWindow(BOOL bEnable) {
    if (!m_hWnd)
        return FALSE;
    const BOOL wasDisabled = !m_hWnd->isEnabled();
    m_hWnd->setEnabled(bEnable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    return m_hWnd && m_hWnd->isEnabled();
}

void CWnd::SetWindowText(std::string_view text) {
    GetPushCache().Forget();
    if (!m_hWnd)
        return;
    if (yox::qt::Control* control = yox::qt::AsControl(m_hWnd))
        control->SetText(text);
    else
        m_hWnd->setWindowTitle(yox::qt::FromCodePage(text));
}

// `text` is the whole new text and `shown` the length already there: "abcdef" with 4 appends "ef".
// A `shown` past the end appends nothing, where substr alone would throw. A title is set whole.
void CWnd::ExtendWindowText(std::string_view text, std::size_t shown) {
    GetPushCache().Forget();
    if (!m_hWnd)
        return;
    if (yox::qt::Control* control = yox::qt::AsControl(m_hWnd))
        control->AppendText(text.substr(std::min(shown, text.size())));
    else
        m_hWnd->setWindowTitle(yox::qt::FromCodePage(text));
}

void CWnd::GetWindowText(CString& text) const {
    if (!m_hWnd)
        text.Empty();
    else if (yox::qt::Control* control = yox::qt::AsControl(m_hWnd))
        text = CString(control->Text());
    else
        text = CString(yox::qt::ToCodePage(m_hWnd->windowTitle()));
}

BOOL CWnd::IsIconic() const {
    return m_hWnd && m_hWnd->isMinimized();
}

void CWnd::GetClientRect(CRect* rect) const {
    *rect = CRect{};
    if (m_hWnd) {
        rect->right = m_hWnd->width();
        rect->bottom = m_hWnd->height();
    }
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) {
    if (!m_hWnd || bRevert)
        return nullptr;
    // Built at the first request and kept by the wrapper, so callers must not delete it.
    if (!m_sysMenu)
        m_sysMenu = yox::qt::NewSystemMenu(this);
    return m_sysMenu.get();
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ICONERASEBKGND: {
        // wParam holds a CDC pointer here, not the device context handle that Windows passes.
        auto* dc = reinterpret_cast<CDC*>(wParam);
        if (dc && dc->GetSafeHdc() && m_hWnd) {
            CRect rect;
            GetClientRect(&rect);
            const QColor c = m_hWnd->palette().color(QPalette::Window);
            // Packed with red highest: 240, 128, 16 becomes 0xF08010, the reverse of a Windows
            // COLORREF.
            dc->FillSolidRect(rect, (static_cast<DWORD>(c.red()) << 16) |
                                        (static_cast<DWORD>(c.green()) << 8) |
                                        static_cast<DWORD>(c.blue()));
        }
        return 1;
    }
    case WM_SYSCOMMAND:
        if (!m_hWnd)
            return 0;
        // Windows keeps the low four bits of wParam for itself, so the command is masked before it
        // is compared.
        switch (wParam & yox::kSystemCommandMask) {
        case SC_CLOSE:
            // Goes through WindowProc so the window's own handler decides; the default for
            // WM_CLOSE here just returns 0.
            SendMessage(WM_CLOSE);
            break;
        case SC_MINIMIZE:
            m_hWnd->showMinimized();
            break;
        case SC_MAXIMIZE:
            Maximize(m_hWnd);
            break;
        case SC_RESTORE:
            m_hWnd->showNormal();
            break;
        case SC_MOVE: // chosen by a key (lParam 0), the move is by the keyboard too
            if (lParam == 0)
                yox::qt::StartKeyboardMove(m_hWnd);
            else if (QWindow* window = m_hWnd->windowHandle())
                window->startSystemMove();
            break;
        case SC_KEYMENU:
            yox::qt::OpenSystemMenuByKey(GetSystemMenu(FALSE), m_hWnd->mapToGlobal(QPoint(0, 0)));
            break;
        default:
            break;
        }
        return 0;
    default:
        return 0;
    }
}
