// Look-ups in the program's resource tables and the palette of their icons. Free of any
// platform call, so that the resource script generator built for the build machine shares it.
#include "Resources.h"

const DWORD g_palette16[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                               0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                               0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

const DialogTemplate* ResourceSet::FindDialog(UINT id) const {
    for (const DialogTemplate& t : dialogs)
        if (t.id == id)
            return &t;
    return nullptr;
}

const char* ResourceSet::FindString(UINT id) const {
    for (const StringResource& s : strings)
        if (s.id == id)
            return s.text;
    return nullptr;
}

const IconGroup* ResourceSet::FindIcon(UINT id) const {
    for (const IconGroup& g : icons)
        if (g.id == id)
            return &g;
    return nullptr;
}
