/*
 * Draws every image of an icon group on the page and keeps the numbers of the narrowest and the
 * widest as one icon.
 */
#include "Icons.h"

#include "Page.h"
#include "Resources.h"

#include <memory>

namespace yox::web {

HICON LoadIconResource(UINT id) {
    return KeptIcon<CIconData>(id, [](const IconGroup& group) {
        std::unique_ptr<CIconData> data;
        int smallSize = 0;
        for (const IconImage& image : group.images) {
            const int drawn = page::NewIcon(image.width, image.height, image.Pixels().data());
            if (!data)
                data = std::make_unique<CIconData>();
            if (!data->big || image.width > data->bigSize) {
                data->big = drawn;
                data->bigSize = image.width;
            }
            // The first image fills both places, as no width is below the starting 0; widths 32,
            // 16, 48 end as small 16, big 48.
            if (!data->small || image.width < smallSize) {
                data->small = drawn;
                smallSize = image.width;
            }
        }
        return data; // none for a group without images
    });
}

} // namespace yox::web
