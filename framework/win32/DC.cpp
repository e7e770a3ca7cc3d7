/*
 * Ties a window's paint cycle to the life of a CPaintDC, and draws icons and solid rectangles
 * through GDI; without a device context the drawing calls do nothing.
 */
#include "DC.h"

#include "Window.h"

struct CPaintDC::NativeState {
    HWND hWnd;
    PAINTSTRUCT ps;
};

CPaintDC::CPaintDC(CWnd* pWnd) : CDC(nullptr) {
    if (pWnd && pWnd->GetSafeHwnd()) {
        m_native = yox::MakePimpl<NativeState>(NativeState{pWnd->GetSafeHwnd(), {}});
        m_hDC = ::BeginPaint(m_native->hWnd, &m_native->ps);
    }
}

CPaintDC::~CPaintDC() {
    if (m_native)
        ::EndPaint(m_native->hWnd, &m_native->ps);
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) {
    return m_hDC && hIcon && ::DrawIcon(m_hDC, x, y, hIcon);
}

void CDC::FillSolidRect(const CRect& rect, DWORD rgb) {
    if (!m_hDC)
        return;
    // The layer's colours are 0xRRGGBB; the platform's are 0x00BBGGRR.
    const COLORREF colour = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    // Opaque output of no text fills the rectangle with the background colour, which stays set in
    // the context.
    const RECT rc{rect.left, rect.top, rect.right, rect.bottom};
    ::SetBkColor(m_hDC, colour);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
}
