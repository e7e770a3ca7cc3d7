// Icons of the resource set as Qt pixmaps, built once and kept for the whole run.
#pragma once

#include "AfxTypes.h"

#include <QIcon>
#include <QPixmap>

// What an HICON points to in this backend.
struct CIconData {
    QIcon icon;
    QPixmap big;
};

namespace yox::qt {
// The icon group `id` of the resource set, or null when there is none.
HICON LoadIconResource(UINT id);
// The largest picture of an icon, or none.
QPixmap IconPixmap(HICON hIcon);
// The window icon made of a window's small and big icons.
QIcon WindowIcon(HICON small, HICON big);
} // namespace yox::qt
