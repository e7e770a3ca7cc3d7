#include "DC.h"

#include "Window.h"

// The page draws every window, a minimized one with its icon in the title bar: painting by
// the program has nothing left to draw, and succeeds.
struct CPaintDC::NativeState {};

CPaintDC::CPaintDC(CWnd*) : CDC(nullptr) {}

CPaintDC::~CPaintDC() = default;

void CDC::FillSolidRect(const CRect&, DWORD) {}

BOOL CDC::DrawIcon(int, int, HICON hIcon) {
    return hIcon ? TRUE : FALSE;
}
