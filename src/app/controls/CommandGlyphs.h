#pragma once

#include <QIcon>

// The pictures of the command buttons of the tool bar (first row), painted
// like the tool glyphs: 16 x 16 logical pixels, sharp at any pixel ratio.
enum class CommandGlyph {
    New,
    Open,
    Save,
    Print,
    Cut,
    Copy,
    Paste,
    Undo,
    ZoomIn,
    ZoomOut,
    PrinterMargins,
    Grid,
    OneBack,
    ToBack,
    ToFront,
    OneForward,
    ClipRing,
};

QIcon commandGlyph(CommandGlyph glyph, qreal devicePixelRatio = 2.0);
