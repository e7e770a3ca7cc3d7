// What the files of the Windows backend share among themselves; the program never sees it.
#pragma once

#include "Resources.h"
#include "Wnd.h"

#include <string>
#include <string_view>

namespace yox::win32 {

// The layer's strings are bytes of the Western code page, as on the original platform; the
// platform's wide calls take UTF-16.
std::wstring ToWide(std::string_view text);
std::string FromWide(std::wstring_view text);

// The 16 x 16 picture of the icon group whose standard-size handle this is, or the handle itself.
HICON SmallIconOf(HICON hIcon);

// The window's own class-independent text, as the layer's bytes.
std::string WindowText(HWND hWnd);

// Sets the key filter for the dialogs of this thread (help key, focus corrections), once.
void InstallDialogKeyFilter();

// The dialog that this window is, or null.
CDialog* DialogFromHandle(HWND hWnd);

} // namespace yox::win32
