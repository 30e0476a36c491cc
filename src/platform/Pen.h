#pragma once

#include "platform/Color.h"

// How a line is dashed. Dashes follow the cosmetic patterns of the Windows
// device context in pixels; as there, pens wider than one pixel draw every
// style but Clear solid. InsideFrame draws like Solid: the device context
// keeps every pen inside the closed figures anyway.
enum class TPenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame };

// How the pen (and the fills drawn with it) combine with the pixels below.
// The raster modes other than Copy only take effect on raster surfaces
// (images, widgets); vector devices draw them as Copy.
enum class TPenMode { Copy, NotXor, Xor, Not };

// The pen of a device context: width in device pixels (0 draws one pixel,
// like a width of 1), style, colour and raster mode. A cheap value.
class TPen
{
public:
    TPen() = default;
    TPen(TColor color, int width = 1, TPenStyle style = TPenStyle::Solid)
        : m_color(color)
        , m_width(width)
        , m_style(style)
    { }

    TColor color() const { return m_color; }
    void setColor(TColor color) { m_color = color; }

    int width() const { return m_width; }
    // Negative widths are stored as 0.
    void setWidth(int width) { m_width = width < 0 ? 0 : width; }
    // The number of pixels a line of this pen covers across: at least 1.
    int effectiveWidth() const { return m_width < 1 ? 1 : m_width; }

    TPenStyle style() const { return m_style; }
    void setStyle(TPenStyle style) { m_style = style; }
    bool isClear() const { return m_style == TPenStyle::Clear; }

    TPenMode mode() const { return m_mode; }
    void setMode(TPenMode mode) { m_mode = mode; }

    friend bool operator==(const TPen &, const TPen &) = default;

private:
    TColor m_color = clBlack;
    int m_width = 1;
    TPenStyle m_style = TPenStyle::Solid;
    TPenMode m_mode = TPenMode::Copy;
};
