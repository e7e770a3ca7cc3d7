// The dialog procedure through which the platform's dialog manager reaches a dialog object.
#pragma once

#include "Dialog.h"
#include "Fit.h"

#include <vector>

struct CDialog::NativeDialogState {
    bool modal = false;
    std::vector<unsigned char> templ; // the in-memory dialog template while it exists
    yox::win32::WorkAreaFit fit;

    static INT_PTR CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    static void Attach(CDialog* dialog, HWND hWnd);
};

namespace yox::win32 {
// The dialog that this window is, or null.
CDialog* DialogFromHandle(HWND hWnd);
} // namespace yox::win32
