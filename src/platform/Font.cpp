#include "platform/Font.h"

#include <cstdint>

namespace {

// a * b / c rounded half away from zero, as the Windows MulDiv the font sizes
// were defined with.
int mulDiv(int a, int b, int c)
{
    const std::int64_t product = std::int64_t(a) * b;
    const std::int64_t half = c / 2;
    const std::int64_t q = product >= 0 ? (product + half) / c : (product - half) / c;
    return int(q);
}

} // namespace

int TFont::size() const
{
    return -mulDiv(m_height, 72, m_pixelsPerInch);
}

void TFont::setSize(int points)
{
    m_height = -mulDiv(points, m_pixelsPerInch, 72);
}
