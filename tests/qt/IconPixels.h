// An icon picture of the resources as an image, to compare with what is drawn or installed.
#pragma once

#include "Resources.h"

#include <QImage>

inline QImage IconPixels(const IconImage& image) {
    QImage pixels(image.width, image.height, QImage::Format_ARGB32);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            pixels.setPixel(x, y, image.Pixel(x, y));
    return pixels;
}
