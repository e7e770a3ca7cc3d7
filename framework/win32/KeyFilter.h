// The key filter of the layer's dialogs (KeyFilter.cpp).
#pragma once

namespace yox::win32 {
// Sets the key filter for the dialogs of this thread, once.
void InstallDialogKeyFilter();
} // namespace yox::win32
