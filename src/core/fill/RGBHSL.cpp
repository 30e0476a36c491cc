/*
 * Converts between 8-bit RGB bytes and HSL fractions in [0, 1], so both forms always describe the
 * same colour. Each byte setter recomputes H, S and L through RgbToHsl. Each H, S or L setter
 * clamps its value and recomputes the bytes through HslToRgb, which evaluates the piecewise
 * channel ramp once per byte.
 */
#include "core/fill/RGBHSL.h"

#include <algorithm>
#include <cmath>

namespace {

double clampUnit(double value)
{
    // std::clamp passes NaN through unchanged, so NaN is mapped to 0 before clamping.
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

quint8 toByte(double unit)
{
    return quint8(std::clamp(std::nearbyint(unit * 255.0), 0.0, 255.0));
}

// One channel of the HSL cone; x is the hue shifted for the channel.
double channel(double m1, double m2, double x)
{
    // The channel shifts of plus or minus 1/3 leave x at most one unit outside [0, 1], so a single
    // wrap is enough.
    if (x < 0)
        x += 1;
    else if (x > 1)
        x -= 1;
    // The ramp rises over the first sixth, stays at m2 up to one half, falls until two thirds, and
    // then stays at m1.
    if (6 * x < 1)
        return m1 + (m2 - m1) * 6 * x;
    if (2 * x < 1)
        return m2;
    if (3 * x < 2)
        return m1 + (m2 - m1) * (2.0 / 3.0 - x) * 6;
    return m1;
}

} // namespace

TRGBHSL::TRGBHSL(TColor colour)
{
    SetColor(colour);
}

void TRGBHSL::SetColor(TColor colour)
{
    m_red = quint8(colorRed(colour));
    m_green = quint8(colorGreen(colour));
    m_blue = quint8(colorBlue(colour));
    RgbToHsl();
}

void TRGBHSL::SetRed(quint8 value)
{
    m_red = value;
    RgbToHsl();
}

void TRGBHSL::SetGreen(quint8 value)
{
    m_green = value;
    RgbToHsl();
}

void TRGBHSL::SetBlue(quint8 value)
{
    m_blue = value;
    RgbToHsl();
}

void TRGBHSL::SetHue(double value)
{
    m_hue = clampUnit(value);
    HslToRgb();
}

void TRGBHSL::SetSaturation(double value)
{
    m_saturation = clampUnit(value);
    HslToRgb();
}

void TRGBHSL::SetLightness(double value)
{
    m_lightness = clampUnit(value);
    HslToRgb();
}

void TRGBHSL::RgbToHsl()
{
    const double r = m_red / 255.0;
    const double g = m_green / 255.0;
    const double b = m_blue / 255.0;
    const double max = std::max({ r, g, b });
    const double min = std::min({ r, g, b });
    // For pure red (255, 0, 0): max 1, min 0, L 0.5, d 1; L is not below 0.5, so S = 1 / (2 - 1) =
    // 1, and h = 0, giving hue 0.
    m_lightness = (max + min) / 2;
    if (max == min) {
        m_hue = 0;
        m_saturation = 0;
        return;
    }
    const double d = max - min;
    m_saturation = m_lightness < 0.5 ? d / (max + min) : d / (2 - max - min);
    double h;
    if (max == r)
        h = (g - b) / d;
    else if (max == b)
        h = (r - g) / d + 4;
    else
        h = (b - r) / d + 2;
    m_hue = h / 6;
    // Hue goes negative when red is largest and blue exceeds green. For (255, 0, 128), h is about
    // -0.502, h / 6 is about -0.084, and the stored hue becomes about 0.916.
    if (m_hue < 0)
        m_hue += 1;
}

void TRGBHSL::HslToRgb()
{
    // A grey has no hue, so all three bytes take the lightness.
    if (m_saturation == 0) {
        m_red = m_green = m_blue = toByte(m_lightness);
        return;
    }
    const double m2 = m_lightness <= 0.5 ? m_lightness * (1 + m_saturation)
                                         : m_lightness + m_saturation - m_lightness * m_saturation;
    const double m1 = 2 * m_lightness - m2;
    m_red = toByte(channel(m1, m2, m_hue + 1.0 / 3.0));
    m_green = toByte(channel(m1, m2, m_hue));
    m_blue = toByte(channel(m1, m2, m_hue - 1.0 / 3.0));
}
