// The floor of the Windows start-up benchmark: a bare dialog of the platform from the
// program's own template (data only), doing the program's first work by hand: the icon, the
// system menu entry, the nine rows, the launch record written through, the buttons set.
#include "YOXResources.h"
#include "resource.h"

#include <string>
#include <vector>

namespace {
// The dialog template in memory; Build only appends to it, so it is run once, before the dialog is
// created.
std::vector<unsigned char> g_bytes;
// Low byte first; bits above the sixteenth drop out, so a coordinate of -1 is stored as FF FF.
void Word(unsigned v) {
    g_bytes.push_back(static_cast<unsigned char>(v & 0xFF));
    g_bytes.push_back(static_cast<unsigned char>(v >> 8));
}
void Dword(DWORD v) {
    Word(v & 0xFFFF);
    Word(v >> 16);
}
// Widens each byte to one UTF-16 unit with no code page applied, which is right for Latin-1 text
// only; null gives just the terminator.
void Text(const char* text) {
    for (const char* p = text ? text : ""; *p; ++p)
        Word(static_cast<unsigned char>(*p));
    Word(0);
}

void Build(const DialogTemplate& t) {
    // Version 1 and the 0xFFFF signature mark the extended template layout, where the help
    // identifier and extended style come before the style.
    Word(1);
    Word(0xFFFF);
    Dword(0);
    Dword(t.exStyle);
    Dword(t.style);
    Word(static_cast<unsigned>(t.controls.size()));
    for (int v : {t.x, t.y, t.cx, t.cy})
        Word(static_cast<unsigned>(v));
    // Two zero words: no menu, and the standard dialog class.
    Word(0);
    Word(0);
    Text(t.caption);
    // The system reads the font fields only if the style has DS_SETFONT; without it they would be
    // taken for the first control.
    Word(static_cast<unsigned>(t.font.pointSize));
    Word(0);
    // Italic and character set share this word: 0x0100 is stored as 00 01, not italic and
    // DEFAULT_CHARSET.
    Word(1 << 8);
    Text(t.font.face);
    for (const ControlTemplate& c : t.controls) {
        // Each control record must start on a four-byte boundary: at 70 bytes, two zeros are
        // added.
        while (g_bytes.size() % 4)
            g_bytes.push_back(0);
        Dword(0);
        Dword(0);
        Dword(WS_CHILD | WS_VISIBLE | c.style);
        for (int v : {c.x, c.y, c.cx, c.cy})
            Word(static_cast<unsigned>(v));
        Dword(static_cast<DWORD>(c.id));
        // 0xFFFF announces a predefined class by number instead of a name; a group box is a button
        // told apart by its style.
        Word(0xFFFF);
        Word(c.kind == ControlKind::ListBox                                         ? 0x0083
             : c.kind == ControlKind::PushButton || c.kind == ControlKind::GroupBox ? 0x0080
                                                                                    : 0x0082);
        Text(c.text);
        Word(0);
    }
}

INT_PTR CALLBACK Proc(HWND dlg, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        const HICON icon =
            static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_MAIN),
                                            IMAGE_ICON, 32, 32, LR_SHARED));
        ::SendMessageW(dlg, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        ::SendMessageW(dlg, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
        // FALSE yields this window's own copy of the menu, which can be changed.
        const HMENU menu = ::GetSystemMenu(dlg, FALSE);
        ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(menu, MF_STRING, IDM_ABOUTBOX, L"&About YOX...");
        const HWND list = ::GetDlgItem(dlg, IDC_STATE_LIST);
        for (const wchar_t* s :
             {L"Null", L"Adding Local", L"Adding Remote", L"Add Failed", L"Nominal",
              L"Changing Local", L"Changing Remote", L"Deleting", L"Deleted"})
            ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        // Append access without general write access puts each write at the end of the file.
        const HANDLE log = ::CreateFileW(L"YOXLog.txt", FILE_APPEND_DATA | SYNCHRONIZE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        const char record[] =
            "Former State: \r\nEvent: Simulation launched\r\nNew State: Null\r\n\r\n";
        DWORD written = 0;
        ::WriteFile(log, record, sizeof record - 1, &written, nullptr);
        ::FlushFileBuffers(log);
        ::CloseHandle(log);
        ::SendMessageW(list, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(L"Null"));
        // Relies on the identifiers running consecutively in button order; those up to
        // IDC_ADD_REMOTE stay enabled.
        for (int id = IDC_ADD_LOCAL; id <= IDC_ENDED; ++id)
            ::EnableWindow(::GetDlgItem(dlg, id), id <= IDC_ADD_REMOTE);
        ::EnableWindow(::GetDlgItem(dlg, IDC_NEXT_TRANS), FALSE);
        ::EnableWindow(::GetDlgItem(dlg, IDC_QUIT_VIEW), FALSE);
        // TRUE lets the system set the initial focus.
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        ::EndDialog(dlg, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}
} // namespace

int main() {
    Build(*YOXResources().FindDialog(IDD_MAIN_DIALOG));
    const INT_PTR result = ::DialogBoxIndirectParamW(
        ::GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(g_bytes.data()), nullptr,
        Proc, 0);
    // A dialog that could not be created returns -1, so the exit code is 1.
    return result == IDCANCEL ? 0 : 1;
}
