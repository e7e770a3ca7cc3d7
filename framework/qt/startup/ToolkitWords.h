// What the toolkit says that the program acts on, matched by the words it begins with: where
// one of these is said, the program says a line of its own, naming the cause, instead of the
// toolkit's trace. The words are those of the toolkit's version that each row names; where a
// later version words a message otherwise, it goes unrecognised and the toolkit's own line
// stands (the start-up and display-fault sessions show which).
#pragma once

#include <QString>

namespace yox::qt {

enum class ToolkitSays {
    NoThread,          // a thread it needs could not be started; the system's reason follows
    UnknownPlatform,   // the platform asked for is none it has
    NoPlatformStarted, // no platform could start: the warning before names the platform's cause
    StandardPaths,     // of the runtime directory, while it starts: never a platform's cause
    DisplayLost,       // the X server went away while the program ran
};

// Whether `message` begins with the toolkit's words for `what`.
bool Says(const QString& message, ToolkitSays what);
// What `message` says after those words, trimmed.
QString SaidAfter(const QString& message, ToolkitSays what);

} // namespace yox::qt
