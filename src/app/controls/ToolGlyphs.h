#pragma once

#include "app/controls/ColorRef.h"

#include <QIcon>

// The pictures of the tool panel and of the tool-bar buttons, painted rather
// than loaded: 16 x 16 logical pixels, sharp at any device pixel ratio.
enum class ToolGlyph {
    Select,
    ZoomRectangle,
    Line,
    Rectangle,
    Ellipse,
    AutoShape,
    RichText,
    WordArt,
    CircularText,
    Symbol,
    Picture,
    Barcode,
    DirectoryListing,
    TitleTable,
    PenColor,
    FillColor,
    FontColor,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    AlignTop,
    AlignMiddle,
    AlignBottom,
};

QIcon toolGlyph(ToolGlyph glyph, qreal devicePixelRatio = 2.0);
// The glyph above a bar of |color|; NoColor shows an empty bar with a frame.
QIcon colorGlyph(ToolGlyph glyph, ColorRef::Value color, qreal devicePixelRatio = 2.0);
