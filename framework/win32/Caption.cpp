#include "Caption.h"

#include <string>

namespace {

bool IsMultilinePushButton(HWND control) {
    wchar_t kind[8] = {};
    ::GetClassNameW(control, kind, static_cast<int>(std::size(kind)));
    const LONG style = ::GetWindowLongW(control, GWL_STYLE);
    const LONG type = style & BS_TYPEMASK;
    return ::lstrcmpiW(kind, L"Button") == 0 && (style & BS_MULTILINE) &&
           (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

BOOL CALLBACK DrawLines(HDC dc, LPARAM text, WPARAM flags, int cx, int cy) {
    RECT at{0, 0, cx, cy};
    ::DrawTextW(dc, reinterpret_cast<const wchar_t*>(text), -1, &at, static_cast<UINT>(flags));
    return TRUE;
}

// The label, shifted by one while the button is pressed; the wrapped lines are centred there
// as one block.
void Draw(const NMCUSTOMDRAW& draw) {
    const HWND button = draw.hdr.hwndFrom;
    RECT label = yox::win32::ButtonLabel(button, draw.rc);
    if (draw.uItemState & CDIS_SELECTED)
        ::OffsetRect(&label, 1, 1);
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(button)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(::GetWindowTextW(button, text.data(), static_cast<int>(text.size()))));
    if (text.empty())
        return;
    const HGDIOBJ font =
        ::SelectObject(draw.hdc, reinterpret_cast<HFONT>(::SendMessageW(button, WM_GETFONT, 0, 0)));
    const UINT flags = DT_WORDBREAK | DT_CENTER;
    RECT need{0, 0, label.right - label.left, 0};
    ::DrawTextW(draw.hdc, text.c_str(), -1, &need, flags | DT_CALCRECT);
    const int top = label.top + (label.bottom - label.top - need.bottom) / 2;
    const int mode = ::SetBkMode(draw.hdc, TRANSPARENT);
    const COLORREF colour = ::SetTextColor(draw.hdc, ::GetSysColor(COLOR_BTNTEXT));
    // As the platform draws a label: embossed grey when the button is disabled.
    ::DrawStateW(draw.hdc, nullptr, DrawLines, reinterpret_cast<LPARAM>(text.c_str()), flags,
                 label.left, top, label.right - label.left, need.bottom,
                 DST_COMPLEX | ((draw.uItemState & CDIS_DISABLED) ? DSS_DISABLED : DSS_NORMAL));
    ::SetTextColor(draw.hdc, colour);
    ::SetBkMode(draw.hdc, mode);
    ::SelectObject(draw.hdc, font);
}

} // namespace

// Where the platform puts a push button's label: inside its frame, and the default button's
// outline, with a pixel to spare on each side.
RECT yox::win32::ButtonLabel(HWND button, RECT face) {
    const bool isDefault = (::GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    const int inset = 3 + (isDefault ? 1 : 0);
    ::InflateRect(&face, -inset, -inset);
    return face;
}

bool yox::win32::DrawButtonCaption(const NMHDR* header, LRESULT* result) {
    if (!header || header->code != NM_CUSTOMDRAW || !IsMultilinePushButton(header->hwndFrom))
        return false;
    const auto& draw = *reinterpret_cast<const NMCUSTOMDRAW*>(header);
    switch (draw.dwDrawStage) {
    case CDDS_PREPAINT:
        // The button draws its face alone, then asks again once it has.
        *result = CDRF_DOERASE | CDRF_NOTIFYPOSTPAINT;
        return true;
    case CDDS_POSTPAINT:
        Draw(draw);
        *result = CDRF_DODEFAULT;
        return true;
    default:
        return false;
    }
}

bool yox::win32::IsPushButton(HWND control) {
    return (::SendMessageW(control, WM_GETDLGCODE, 0, 0) &
            (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}
