// What the program makes sure of before it opens its log: standard descriptors that no later
// file can take, the log's own descriptors, and a toolkit that has started (its threads and
// its descriptors had) and can show the window, on a screen, at a size a person can use.
// Whatever stands in the way is said in one line on standard error.
#pragma once

#include <QApplication>

#include <memory>
#include <string>

namespace yox::qt {

// One line on standard error, after the program's name, in one write.
void SayLine(const std::string& text);

// Gives each closed descriptor 0, 1 and 2 something harmless to refer to, so that the next file
// opened (the display connection, the log) does not take its number; false when nothing could
// be had.
bool FillStandardDescriptors();

// Takes away the runtime directory a headless start made, if this process made one: also called
// where a failed start ends the process without the usual teardown.
void RemoveMadeRuntimeDir();

// Starts the toolkit when the window can be shown at a usable size; otherwise says why and
// returns null before the toolkit has started, or ends the process with status 1 once it has
// begun. The descriptors the log needs are held meanwhile, and standard error goes nowhere.
std::unique_ptr<QApplication> StartToolkit(int& argc, char** argv);

} // namespace yox::qt
