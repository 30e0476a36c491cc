#pragma once

#include "platform/Color.h"

#include <QImage>

// Solid, none, one of the six 8x8 hatch patterns of the Windows device context,
// or a bitmap pattern tiled from the device origin.
enum class TBrushStyle {
    Solid,
    Clear,
    Horizontal,
    Vertical,
    FDiagonal,
    BDiagonal,
    Cross,
    DiagCross,
    Pattern
};

// The brush of a device context. Hatch lines take the brush colour; the gaps
// between them take the canvas's background colour when the background mode
// is opaque and stay untouched when it is transparent.
class TBrush
{
public:
    TBrush() = default;
    explicit TBrush(TColor color, TBrushStyle style = TBrushStyle::Solid)
        : m_color(color)
        , m_style(style)
    { }

    TColor color() const { return m_color; }
    void setColor(TColor color) { m_color = color; }

    TBrushStyle style() const { return m_style; }
    void setStyle(TBrushStyle style) { m_style = style; }
    bool isClear() const { return m_style == TBrushStyle::Clear; }

    // A pattern brush: the picture is repeated at its own pixel size, aligned
    // to the device origin. A null picture makes the brush clear.
    const QImage &bitmap() const { return m_bitmap; }
    void setBitmap(const QImage &bitmap);

    bool operator==(const TBrush &other) const;

private:
    TColor m_color = clWhite;
    TBrushStyle m_style = TBrushStyle::Solid;
    QImage m_bitmap;
};
