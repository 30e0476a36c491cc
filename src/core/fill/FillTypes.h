#pragma once

#include "platform/Color.h"

#include <QtGlobal>

// Stored as one byte in fill records.
enum TFillKind : quint8 { fkNone = 0, fkSolid = 1, fkGradient = 2, fkBitmap = 3 };

// Stored as one byte; the editor offers gtLinear..gtRect only.
enum TGradienttyp : quint8 { gtLinear = 0, gtRadial = 1, gtKegel = 2, gtRect = 3, gtLinearDoppelt = 4 };

namespace FillColor {

constexpr TColor Black = 0x000000;
constexpr TColor White = 0xFFFFFF;
constexpr TColor Blue = 0xFF0000;
constexpr TColor Silver = 0xC0C0C0;
constexpr TColor Gray = 0x808080;

// What the colour pickers hand over for "no colour".
constexpr TColor NoColor = 1;

constexpr int red(TColor c)
{
    return int(c & 0xFF);
}
constexpr int green(TColor c)
{
    return int((c >> 8) & 0xFF);
}
constexpr int blue(TColor c)
{
    return int((c >> 16) & 0xFF);
}
constexpr TColor rgb(int r, int g, int b)
{
    return TColor(quint8(r)) | (TColor(quint8(g)) << 8) | (TColor(quint8(b)) << 16);
}

} // namespace FillColor

