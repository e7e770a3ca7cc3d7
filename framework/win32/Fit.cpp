// The dialog and the work area: the window laid out in the units of the layer's rule for the
// work area it is in, again when that changes, and centred where it opens.
#include "Fit.h"

#include "Caption.h"
#include "DialogRules.h"
#include "Resources.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// The work area of the window's monitor. On the primary one the system's own work area, which
// a program may set (SystemParametersInfo), is the same; where a system keeps the two apart,
// the window keeps to both.
RECT WorkAreaOf(HWND hWnd) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
    RECT system;
    RECT both;
    if ((monitor.dwFlags & MONITORINFOF_PRIMARY) &&
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &system, 0) &&
        ::IntersectRect(&both, &monitor.rcWork, &system))
        return both;
    return monitor.rcWork;
}

// Whether each caption of the dialog's controls fits inside its control in this font: on one
// line, or wrapped where a button is multi-line, inside a button's label as it is drawn.
bool CaptionsFit(HWND dialog, HFONT font) {
    const HDC dc = ::GetDC(dialog);
    const HGDIOBJ old = ::SelectObject(dc, font);
    bool fit = true;
    for (HWND c = ::GetWindow(dialog, GW_CHILD); c && fit; c = ::GetWindow(c, GW_HWNDNEXT)) {
        wchar_t text[256] = {};
        if (::GetWindowTextW(c, text, static_cast<int>(std::size(text))) == 0)
            continue;
        RECT room;
        ::GetClientRect(c, &room);
        const bool button = yox::win32::IsPushButton(c);
        const bool multiline = button && (::GetWindowLongW(c, GWL_STYLE) & BS_MULTILINE);
        if (button)
            room = yox::win32::ButtonLabel(c, room);
        RECT need{0, 0, room.right - room.left, 0};
        ::DrawTextW(dc, text, -1, &need, DT_CALCRECT | (multiline ? DT_WORDBREAK : DT_SINGLELINE));
        fit = need.right <= room.right - room.left && need.bottom <= room.bottom - room.top;
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(dialog, dc);
    return fit;
}

// The dialog's font at `scale`, a pixel smaller at a time until every caption of the controls,
// laid out at that scale already, fits.
HFONT SmallerFont(HWND hWnd, HFONT own, double scale) {
    LOGFONTW face{};
    ::GetObjectW(own, sizeof face, &face);
    face.lfWidth = 0;
    // The dialog font may come in a few sizes only: a face that scales stands in for it.
    face.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    // A pixel at a time, by the layer's rule.
    const LONG start = std::lround(face.lfHeight * scale); // negative: the characters' height
    const LONG sign = start < 0 ? -1 : 1;
    const auto height = [sign](double pixels) { return sign * std::max(std::lround(pixels), 1L); };
    const double pixels =
        yox::CaptionFittingSize(static_cast<double>(std::abs(start)), 1.0, [&](double size) {
            face.lfHeight = height(size);
            const HFONT probe = ::CreateFontIndirectW(&face);
            const bool fit = CaptionsFit(hWnd, probe);
            ::DeleteObject(probe);
            return fit;
        });
    face.lfHeight = height(pixels);
    return ::CreateFontIndirectW(&face);
}

// Lays the window out in the units of the layer's rule for the work area now. A window that the
// work area cannot hold at the platform's units gets smaller ones, so that no control is left
// off the screen, with a font made smaller with them until every caption fits again (text does
// not shrink in proportion to its size); one that it holds has the platform's own layout and
// font. `font` is the window's smaller font, or null while it has its own: replaced, and the
// old one deleted, where the layout changes. True when it did.
bool FitWorkArea(HWND hWnd, const DialogTemplate& t, HFONT& font) {
    RECT base{0, 0, 4, 8}; // one average character, as the dialog manager measured its font
    ::MapDialogRect(hWnd, &base);
    const yox::DialogUnits normal{1.0, static_cast<int>(base.right), static_cast<int>(base.bottom)};
    RECT window;
    RECT client;
    ::GetWindowRect(hWnd, &window);
    ::GetClientRect(hWnd, &client);
    const int frameWidth = window.right - window.left - client.right;
    const int frameHeight = window.bottom - window.top - client.bottom;
    const RECT area = WorkAreaOf(hWnd);
    const yox::DialogUnits du = yox::FitUnits(t, normal, frameWidth, frameHeight,
                                              {area.left, area.top, area.right, area.bottom});
    if (du.ToPixelsX(t.cx) == client.right && du.ToPixelsY(t.cy) == client.bottom)
        return false;
    // Without it the window answers with the dialog manager's own font again.
    const HFONT old = std::exchange(font, nullptr);
    size_t i = 0;
    for (HWND c = ::GetWindow(hWnd, GW_CHILD); c && i < t.controls.size();
         c = ::GetWindow(c, GW_HWNDNEXT), ++i) {
        const ControlTemplate& row = t.controls[i];
        // An icon control keeps its icon's size.
        const UINT keepSize = row.kind == ControlKind::StaticIcon ? SWP_NOSIZE : 0;
        ::SetWindowPos(c, nullptr, du.ToPixelsX(row.x), du.ToPixelsY(row.y), du.ToPixelsX(row.cx),
                       du.ToPixelsY(row.cy), SWP_NOZORDER | SWP_NOACTIVATE | keepSize);
    }
    ::SetWindowPos(hWnd, nullptr, 0, 0, du.ToPixelsX(t.cx) + frameWidth,
                   du.ToPixelsY(t.cy) + frameHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    const auto own = reinterpret_cast<HFONT>(::SendMessageW(hWnd, WM_GETFONT, 0, 0));
    if (du.scale >= normal.scale)
        font = own;
    else
        font = SmallerFont(hWnd, own, du.scale);
    for (HWND c = ::GetWindow(hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        ::SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (font == own)
        font = nullptr;
    if (old)
        ::DeleteObject(old);
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return true;
}
} // namespace

void yox::win32::WorkAreaFit::Fit(HWND hWnd, const DialogTemplate& t) {
    FitWorkArea(hWnd, t, m_font);
}

namespace {
bool Normal(HWND hWnd) {
    return !::IsIconic(hWnd) && !::IsZoomed(hWnd);
}
} // namespace

void yox::win32::WorkAreaFit::Refit(HWND hWnd, const DialogTemplate& t) {
    if (m_refit.WorkAreaChanged(Normal(hWnd)))
        FitAndKeepInside(hWnd, t);
}

void yox::win32::WorkAreaFit::Restored(HWND hWnd, const DialogTemplate& t) {
    // The system has put the normal geometry back by the time it tells the restore.
    if (m_refit.Settled(Normal(hWnd), true))
        FitAndKeepInside(hWnd, t);
}

void yox::win32::WorkAreaFit::FitAndKeepInside(HWND hWnd, const DialogTemplate& t) {
    FitWorkArea(hWnd, t, m_font);
    RECT window;
    ::GetWindowRect(hWnd, &window);
    const RECT area = WorkAreaOf(hWnd);
    const CPoint at = yox::KeptInside({window.left, window.top, window.right, window.bottom},
                                      {area.left, area.top, area.right, area.bottom});
    if (at.x != window.left || at.y != window.top)
        ::SetWindowPos(hWnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void yox::win32::WorkAreaFit::Forget() {
    if (m_font)
        ::DeleteObject(std::exchange(m_font, nullptr));
    m_refit = {};
}

void yox::win32::Centre(HWND hWnd, HWND owner) {
    RECT window;
    ::GetWindowRect(hWnd, &window);
    RECT area = WorkAreaOf(owner ? owner : hWnd);
    if (owner)
        ::GetWindowRect(owner, &area);
    const CPoint at = yox::CentredPosition(window.right - window.left, window.bottom - window.top,
                                           {area.left, area.top, area.right, area.bottom}, !owner);
    ::SetWindowPos(hWnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
