// The modal loop's run of the waiting messages, for the Windows halves of the drive and
// test-support libraries.
#include "Pump.h"

namespace yox::drive {

bool Pump(HWND dialog, UINT until, WPARAM untilParam) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (until && msg.message == until && msg.wParam == untilParam)
                return true;
            if (dialog && ::IsDialogMessageW(dialog, &msg))
                continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        // A window the messages have closed takes no more of them.
        if (!until || (dialog && !::IsWindowVisible(dialog)))
            return true;
        if (::GetTickCount() - start > 5000)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
}

} // namespace yox::drive
