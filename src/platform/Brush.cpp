/*
 * Holds a brush's colour, style and pattern bitmap, where setting the bitmap also sets the style.
 */
#include "platform/Brush.h"

void TBrush::setBitmap(const QImage &bitmap)
{
    m_bitmap = bitmap;
    // A null bitmap turns the pattern off (Clear).
    m_style = bitmap.isNull() ? TBrushStyle::Clear : TBrushStyle::Pattern;
}

bool TBrush::operator==(const TBrush &other) const
{
    // Bitmaps compare by cache key, so only copies sharing the same image data count as equal, not
    // images with identical pixels.
    return m_color == other.m_color && m_style == other.m_style
        && m_bitmap.cacheKey() == other.m_bitmap.cacheKey();
}
