// Modal and modeless dialogs on the platform's dialog manager: the templates of the resource
// tables become the platform's extended dialog templates in memory, so dialog units, the font,
// the tab order, the groups and the keyboard interface are the platform's own.
#include "Dialog.h"

#include "DialogProc.h"
#include "HandlerScope.h"
#include "KeyFilter.h"
#include "Resources.h"
#include "Text.h"

#include <cstring>
#include <cwctype>
#include <utility>

namespace {
// Collects the template as bytes, low byte first whatever the host's order: 0x1234 goes in as 34
// 12.
class TemplateWriter {
public:
    // Only the low 16 bits are kept, so a coordinate of -1 becomes 0xFFFF, which the dialog
    // manager reads as a signed short.
    void Word(unsigned v) {
        m_bytes.push_back(static_cast<unsigned char>(v & 0xFF));
        m_bytes.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
    }
    void Dword(DWORD v) {
        Word(v & 0xFFFF);
        Word(v >> 16);
    }
    // Null text leaves the terminator alone, which reads as an empty string.
    void Text(const char* text) {
        for (wchar_t c : yox::win32::ToWide(text ? text : ""))
            Word(static_cast<unsigned>(c));
        Word(0);
    }
    void AlignDword() {
        while (m_bytes.size() % 4)
            m_bytes.push_back(0);
    }
    std::vector<unsigned char> Take() { return std::move(m_bytes); }

private:
    std::vector<unsigned char> m_bytes;
};

// The order and widths of the fields are the platform's DLGTEMPLATEEX layout. The style lies at
// byte 12 (2 + 2 + 4 + 4), where CreateModeless patches it.
std::vector<unsigned char> BuildTemplate(const DialogTemplate& t) {
    TemplateWriter w;
    w.Word(1);      // version
    w.Word(0xFFFF); // the extended form
    w.Dword(0);     // help identifier
    w.Dword(t.exStyle);
    w.Dword(t.style);
    w.Word(static_cast<unsigned>(t.controls.size()));
    w.Word(static_cast<unsigned>(t.x));
    w.Word(static_cast<unsigned>(t.y));
    w.Word(static_cast<unsigned>(t.cx));
    w.Word(static_cast<unsigned>(t.cy));
    w.Word(0); // no menu
    w.Word(0); // the platform's dialog class
    w.Text(t.caption);
    // These fields exist only with DS_SETFONT; written without it, they would be read as the first
    // control.
    if (t.style & DS_SETFONT) {
        w.Word(static_cast<unsigned>(t.font.pointSize));
        w.Word(0);      // weight
        w.Word(1 << 8); // not italic, character set 1
        w.Text(t.font.face);
    }
    for (const ControlTemplate& c : t.controls) {
        // Each item must start on a four-byte boundary, and the texts before it may end off one:
        // 30 bytes are padded to 32.
        w.AlignDword();
        w.Dword(0); // help identifier
        w.Dword(0); // extended style
        w.Dword(WS_CHILD | WS_VISIBLE | c.style);
        w.Word(static_cast<unsigned>(c.x));
        w.Word(static_cast<unsigned>(c.y));
        w.Word(static_cast<unsigned>(c.cx));
        w.Word(static_cast<unsigned>(c.cy));
        w.Dword(static_cast<DWORD>(c.id));
        // 0xFFFF says that a predefined class number follows instead of a class name: button,
        // static or list box.
        w.Word(0xFFFF);
        switch (c.kind) {
        case ControlKind::PushButton:
        case ControlKind::GroupBox:
            w.Word(0x0080);
            break;
        case ControlKind::StaticText:
        case ControlKind::StaticIcon:
            w.Word(0x0082);
            break;
        case ControlKind::ListBox:
            w.Word(0x0083);
            break;
        }
        if (c.kind == ControlKind::StaticIcon) {
            // An icon control names its icon resource by number.
            w.Word(0xFFFF);
            w.Word(static_cast<unsigned>(std::atoi(c.text ? c.text : "0")));
        } else {
            w.Text(c.text);
        }
        w.Word(0); // no creation data
    }
    return w.Take();
}
} // namespace

bool CDialog::CreateWindowFromTemplate(const DialogTemplate& t) {
    if (!m_nativeDialog)
        m_nativeDialog = yox::MakePimpl<NativeDialogState>();
    m_nativeDialog->templ = BuildTemplate(t);
    yox::win32::InstallDialogKeyFilter();
    return true;
}

// The platform makes the window and runs the loop; the window is gone when it returns.
void CDialog::RunModalLoop() {
    m_nativeDialog->modal = true;
    const yox::win32::NestedLoop loop;
    const INT_PTR result =
        ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr),
                                  reinterpret_cast<LPCDLGTEMPLATEW>(m_nativeDialog->templ.data()),
                                  (Owner() ? Owner()->GetSafeHwnd() : nullptr),
                                  NativeDialogState::Proc, reinterpret_cast<LPARAM>(this));
    m_nativeDialog->modal = false;
    // EndDialog gave the platform the result kept in m_result; -1 says the window was never made.
    if (result == -1)
        m_result = -1;
}

BOOL CDialog::CreateModeless(bool show) {
    if (!CreateFromTemplate())
        return FALSE;
    if (!show) {
        // A window for logic only: created hidden, so it never flashes up.
        DWORD style;
        // Copied out and back because the buffer holds plain bytes, not a DWORD object.
        std::memcpy(&style, m_nativeDialog->templ.data() + 12, sizeof style);
        style &= ~static_cast<DWORD>(WS_VISIBLE);
        std::memcpy(m_nativeDialog->templ.data() + 12, &style, sizeof style);
    }
    const HWND hWnd = ::CreateDialogIndirectParamW(
        ::GetModuleHandleW(nullptr),
        reinterpret_cast<LPCDLGTEMPLATEW>(m_nativeDialog->templ.data()),
        (Owner() ? Owner()->GetSafeHwnd() : nullptr), NativeDialogState::Proc,
        reinterpret_cast<LPARAM>(this));
    if (!hWnd)
        return FALSE;
    // EndDialog during WM_INITDIALOG hides the window, but the dialog manager then shows one whose
    // template has WS_VISIBLE, so it is hidden again.
    if (m_ended)
        ::ShowWindow(hWnd, SW_HIDE);
    return TRUE;
}

// A modal window is left alone here: the dialog manager destroys it when its loop ends.
void CDialog::DestroyWindow() {
    const bool modal = m_nativeDialog && m_nativeDialog->modal;
    if (m_hWnd && !modal)
        ::DestroyWindow(m_hWnd);
    if (m_nativeDialog)
        m_nativeDialog->templ.clear();
}

// The result is recorded even without a window. A modeless window is only hidden, so its handle
// stays and another creation is refused until it is destroyed.
void CDialog::EndDialog(int nResult) {
    m_result = nResult;
    m_ended = true;
    if (!m_hWnd)
        return;
    if (m_nativeDialog && m_nativeDialog->modal)
        ::EndDialog(m_hWnd, nResult);
    else
        ::ShowWindow(m_hWnd, SW_HIDE);
}
