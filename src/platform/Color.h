#pragma once

#include <QColor>

#include <cstdint>

// Colours travel through the program as Windows colour values: 0x00BBGGRR,
// red in the low byte. The high byte is ignored when a colour is used.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clYellow = 0x00FFFF;

constexpr TColor makeColor(int red, int green, int blue)
{
    return TColor(red & 0xFF) | (TColor(green & 0xFF) << 8) | (TColor(blue & 0xFF) << 16);
}

constexpr int colorRed(TColor c)
{
    return int(c & 0xFF);
}
constexpr int colorGreen(TColor c)
{
    return int((c >> 8) & 0xFF);
}
constexpr int colorBlue(TColor c)
{
    return int((c >> 16) & 0xFF);
}

inline QColor toQColor(TColor c)
{
    return QColor(colorRed(c), colorGreen(c), colorBlue(c));
}
inline TColor fromQColor(const QColor &c)
{
    return makeColor(c.red(), c.green(), c.blue());
}
