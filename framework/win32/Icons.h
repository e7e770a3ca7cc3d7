// The program's icons from its resources, at the platform's two sizes.
#pragma once

#include "AfxNative.h"

namespace yox::win32 {
// Icon group `id` at the standard size, its small picture kept beside it; shared, never freed.
HICON LoadIconGroup(UINT id);
// The 16 x 16 picture of the icon group whose standard-size handle this is, or the handle itself.
HICON SmallIconOf(HICON hIcon);
} // namespace yox::win32
