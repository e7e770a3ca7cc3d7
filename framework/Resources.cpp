/*
 * Keeps the current resource set, finds dialogs, strings and icons in a set by identifier, and
 * turns icon images into 32-bit pixels. An icon's rows are text, one character to a pixel, which
 * becomes a palette index and then a colour. A failed look-up gives null.
 */
#include "Resources.h"

const DWORD g_palette16[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                               0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                               0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

namespace {
constexpr std::uint32_t kOpaque = 0xFF000000u;

const ResourceSet kNoResources{};
const ResourceSet* g_resources = &kNoResources;

// Only lower-case hex digits name a colour; anything else, 'A' included, is transparent.
int PaletteIndex(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1; // transparent
}
} // namespace

const ResourceSet& AfxGetResourceSet() {
    return *g_resources;
}

// Only the pointer is kept, so the set must outlive its use. Null restores the empty set, so the
// getter always has one to return.
void AfxSetResourceSet(const ResourceSet* resources) {
    g_resources = resources ? resources : &kNoResources;
}

int IconImage::Index(int x, int y) const {
    return PaletteIndex(rows[y][x]);
}

// For 'c' the index is 12, the palette gives 0x0000FF, and the result is 0xFF0000FF.
std::uint32_t IconImage::Pixel(int x, int y) const {
    const int index = Index(x, y);
    return index < 0 ? 0u : kOpaque | g_palette16[index];
}

std::vector<std::uint32_t> IconImage::Pixels() const {
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(Pixel(x, y));
    return pixels;
}

// Where identifiers repeat, the first entry wins.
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
