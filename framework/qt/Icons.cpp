/*
 * Turns icon groups of the resource set into pixmaps on first request and hands out pointers into
 * a cache. The other two functions read only what such a pointer holds and take null as no icon.
 */
#include "Icons.h"

#include "Resources.h"

#include <QImage>

#include <memory>
#include <utility>
#include <vector>

namespace yox::qt {

namespace {
QImage ImageOf(const IconImage& image) {
    QImage pixels(image.width, image.height, QImage::Format_ARGB32);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            pixels.setPixel(x, y, image.Pixel(x, y));
    return pixels;
}
} // namespace

HICON LoadIconResource(UINT id) {
    // Entries hold their data by pointer, so handles already given out stay valid when the vector
    // grows.
    static std::vector<std::pair<UINT, std::unique_ptr<CIconData>>> cache; // never freed
    for (auto& [cachedId, data] : cache)
        if (cachedId == id)
            return data.get();
    const IconGroup* group = AfxGetResourceSet().FindIcon(id);
    if (!group)
        return nullptr;
    auto data = std::make_unique<CIconData>();
    for (const IconImage& image : group->images) {
        const QPixmap pixmap = QPixmap::fromImage(ImageOf(image));
        data->icon.addPixmap(pixmap);
        // Only a strictly wider image replaces the last: of widths 16, 32 and 32, the first 32
        // stays.
        if (image.width > data->big.width())
            data->big = pixmap;
    }
    cache.emplace_back(id, std::move(data));
    return cache.back().second.get();
}

QPixmap IconPixmap(HICON hIcon) {
    return hIcon ? hIcon->big : QPixmap();
}

QIcon WindowIcon(HICON small, HICON big) {
    QIcon icon;
    // Both icons' sizes go into one; two nulls leave it empty.
    for (HICON h : {big, small})
        if (h)
            for (const QSize& size : h->icon.availableSizes())
                icon.addPixmap(h->icon.pixmap(size));
    return icon;
}

} // namespace yox::qt
