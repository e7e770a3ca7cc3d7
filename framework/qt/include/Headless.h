// What a program whose windows no user sees needs of the toolkit before it starts it. Public
// for the drive library alone, which starts the toolkit so for the tool, the suites and the
// benchmarks; the program itself never starts headless.
#pragma once

namespace yox::qt {
// The offscreen platform unless one is named, and a private runtime directory when the session
// has none (AfxWinTerm takes it away again).
void PrepareHeadless();
} // namespace yox::qt
