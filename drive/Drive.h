// Acting on a dialog as a user does, by its controls' identifiers, and the headless application
// that needs no display. The installed tool walks the simulator with it as the suites do, so it
// links no test framework. Nothing here is a toolkit's type, so that every platform can have
// the same library.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CWnd;

namespace yox::drive {

// Starts the toolkit for a program whose windows no user sees (the tool, the suites, the
// benchmarks); on Linux offscreen unless a platform is named, with a private runtime directory
// when the session has none. False when there is no toolkit to be had.
bool StartHeadless();

enum class Button { Left, Right, Middle };

// A click with `button` (the left one unless named) on the middle of control `id` of `dialog`;
// false when the dialog has no such control.
bool ClickControl(const CWnd& dialog, int id, Button button = Button::Left);
// A click on the row of list `id` that reads `text`, scrolled into view first, as a user
// does; false unless the list holds exactly one such row.
bool ClickRow(const CWnd& dialog, int id, std::string_view text);

// A place for the pointer over a list: on the row that reads `row` (scrolled into view first),
// on the blank part below the last row, or outside the list, above or below it.
struct ListPlace {
    enum Kind { Row, Blank, Above, Below };
    Kind kind = Row;
    std::string_view row = {};
};
// A click with `button` at `at` on list `id`; false unless the list has that place (a row
// exactly once, a blank part below its rows).
bool ClickInList(const CWnd& dialog, int id, ListPlace at, Button button = Button::Left);
// The left button pressed at `at` on list `id`; with it held, the pointer moved to `to` a row's
// height at a time, and the button released there: a drag, in its three steps.
bool PressInList(const CWnd& dialog, int id, ListPlace at);
bool MoveInList(const CWnd& dialog, int id, ListPlace to);
bool ReleaseInList(const CWnd& dialog, int id, ListPlace at);

bool IsEnabled(const CWnd& dialog, int id);
// The rows of list `id` from the top, and the selected one ("" when none is).
std::vector<std::string> ListRows(const CWnd& dialog, int id);
std::string SelectedRow(const CWnd& dialog, int id);
// The window text of control `id` (what a static shows, before its "&" prefixes resolve).
std::string ControlText(const CWnd& dialog, int id);

} // namespace yox::drive
