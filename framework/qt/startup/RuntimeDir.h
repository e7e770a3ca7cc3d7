// The runtime directory a headless start makes where the session has none: the toolkit wants
// one, owned by the user and private, or it warns at every start.
#pragma once

namespace yox::qt {

// Makes a new one and names it in XDG_RUNTIME_DIR, unless a directory is named there already.
void MakeRuntimeDirIfNone();
// Takes it away, if this process made it: at the end, and also where a failed start ends the
// process without the usual teardown.
void RemoveMadeRuntimeDir();

} // namespace yox::qt
