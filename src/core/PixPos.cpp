/*
 * Setters of the pixel frame used as a cache key. Each compares with the stored value and raises
 * Changed only on a real difference, so the owner rebuilds only after the frame actually moved,
 * resized or turned.
 */
#include "core/PixPos.h"

namespace {

template<typename T> void Store(T &field, T value, bool &changed)
{
    if (field != value) {
        field = value;
        changed = true;
    }
}

} // namespace

void TPixPos::SetX(int value)
{
    Store(m_x, value, Changed);
}

void TPixPos::SetY(int value)
{
    Store(m_y, value, Changed);
}

void TPixPos::SetHeight(int value)
{
    Store(m_height, value, Changed);
}

void TPixPos::SetWidth(int value)
{
    Store(m_width, value, Changed);
}

void TPixPos::SetAngle(float degrees)
{
    Store(m_angle, degrees, Changed);
}
