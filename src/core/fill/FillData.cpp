/*
 * Holds a figure's fill settings and marks the gradient cache as stale. Every setter that affects
 * the gradient picture sets Dirty, and so do palette edits made in place, through the palette's
 * OnChange hook; SetColor does not. Empty and solid fills, and a null bitmap, put a 1 by 1 white
 * image into Bitmap, so these setters never leave it null. SideShade derives the colour of side
 * faces from the kind and the base colour.
 */
#include "core/fill/FillData.h"

#include "core/fill/RGBHSL.h"

#include <algorithm>
#include <cmath>

namespace {

QImage onePixel()
{
    QImage image(1, 1, QImage::Format_RGB888);
    image.fill(Qt::white);
    return image;
}

} // namespace

TFillData::TFillData()
    : m_bitmap(onePixel())
{
    // The hook captures this, so it belongs to this object alone; Assign copies the palette's
    // content into it rather than replacing the palette.
    m_palette.OnChange = [this] {
        Dirty = true;
    };
}

void TFillData::SetKind(TFillKind kind)
{
    m_kind = kind;
    if (kind == fkNone || kind == fkSolid)
        m_bitmap = onePixel();
    Dirty = true;
}

void TFillData::SetColor(TColor colour)
{
    m_color = colour;
}

void TFillData::SetGradientTyp(TGradienttyp typ)
{
    m_gradientTyp = typ;
    Dirty = true;
}

void TFillData::SetAbstandX(float value)
{
    m_abstandX = value;
    Dirty = true;
}

void TFillData::SetAbstandY(float value)
{
    m_abstandY = value;
    Dirty = true;
}

void TFillData::SetRandabstand(float value)
{
    m_randabstand = value;
    Dirty = true;
}

void TFillData::SetWinkel(float value)
{
    // A stored angle of NaN or infinity would never leave the loops below.
    // Same result as subtracting (adding) 360 while above 360 (below 0), without
    // looping on huge values from files; NaN and infinity become 0.
    if (!std::isfinite(value)) {
        value = 0;
    } else if (value > 360) {
        // fmod keeps the sign of its input: 725 gives 5. 720 gives 0, which is turned into 360, so
        // whole turns above 360 end at 360.
        value = std::fmod(value, 360.0f);
        if (value == 0)
            value = 360;
    } else if (value < 0) {
        // -30 gives -30 + 360 = 330. -360 gives 0 + 360 = 360, which the check turns into 0.
        value = std::fmod(value, 360.0f) + 360.0f;
        if (value >= 360)
            value = 0;
    }
    m_winkel = value;
    Dirty = true;
}

void TFillData::SetPalette(const TGradientpalette &palette)
{
    m_palette.Assign(palette);
    Dirty = true;
}

void TFillData::SetBitmapMode(quint8 mode)
{
    m_bitmapMode = mode;
    Dirty = true;
}

void TFillData::SetBitmap(const QImage &picture)
{
    m_bitmap = picture.isNull() ? onePixel() : picture;
    Dirty = true;
}

void TFillData::Assign(const TFillData &source)
{
    if (&source == this)
        return;
    m_kind = source.m_kind;
    m_color = source.m_color;
    m_gradientTyp = source.m_gradientTyp;
    SetPalette(source.m_palette);
    m_abstandX = source.m_abstandX;
    m_abstandY = source.m_abstandY;
    m_winkel = source.m_winkel;
    m_randabstand = source.m_randabstand;
    m_bitmapMode = source.m_bitmapMode;
    m_bitmap = source.m_bitmap;
    Dirty = true;
}

TColor TFillData::SideShade(bool dark) const
{
    switch (m_kind) {
    case fkNone:
        // Empty and bitmap fills use fixed greys; only solid and gradient fills derive a shade.
        return FillColor::Silver;
    case fkBitmap:
        return FillColor::Gray;
    case fkSolid:
    case fkGradient:
        break;
    }
    TColor base = m_color;
    if (m_kind == fkGradient)
        base = m_palette.EntryCount() > 0 ? m_palette.Entry(0)->Color() : FillColor::Black;
    TRGBHSL shade(base);
    // Saturation is capped (0.4 dark, 0.5 light) and lightness is fixed (0.3 dark, 0.4 light).
    // Pure red, for example, becomes a muted red at lightness 0.3 for the dark side.
    shade.SetSaturation(std::min(shade.Saturation(), dark ? 0.4 : 0.5));
    shade.SetLightness(dark ? 0.3 : 0.4);
    return shade.Color();
}
