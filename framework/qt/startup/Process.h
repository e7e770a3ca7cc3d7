// The process's own set-up, before anything opens a file: standard descriptors that no later
// file can take, no signal for a failed write, and where the diagnostic lines go.
#pragma once

namespace yox::qt {

// Gives each closed descriptor 0, 1 and 2 something harmless to refer to, so that the next file
// opened (the display connection, the log) does not take its number and the diagnostics with
// it, then ignores SIGXFSZ and SIGPIPE, so that a write beyond a file-size limit or to a reader
// that went away fails instead of ending the program. False, with nothing done about the
// signals, when a descriptor could not be filled: nothing can be said then either.
bool PrepareProcess();

// Where yox::SayLine writes: standard error, or the descriptor given while standard error
// itself is held aside (the toolkit's start keeps what other threads print); -1 gives standard
// error back. Read in a signal handler too.
int DiagnosticsDescriptor();
void SendDiagnosticsTo(int fd);

} // namespace yox::qt
