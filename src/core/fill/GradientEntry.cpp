/*
 * Each setter stores the new position or colour, then calls OnChange when a handler is set.
 */
#include "core/fill/GradientEntry.h"

void TGradientEntry::SetPosition(int position)
{
    m_position = position;
    if (OnChange)
        OnChange();
}

void TGradientEntry::SetColor(TColor colour)
{
    m_color = colour;
    if (OnChange)
        OnChange();
}
