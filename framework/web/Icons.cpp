#include "Icons.h"

#include "Page.h"
#include "Resources.h"

#include <memory>
#include <utility>
#include <vector>

namespace yox::web {

HICON LoadIconResource(UINT id) {
    static std::vector<std::pair<UINT, std::unique_ptr<CIconData>>> cache; // never freed
    for (auto& [cachedId, data] : cache)
        if (cachedId == id)
            return data.get();
    const IconGroup* group = AfxGetResourceSet().FindIcon(id);
    if (!group || group->images.empty())
        return nullptr;
    auto data = std::make_unique<CIconData>();
    int smallSize = 0;
    for (const IconImage& image : group->images) {
        std::vector<unsigned> pixels(static_cast<size_t>(image.width * image.height));
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                pixels[static_cast<size_t>(y * image.width + x)] = image.Pixel(x, y);
        const int drawn = page::NewIcon(image.width, image.height, pixels.data());
        if (!data->big || image.width > data->bigSize) {
            data->big = drawn;
            data->bigSize = image.width;
        }
        if (!data->small || image.width < smallSize) {
            data->small = drawn;
            smallSize = image.width;
        }
    }
    cache.emplace_back(id, std::move(data));
    return cache.back().second.get();
}

} // namespace yox::web
