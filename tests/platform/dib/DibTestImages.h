#pragma once

#include <QImage>

// Every pixel a different colour, so misplaced rows or columns show.
inline QImage DistinctColors(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(40 * x + 3, 50 * y + 7, (x * 31 + y * 17) % 256));
    return image;
}
