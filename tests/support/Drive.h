// Acting on a dialog as a user does, by its controls' identifiers, and the headless application
// that needs no display. The installed tool walks the simulator with it as the suites do, so it
// links no test framework. Nothing here is a toolkit's type, so that every platform can have
// the same library.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CWnd;

namespace yox::test {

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

} // namespace yox::test
