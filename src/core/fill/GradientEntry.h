#pragma once

#include "core/fill/FillTypes.h"

#include <functional>

// One colour stop of a gradient: a position in percent (0..100) and a colour.
// Changing either tells the owning palette through OnChange.
class TGradientEntry
{
public:
    TGradientEntry(int position, TColor colour)
        : m_position(position)
        , m_color(colour)
    { }

    int Position() const { return m_position; }
    TColor Color() const { return m_color; }
    void SetPosition(int position);
    void SetColor(TColor colour);

    std::function<void()> OnChange;

private:
    int m_position;
    TColor m_color;
};
