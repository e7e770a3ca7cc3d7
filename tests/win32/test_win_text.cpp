// The layer's bytes on the screen: text of the system's ANSI code page, as the platform's own
// 8-bit calls read it. Run once under each locale that ctest gives (CMakeLists.txt), each run
// with the row of its code page alone.
#include "WinSupport.h"

#include <string>

namespace {

struct CodePage {
    const char* name;
    UINT id;
    wchar_t shown80; // what byte 0x80 is in it
};

void PrintTo(const CodePage& c, std::ostream* os) {
    *os << c.name;
}

class Text : public WinSim, public ::testing::WithParamInterface<CodePage> {};

TEST_P(Text, ALoggedByteShowsAsTheSystemCodePagesCharacter) {
    const CodePage& page = GetParam();
    ASSERT_EQ(::GetACP(), page.id) << "the locale of this run does not give that code page";
    WriteBytes("YOXLog.txt", Record("\x80", "Simulation launched", "Null"));
    Launch();
    Click(IDC_SHOW_LOG);
    wchar_t shown[128] = {};
    ::GetWindowTextW(Item(IDC_LOG_VIEW), shown, 128);
    EXPECT_EQ(std::wstring(shown), std::wstring(L"Former State: ") + page.shown80 +
                                       L"\nEvent: Simulation launched\nNew State: Null\n");
    EXPECT_EQ(LogView(), "Former State: \x80\nEvent: Simulation launched\nNew State: Null\n")
        << "the same bytes back";
}

INSTANTIATE_TEST_SUITE_P(Locales, Text,
                         ::testing::Values(CodePage{"Cyrillic", 1251, L'\x0402'},
                                           CodePage{"Western", 1252, L'\x20AC'}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
