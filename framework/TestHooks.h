// What tests and benchmarks reach into the layer for and the program never calls. Apart from
// the product headers, so that only they include it (scripts/check-layers.py refuses it
// anywhere else but in the files that define it).
#pragma once

#include <functional>
#include <string_view>

// Where the log streams' failure diagnostics go; by default the line goes where the platform
// says them (standard error on Linux), in one piece. Tests replace it to capture lines.
// Passing nullptr restores the default.
void SetTextFileDiagnosticSink(std::function<void(std::string_view line)> sink);

// To weigh what durability costs a click: false skips the sync that flush() does after each
// write (and the directory sync after creating a file), so that records stay in the page cache
// like any other write.
void SetTextFileDurable(bool durable);

// Which of its variants the reader's scan uses, at most: 0 plain arithmetic (processors without
// a population-count instruction), 1 that instruction, 2 that and 32-byte compares; by default
// the most the processor has. Returns the variant now in use, so that tests can run each.
int UseTextFileScan(int level);

// How long the Windows log writer waits for the writers' lock before it fails the record;
// 0 restores the default of 5 s.
void SetLogLockWait(unsigned milliseconds);

namespace yox {
// How many times a control has been looked up by identifier so far.
unsigned long ControlLookupCount();
} // namespace yox
