// What a replayed record asks of the platform: the pane's text is never read back, and it is
// set once per click however many lines the record has; a push that changes nothing asks
// nothing at all.
#include "WinSupport.h"

#include <string>

namespace {

// Counts the text messages that reach one control.
struct TextMessages {
    static inline WNDPROC original = nullptr;
    static inline int sets = 0, reads = 0;
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_SETTEXT)
            ++sets;
        if (message == WM_GETTEXT || message == WM_GETTEXTLENGTH)
            ++reads;
        return ::CallWindowProcW(original, hWnd, message, wParam, lParam);
    }
    static void Watch(HWND control) {
        original = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
            control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TextMessages::Proc)));
        sets = reads = 0;
    }
};

using Pushes = WinSim;

TEST_F(Pushes, AReplayedRecordSetsThePaneOnceAndReadsNothingBack) {
    // One record of many one-character lines, with no empty line to end it.
    constexpr int kLines = 3000;
    std::string log, shown;
    for (int i = 0; i < kLines; ++i) {
        log += "x\r\n";
        shown += "x\n";
    }
    WriteBytes("YOXLog.txt", log);
    Launch(); // its record ends the long one
    shown += "Former State: \nEvent: Simulation launched\nNew State: Null\n";
    TextMessages::Watch(Item(IDC_LOG_VIEW));

    Click(IDC_ADD_LOCAL); // a state entry pushes the pane's text, unchanged
    EXPECT_EQ(TextMessages::sets, 0);
    Click(IDC_SHOW_LOG);
    EXPECT_EQ(TextMessages::sets, 1) << "once for the click, not once a line";
    EXPECT_EQ(TextMessages::reads, 0) << "what the layer set is not read back";
    EXPECT_TRUE(LogView() == shown) << "the whole record is shown";
    Click(IDC_NEXT_TRANS);
    EXPECT_EQ(TextMessages::sets, 2);
    EXPECT_EQ(LogView(), "Former State: Null\nEvent: Add DSA Local\nNew State: Adding Local\n");
}

} // namespace
