/*
 * Converts point size to and from negative pixel height via pixels per inch.
 */
#include "platform/Font.h"

#include "platform/MulDiv.h"

int TFont::size() const
{
    return -MulDiv(m_height, 72, m_pixelsPerInch);
}

void TFont::setSize(int points)
{
    m_height = -MulDiv(points, m_pixelsPerInch, 72);
}
