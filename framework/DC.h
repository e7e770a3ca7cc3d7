// Painting: a device context, and the one that brackets a paint cycle.
#pragma once

#include "AfxTypes.h"
#include "Pimpl.h"

class CWnd;

class CDC {
public:
    explicit CDC(HDC hDC = nullptr) : m_hDC(hDC) {}
    BOOL DrawIcon(int x, int y, HICON hIcon);
    void FillSolidRect(const CRect& rect, DWORD rgb);
    HDC GetSafeHdc() const { return m_hDC; }

protected:
    HDC m_hDC;
};

// Begins painting in the constructor and ends it in the destructor; valid inside WM_PAINT.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC();
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    // What the backend keeps for a paint cycle; the backend defines it.
    struct NativeState;

private:
    yox::Pimpl<NativeState> m_native;
};
