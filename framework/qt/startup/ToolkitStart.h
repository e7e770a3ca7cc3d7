// The toolkit's start: made sure of before the program opens its log, so that the toolkit has
// started (its threads and its descriptors had) and can show the window, on a screen, at a size
// a person can use. Whatever stands in the way is said in one line on standard error.
#pragma once

#include <QApplication>

#include <memory>

namespace yox::qt {

// Starts the toolkit when the window can be shown at a usable size; otherwise says why and
// returns null before the toolkit has started, or ends the process with status 1 once it has
// begun. The descriptors the log needs are held meanwhile, and what the toolkit and the
// libraries beneath it print is kept back, and passed on once it has started.
std::unique_ptr<QApplication> StartToolkit(int& argc, char** argv);

} // namespace yox::qt
