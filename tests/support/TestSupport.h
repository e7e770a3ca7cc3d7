// What the tests, the tools, the fault driver and the fuzz targets share: a working directory of
// their own, whole files, the headless application, and acting on a dialog as a user does.
// Controls are named by their identifiers and nothing here is a toolkit's type, so that every
// platform's suites can have the same library; it needs no test framework either.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class CWnd;

namespace yox::test {

// `path` is the working directory for the object's life; the one before comes back after.
class InDirectory {
public:
    explicit InDirectory(const std::filesystem::path& path);
    ~InDirectory();
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    std::filesystem::path m_previous;
};

// A new, empty directory that goes away with everything in it, whatever the test left there;
// the working directory for the object's life unless `enter` is false (then enter it with
// InDirectory). Throws when it cannot be made.
class TempWorkDir {
public:
    explicit TempWorkDir(std::string_view prefix = "yox-test", bool enter = true);
    ~TempWorkDir();
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
    std::filesystem::path m_previous; // empty when not entered
};

// A file's bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
// Replaces a file's bytes; false when they could not all be written.
bool WriteFile(const std::filesystem::path& path, std::string_view bytes);

// The toolkit's application for windows no user sees; false when there is none to be had.
bool StartHeadlessApp();

// A click with the left mouse button on the middle of control `id` of `dialog`; false when
// the dialog has no such control.
bool ClickControl(const CWnd& dialog, int id);
// A click on the row of list `id` that reads `text`, scrolled into view first, as a user
// does; false unless the list holds exactly one such row.
bool ClickRow(const CWnd& dialog, int id, std::string_view text);

bool IsEnabled(const CWnd& dialog, int id);
// The rows of list `id` from the top, and the selected one ("" when none is).
std::vector<std::string> ListRows(const CWnd& dialog, int id);
std::string SelectedRow(const CWnd& dialog, int id);
// The window text of control `id` (what a static shows, before its "&" prefixes resolve).
std::string ControlText(const CWnd& dialog, int id);

// ---- The keyboard, the focus and the window's place ----

// A key by its name; a letter or a digit is its own character, in upper case ('S').
enum Key : int {
    Tab = 0x100,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Space,
    Return,
    Enter, // the keypad's
    Escape,
    F1,
    F4,
};
enum Modifier : unsigned { NoModifier = 0, Shift = 1, Control = 2, Alt = 4 };

// Waits until `dialog`'s window, shown, is on the screen and the active window, as a window
// a user has just opened is; false when it never becomes so.
bool WaitUntilActive(const CWnd& dialog);
// Presses and releases `key` with `modifiers` (a Modifier or several) held, where the focus is
// in `dialog`'s window, as a user at the keyboard does, and lets the window handle it; false
// for a key this does not know.
bool PressKey(const CWnd& dialog, int key, unsigned modifiers = NoModifier);
// The identifier of the control of `dialog` that has the focus, or that the window holds it
// for (a button that has disabled itself keeps it); 0 when the window has it for none of its
// controls, -1 when the focus is outside the window.
int FocusedControl(const CWnd& dialog);
// Gives control `id` the focus, as the program can; false when the dialog has no such control.
bool FocusControl(const CWnd& dialog, int id);

// A rectangle on the screen, in pixels.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};
// The window's outer frame, its title bar and borders included, and the work area of the
// screen it is on (the screen without the desktop's panels).
ScreenRect WindowFrame(const CWnd& dialog);
ScreenRect WorkArea(const CWnd& dialog);

} // namespace yox::test
