#pragma once

#include "core/fill/FillTypes.h"
#include "core/fill/Gradientpalette.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <functional>
#include <span>

class QIODevice;
class Region;
class TCanvas;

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

    // Painting, in device pixels of the canvas, clipped to the shape. The
    // outline is the caller's. On the screen and in exports gradients come
    // from the screen cache in Bitmap. On a printer:
    // - with UseBMPScanlines on, gradients go row by row, cut from one square
    //   of at most 512 pixels;
    // - on a vector page (PDF, and so every printer queue) the linear,
    //   mirrored, radial and rectangular kinds are the page's own smooth
    //   shadings;
    // - anything else (the conical kind, raster devices, bitmap fills) is a
    //   picture of no more pixels than its size on paper needs
    //   (PaperPictureSize), sent without loss.
    // Pictures are rendered once per print job and shared by every label
    // through the job's PrinterPictureCache.
    void FillPolygon(TCanvas &canvas, std::span<const QPoint> points);
    // counts[i] points per polygon; bounds is the caller's bounding box of all
    // points (right and bottom exclusive). Nothing happens without polygons.
    void FillPolyPolygon(
        TCanvas &canvas, std::span<const QPoint> points, std::span<const int> counts, const QRect &bounds);
    void FillRegion(TCanvas &canvas, const Region &region);

    // The raw fill record (version 101). Loading also reads version 100,
    // which has no colour count; throws StreamError on a damaged record.
    static constexpr qint32 RecordVersion = 101;
    void SaveToStream(QIODevice &stream) const;
    void LoadFromStream(QIODevice &stream);

    // The side faces of auto shapes, in a dark or light shade of the fill's
    // base colour (see SideShade).
    void FillSideDark(TCanvas &canvas, std::span<const QPoint> points);
    void FillSideLight(TCanvas &canvas, std::span<const QPoint> points);
    TColor SideShade(bool dark) const;

    // The gradient as a new 24-bit picture of the given size, bands no
    // narrower than step pixels.
    QImage RenderGradient(QSize size, int step);
    // Screen cache sides: 512 on the longer side for linear gradients, 256
    // for the others, the other side in proportion; at least 1 pixel.
    QSize CacheSize(QSize box) const;

    bool Dirty = true;

private:
    void paintSolid(TCanvas &canvas, const std::function<void()> &draw) const;
    void paintInShape(TCanvas &canvas, const Region &shape, const QRect &box);
    void paintBox(TCanvas &canvas, const QRect &box);
    void paintGradientRows(TCanvas &canvas, const Region &shape);
    void paintBitmap(TCanvas &canvas, const QRect &box, bool printer) const;
    void fillSide(TCanvas &canvas, std::span<const QPoint> points, bool dark) const;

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
