#pragma once

#include <QColor>

#include <cstdint>

// Colours as the tool bar and the figures exchange them: Windows colour values
// 0x00BBGGRR, red in the low byte. The value 1 (a red component of 1 with
// nothing else) is reserved for "no colour" in the pickers; the high byte is
// ignored when a value is turned into a colour.
namespace ColorRef {

using Value = std::uint32_t;

constexpr Value NoColor = 1;

constexpr Value fromRgb(int red, int green, int blue)
{
    return Value(red & 0xFF) | (Value(green & 0xFF) << 8) | (Value(blue & 0xFF) << 16);
}

inline QColor toQColor(Value value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

inline Value fromQColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return fromRgb(rgb.red(), rgb.green(), rgb.blue());
}

} // namespace ColorRef
