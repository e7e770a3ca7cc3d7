// What the suites, the fault driver and the fuzz targets share: the drive library that the
// installed tool links as well (Drive.h, Files.h, in yox::drive), and what only tests need
// beside it, which may use the test framework's toolkit side.
#pragma once

#include "Drive.h"
#include "Files.h"

#include <vector>

namespace yox::test {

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
// Keys typed ahead: `strokes` pressed one after another without waiting for the window, which
// then handles them all; a menu or a move of the window that a key opens takes the keys after
// it, as it does on every platform. False for a key this does not know, or when a menu or a box is
// still open after them (it is closed then, so that the test can go on).
struct Stroke {
    int key;
    unsigned modifiers = NoModifier;
};
bool PressKeys(const CWnd& dialog, const std::vector<Stroke>& strokes);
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
