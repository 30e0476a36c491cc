#pragma once

#include "core/fill/FillTypes.h"
#include "core/fill/Gradientpalette.h"

#include <QImage>

// The fill of a closed figure: nothing, a solid colour, a gradient or a
// bitmap. Owned by its figure; copy with Assign.
//
// For gradients Bitmap is the screen cache, rebuilt when Dirty (any gradient
// field changed) or when the target asks for another cache size. A solid
// colour change does not touch the cache.
class TFillData
{
public:
    TFillData();
    TFillData(const TFillData &) = delete;
    TFillData &operator=(const TFillData &) = delete;

    TFillKind Kind() const { return m_kind; }
    TColor Color() const { return m_color; }
    TGradienttyp GradientTyp() const { return m_gradientTyp; }
    TGradientpalette &Palette() { return m_palette; }
    const TGradientpalette &Palette() const { return m_palette; }
    float AbstandX() const { return m_abstandX; }
    float AbstandY() const { return m_abstandY; }
    float Winkel() const { return m_winkel; }
    float Randabstand() const { return m_randabstand; }
    quint8 BitmapMode() const { return m_bitmapMode; }
    const QImage &Bitmap() const { return m_bitmap; }

    void SetKind(TFillKind kind);
    void SetColor(TColor colour);
    void SetGradientTyp(TGradienttyp typ);
    void SetAbstandX(float value);
    void SetAbstandY(float value);
    void SetRandabstand(float value);
    // Kept in [0, 360]: 360 itself stays, -30 becomes 330, 725 becomes 5.
    void SetWinkel(float value);
    void SetPalette(const TGradientpalette &palette);
    void SetBitmapMode(quint8 mode);
    // The pattern of an fkBitmap fill.
    void SetBitmap(const QImage &picture);
    void Assign(const TFillData &source);

    // The side faces of auto shapes: a dark or light shade of the fill's base
    // colour (see FillSideDark/FillSideLight).
    TColor SideShade(bool dark) const;

    bool Dirty = true;

private:
    TFillKind m_kind = fkNone;
    TColor m_color = FillColor::Blue;
    TGradienttyp m_gradientTyp = gtLinear;
    TGradientpalette m_palette;
    float m_abstandX = 0;
    float m_abstandY = 0;
    float m_winkel = 0;
    float m_randabstand = 0;
    quint8 m_bitmapMode = 0;
    QImage m_bitmap;
};
