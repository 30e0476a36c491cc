#pragma once

#include <QColor>

// What the program's own tool and command glyphs share: a 16 pixel cell, dark
// ink, a blue accent and white paper.
namespace GlyphStyle {
constexpr int Size = 16;
inline const QColor Ink(0x20, 0x20, 0x20);
inline const QColor Accent(0x1F, 0x5F, 0xBF);
inline const QColor Paper(0xFF, 0xFF, 0xFF);
} // namespace GlyphStyle
