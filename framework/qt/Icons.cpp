#include "Icons.h"

#include "Resources.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

namespace yox::qt {

HICON LoadIconResource(UINT id) {
    return KeptIcon<CIconData>(id, [](const IconGroup& group) {
        auto data = std::make_unique<CIconData>();
        for (const IconImage& image : group.images) {
            const std::vector<std::uint32_t> pixels = image.Pixels();
            const QPixmap pixmap =
                QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(pixels.data()),
                                          image.width, image.height, QImage::Format_ARGB32));
            data->icon.addPixmap(pixmap);
            if (image.width > data->big.width())
                data->big = pixmap;
        }
        return data;
    });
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
