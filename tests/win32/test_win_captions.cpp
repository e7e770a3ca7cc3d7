// What the push buttons draw, read back from their pixels at the screen's resolution (run at
// 96 and at 144 DPI): each caption whole inside the button's face, centred, and the multiline
// caption on two lines.
#include "Caption.h"
#include "WinSupport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The rows and columns of a button's face that hold the caption's ink.
struct Ink {
    std::vector<std::pair<int, int>> lines; // [top, bottom) of each run of inked rows
    int left = 0, right = 0;                // [left, right) of the ink
    int faceTop = 0, faceBottom = 0, faceLeft = 0, faceRight = 0;
};

// The button drawn into a bitmap as it draws itself on the screen; ink is anything clearly
// darker than the face, so the disabled captions' grey counts too.
Ink InkOf(HWND button, int lineGap) {
    RECT rc;
    ::GetClientRect(button, &rc);
    const int w = rc.right, h = rc.bottom;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HDC screen = ::GetDC(nullptr);
    const HDC dc = ::CreateCompatibleDC(screen);
    const HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = ::SelectObject(dc, bitmap);
    ::SendMessageW(button, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    ::GdiFlush();
    // Inside the frame, the default button's outline and the focus rectangle: the label the
    // caption is drawn in and the font is fitted to.
    const RECT label = yox::win32::ButtonLabel(button, rc);
    Ink ink;
    ink.faceTop = label.top;
    ink.faceLeft = label.left;
    ink.faceBottom = label.bottom;
    ink.faceRight = label.right;
    ink.left = w;
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const int faceLightness = GetRValue(face) + GetGValue(face) + GetBValue(face);
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    bool inLine = false;
    for (int y = label.top; y < label.bottom; ++y) {
        bool inked = false;
        for (int x = label.left; x < label.right; ++x) {
            const std::uint32_t p = pixels[y * w + x];
            const int lightness = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
            if (lightness < faceLightness - 3 * 40) {
                inked = true;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x + 1);
            }
        }
        if (inked && !inLine)
            ink.lines.push_back({y, y + 1});
        else if (inked)
            ink.lines.back().second = y + 1;
        inLine = inked;
    }
    // A mnemonic's underline, a row or two below its line, belongs to that line.
    for (size_t i = 1; i < ink.lines.size();) {
        if (ink.lines[i].first - ink.lines[i - 1].second < lineGap) {
            ink.lines[i - 1].second = ink.lines[i].second;
            ink.lines.erase(ink.lines.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return ink;
}

using Captions = WinSim;

TEST_F(Captions, EachPushButtonDrawsItsWholeCaptionCentredInItsFace) {
    Launch(true);
    ::SetFocus(Item(IDC_STATE_LIST)); // no focus rectangle on a button
    Pump(Dialog());
    TEXTMETRICW tm{};
    const HDC dc = ::GetDC(Dialog());
    const HGDIOBJ old =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(Dialog(), WM_GETFONT, 0, 0)));
    ::GetTextMetricsW(dc, &tm);
    ::SelectObject(dc, old);
    ::ReleaseDC(Dialog(), dc);
    int buttons = 0;
    for (HWND c = ::GetWindow(Dialog(), GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        wchar_t kind[16] = {};
        ::GetClassNameW(c, kind, 16);
        const LONG style = ::GetWindowLongW(c, GWL_STYLE);
        if (std::wstring(kind) != L"Button" || (style & BS_TYPEMASK) == BS_GROUPBOX)
            continue;
        ++buttons;
        const int id = static_cast<short>(::GetDlgCtrlID(c));
        SCOPED_TRACE(id);
        const Ink ink = InkOf(c, tm.tmDescent);
        ASSERT_FALSE(ink.lines.empty());
        EXPECT_EQ(ink.lines.size(), (style & BS_MULTILINE) ? 2u : 1u) << "lines of the caption";
        // Whole: no line runs into the face's edges, where the drawing is cut.
        EXPECT_GT(ink.lines.front().first, ink.faceTop);
        EXPECT_LT(ink.lines.back().second, ink.faceBottom);
        EXPECT_GT(ink.left, ink.faceLeft);
        EXPECT_LT(ink.right, ink.faceRight);
        // Centred: the space above and below differ by no more than the font's own leading
        // and descent do, the space left and right by less than a character.
        const int above = ink.lines.front().first - ink.faceTop;
        const int below = ink.faceBottom - ink.lines.back().second;
        EXPECT_LE(std::abs(above - below), tm.tmInternalLeading + tm.tmDescent)
            << above << " above, " << below << " below";
        const int before = ink.left - ink.faceLeft, after = ink.faceRight - ink.right;
        EXPECT_LT(std::abs(before - after), tm.tmAveCharWidth)
            << before << " left, " << after << " right";
    }
    EXPECT_EQ(buttons, 13); // every push button of the template
}

} // namespace
