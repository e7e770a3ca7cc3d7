/*
 * CPaintDC opens a QPainter on the window's widget and lends its address to CDC, whose drawing
 * calls do nothing while that pointer is null.
 */
#include "DC.h"

#include "Icons.h"
#include "Window.h"

#include <QPainter>
#include <QWidget>

struct CPaintDC::NativeState {
    QPainter painter;
};

CPaintDC::CPaintDC(CWnd* pWnd) : CDC(nullptr) {
    if (pWnd && pWnd->GetSafeHwnd()) {
        m_native = yox::MakePimpl<NativeState>();
        m_native->painter.begin(pWnd->GetSafeHwnd());
        // Points into m_native, so it is valid only as long as that is.
        m_hDC = &m_native->painter;
    }
}

CPaintDC::~CPaintDC() = default;

void CDC::FillSolidRect(const CRect& rect, DWORD rgb) {
    if (m_hDC)
        m_hDC->fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()),
                        QColor::fromRgb(static_cast<QRgb>(rgb)));
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) {
    if (!m_hDC || !hIcon)
        return FALSE;
    const int cx = GetSystemMetrics(SM_CXICON);
    const int cy = GetSystemMetrics(SM_CYICON);
    // Scales the pixmap to the system icon size.
    m_hDC->drawPixmap(QRect(x, y, cx, cy), yox::qt::IconPixmap(hIcon));
    return TRUE;
}
