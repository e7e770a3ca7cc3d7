// What the backends' halves of the drive library, and of the test-support library on top of
// it, share: the portable side of places in a list, of ended dialogs and of control look-ups.
#include "BackendSupport.h"

#include "Dialog.h"
#include "Resources.h"
#include "Wnd.h"

namespace yox::drive {

bool HeightOfPlace(ListPlace::Kind kind, int rowsEnd, int top, int bottom, int* y) {
    constexpr int kOutside = 20; // pixels past the list's edge
    switch (kind) {
    case ListPlace::Blank:
        if (rowsEnd >= bottom - 1)
            return false;
        *y = (rowsEnd + bottom) / 2;
        return true;
    case ListPlace::Above:
        *y = top - kOutside;
        return true;
    case ListPlace::Below:
        *y = bottom + kOutside;
        return true;
    case ListPlace::Row:
        break;
    }
    return false;
}

bool HasEnded(const CWnd& dialog) {
    const auto* box = dynamic_cast<const CDialog*>(&dialog);
    return box && box->IsEnded();
}

int ControlOf(const CWnd& dialog, HWND window) {
    if (!window)
        return -1;
    if (window == dialog.GetSafeHwnd())
        return 0;
    // The controls of every template the program has: a window has no way back to its
    // identifier but the dialog's look-up.
    for (const DialogTemplate& dlg : AfxGetResourceSet().dialogs)
        for (const ControlTemplate& control : dlg.controls)
            if (const CWnd* item = dialog.GetDlgItem(control.id);
                item && item->GetSafeHwnd() == window)
                return control.id;
    return -1;
}

} // namespace yox::drive
