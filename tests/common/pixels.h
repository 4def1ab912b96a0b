#pragma once

#include <QImage>
#include <QRect>

// How many pixels of the area (clipped to the image) have exactly this colour.
inline int CountPixels(const QImage& image, const QRect& area, QRgb colour)
{
    int count = 0;
    const QRect clipped = area & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            count += image.pixel(x, y) == colour ? 1 : 0;
    return count;
}
