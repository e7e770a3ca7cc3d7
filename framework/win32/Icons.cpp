/*
 * Loads icon groups from the program's own module and records each big handle with its small one,
 * so that the small picture can later be found from the big handle alone.
 */
#include "Icons.h"

#include <vector>

namespace yox::win32 {

namespace {
struct LoadedIcon {
    HICON big;
    HICON small;
};
std::vector<LoadedIcon>& LoadedIcons() {
    static std::vector<LoadedIcon> icons; // shared handles, never freed
    return icons;
}
} // namespace

HICON LoadIconGroup(UINT nIDResource) {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    const auto load = [&](int cx, int cy) {
        return static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(nIDResource), IMAGE_ICON,
                                               cx, cy, LR_DEFAULTCOLOR | LR_SHARED));
    };
    const HICON big = load(::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON));
    // A failed load is not recorded, so a null handle matches no entry.
    if (big)
        LoadedIcons().push_back(
            {big, load(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON))});
    return big;
}

HICON SmallIconOf(HICON hIcon) {
    // An entry whose small picture failed to load is passed over, which gives the big handle back.
    for (const LoadedIcon& icon : LoadedIcons())
        if (icon.big == hIcon && icon.small)
            return icon.small;
    return hIcon;
}

} // namespace yox::win32
