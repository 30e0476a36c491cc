#pragma once

#include "core/fill/FillTypes.h"

// RGB <-> HSL converter for derived shades and the colour editors. Setting a
// byte recomputes hue, saturation and lightness; setting one of those
// recomputes the bytes. H, S and L lie in [0, 1]; hue 1 stands for 360 degrees.
class TRGBHSL
{
public:
    explicit TRGBHSL(TColor colour = 0);

    quint8 Red() const { return m_red; }
    quint8 Green() const { return m_green; }
    quint8 Blue() const { return m_blue; }
    double Hue() const { return m_hue; }
    double Saturation() const { return m_saturation; }
    double Lightness() const { return m_lightness; }

    void SetRed(quint8 value);
    void SetGreen(quint8 value);
    void SetBlue(quint8 value);
    void SetHue(double value);
    void SetSaturation(double value);
    void SetLightness(double value);
    void SetColor(TColor colour);

    TColor Color() const { return makeColor(m_red, m_green, m_blue); }

private:
    void RgbToHsl();
    void HslToRgb();

    quint8 m_blue = 0;
    quint8 m_red = 0;
    quint8 m_green = 0;
    double m_lightness = 0;
    double m_hue = 0;
    double m_saturation = 0;
};
