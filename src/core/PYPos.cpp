/*
 * Setters of the millimetre box: each stores the new value and raises Changed only when it differs
 * from the stored one, so assigning an equal value never raises a rebuild on its own.
 */
#include "core/PYPos.h"

namespace {

void Store(float &field, float value, bool &changed)
{
    if (field != value) {
        field = value;
        changed = true;
    }
}

} // namespace

void TPYPos::SetX(float value)
{
    Store(m_x, value, Changed);
}

void TPYPos::SetY(float value)
{
    Store(m_y, value, Changed);
}

void TPYPos::SetHeight(float value)
{
    Store(m_height, value, Changed);
}

void TPYPos::SetWidth(float value)
{
    Store(m_width, value, Changed);
}
