// Resources as data: what the resource compiler would have linked into the executable.
// The program hands its tables to the layer at start-up (CWinApp's constructor); the layer
// only reads them.
#pragma once

#include "AfxTypes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

enum class ControlKind { PushButton, StaticText, StaticIcon, GroupBox, ListBox };

struct ControlTemplate {
    ControlKind kind;
    int id;
    const char* text; // caption; for an icon, the icon's resource number as text
    int x, y, cx, cy; // dialog units
    DWORD style;      // WS_CHILD and WS_VISIBLE are implied
    // What assistive technology calls the control: null for its caption without "&" prefixes.
    const char* name = nullptr;
    // What it says the control is, for one whose name is the text it shows; or null.
    const char* description = nullptr;
};

struct FontTemplate {
    const char* face;
    int pointSize;
};

struct DialogTemplate {
    UINT id;
    const char* caption;
    int x, y, cx, cy; // dialog units
    DWORD style;
    DWORD exStyle;
    FontTemplate font;
    std::span<const ControlTemplate> controls; // creation order = tab order = z-order
};

struct StringResource {
    UINT id;
    const char* text;
};

// One image of an icon group: rows of palette indexes '0'..'9', 'a'..'f' into the 16-colour
// palette, '.' for transparent.
struct IconImage {
    int width;
    int height;
    const char* const* rows;

    // The palette index at (x, y), or -1 where the image is transparent.
    int Index(int x, int y) const;
    // The pixel at (x, y) as 0xAARRGGBB: opaque from the palette, or fully transparent.
    std::uint32_t Pixel(int x, int y) const;
    // Every pixel so, row by row from the top.
    std::vector<std::uint32_t> Pixels() const;
};

struct IconGroup {
    UINT id;
    std::span<const IconImage> images;
};

struct VersionString {
    const char* key;
    const char* value;
};

struct VersionInfo {
    UINT id;
    unsigned fileVersion[4];
    unsigned productVersion[4];
    DWORD flagsMask, flags, os, fileType, fileSubtype;
    unsigned language, codePage;
    std::span<const VersionString> strings;
};

struct ResourceSet {
    std::span<const DialogTemplate> dialogs;
    std::span<const StringResource> strings;
    std::span<const IconGroup> icons;
    const VersionInfo* version;

    const DialogTemplate* FindDialog(UINT id) const;
    const char* FindString(UINT id) const;
    const IconGroup* FindIcon(UINT id) const;
};

// The resource set the program handed to the layer; an empty one before it has.
const ResourceSet& AfxGetResourceSet();
void AfxSetResourceSet(const ResourceSet* resources);

namespace yox {
// The icon group `id` of the resource set in a backend's form: made by `make` from the group
// the first time it is asked for, then the same one for the whole run (windows and controls
// hold it, so it is never freed). Null where the set has no such group or `make` makes nothing.
template <class Icon, class Make>
Icon* KeptIcon(UINT id, Make make) {
    static std::vector<std::pair<UINT, std::unique_ptr<Icon>>> kept;
    for (auto& [keptId, icon] : kept)
        if (keptId == id)
            return icon.get();
    const IconGroup* group = AfxGetResourceSet().FindIcon(id);
    std::unique_ptr<Icon> icon = group ? make(*group) : nullptr;
    if (!icon)
        return nullptr;
    return kept.emplace_back(id, std::move(icon)).second.get();
}
} // namespace yox

// Standard 16-colour palette, as 0xRRGGBB, indexed like the icon rows.
extern const DWORD g_palette16[16];
