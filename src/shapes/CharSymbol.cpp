/*
 * Keeps one glyph as a contour list and turns it into device polygons for whichever scaler asks,
 * caching the result. PolygonsFor is the only path: bounds, hit testing and drawing all go through
 * it, and it renders again only when the pixel frame or the contours changed. Streaming writes the
 * rectangle's part first, then the contours.
 */
#include "shapes/CharSymbol.h"

#include "core/canvas/ScaleCanvas.h"
#include "figures/DrawContext.h"
#include "core/fill/FillData.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"

TCharSymbol::TCharSymbol(FigureHost *document)
    : TRechteck(document, fkCharSymbol)
{
    CreateTracker();
}

void TCharSymbol::SetContours(const TKonturList &contours)
{
    m_contours = contours;
    // Set so the next PolygonsFor renders again even when the pixel frame is unchanged.
    m_contoursChanged = true;
}

void TCharSymbol::ApplySymbol(const TKonturList &contours, double aspect)
{
    Invalidate();
    // Read before SetContours replaces the list, because only a figure that had no glyph yet is
    // reshaped.
    const bool hadNone = m_contours.IsEmpty();
    SetContours(contours);
    if (hadNone && aspect > 0) {
        // b is the height the current width would need. With width 100 and height 50, aspect 0.5
        // gives b = 200 >= 50, so the width shrinks to 25; aspect 4 gives b = 25 < 50, so the
        // height shrinks to 25. Either way the new box fits inside the old one.
        const double b = m_width / aspect;
        if (b >= m_height)
            SetWidth(aspect * m_height);
        else
            SetHeight(b);
        GeometryChanged();
        UpdateTracker();
    }
    Invalidate();
}

bool TCharSymbol::ChooseSymbol()
{
    if (!ChooseSymbolHook)
        return false;
    TKonturList contours;
    double aspect = 1;
    if (!ChooseSymbolHook(contours, aspect))
        return false;
    ApplySymbol(contours, aspect);
    return true;
}

const TPolyPolygonData &TCharSymbol::PolygonsFor(const TCustomScaler &scaler) const
{
    m_pixelFrame.SetX(scaler.DeviceX(float(m_centerX)));
    m_pixelFrame.SetY(scaler.DeviceY(float(m_centerY)));
    m_pixelFrame.SetWidth(scaler.DeviceLength(float(m_width)));
    m_pixelFrame.SetHeight(scaler.DeviceLength(float(m_height)));
    m_pixelFrame.SetAngle(float(m_angle));
    // The setters above feed the frame's Changed flag; with an unchanged frame and unchanged
    // contours the cached polygons are returned as they are.
    if (m_pixelFrame.Changed || m_contoursChanged) {
        m_pixelFrame.Changed = false;
        m_contoursChanged = false;
        m_renderer.CenterX = float(m_pixelFrame.X());
        m_renderer.CenterY = float(m_pixelFrame.Y());
        m_renderer.Width = float(m_pixelFrame.Width());
        m_renderer.Height = float(m_pixelFrame.Height());
        m_renderer.Angle = m_pixelFrame.Angle();
        m_renderer.Render(m_contours, m_polygons);
    }
    // A reference to the shared cache, so a later call with another scaler overwrites what it
    // refers to.
    return m_polygons;
}

void TCharSymbol::SyncToScreen() const
{
    if (ScreenMapping())
        PolygonsFor(*ScreenMapping());
}

QRect TCharSymbol::GetScaledBounds(const TCustomScaler &scaler) const
{
    const QRect box = TRechteck::GetScaledBounds(scaler);
    const TPolyPolygonData &polygons = PolygonsFor(scaler);
    QRect bounds = box;
    if (polygons.PolygonCount() > 0)
        bounds = bounds.united(polygons.GetBounds().adjusted(0, 0, 1, 1));
    // |scaler| may not be the screen mapping; rendering for the screen again leaves the cache
    // matching it.
    SyncToScreen();
    return bounds;
}

bool TCharSymbol::HitTest(QPoint p)
{
    if (!ScreenMapping())
        return false;
    const TPolyPolygonData &polygons = PolygonsFor(*ScreenMapping());
    constexpr int kTolerance = 5;
    // The test with false is made only for a filled glyph; an unfilled one can be hit only through
    // the second test, which runs in either case.
    if (Fill().Kind() != fkNone && polygons.HitTest(p.x(), p.y(), kTolerance, false))
        return true;
    return polygons.HitTest(p.x(), p.y(), kTolerance, true);
}

// The glyph filled even-odd with the figure's fill, then its outline with
// the pen; in outline mode the outline alone with the caller's pen.
void TCharSymbol::DrawShape(TScaleCanvas &canvas, const DrawContext &context)
{
    TCanvas *device = canvas.Canvas();
    if (!device)
        return;
    const TPolyPolygonData &polygons = PolygonsFor(canvas);
    if (!context.Outline) {
        ApplyPen(canvas);
        Fill().FillRegion(*device, polygons.CreateRegion());
    }
    const TBrush saved = device->Brush();
    // A clear brush keeps DrawOutline from filling the glyph a second time; the caller's brush is
    // put back afterwards.
    device->Brush().setStyle(TBrushStyle::Clear);
    polygons.DrawOutline(*device);
    device->setBrush(saved);
    SyncToScreen();
}

void TCharSymbol::WriteData(TypedValueWriter &filer) const
{
    TRechteck::WriteData(filer);
    m_contours.WriteToStream(filer.device());
}

void TCharSymbol::ReadData(TypedValueReader &filer)
{
    TRechteck::ReadData(filer);
    m_contours.ReadFromStream(filer.device());
    // The frame may be unchanged after loading, so this flag forces the loaded glyph to be
    // rendered.
    m_contoursChanged = true;
}

void TCharSymbol::WriteToStream(QIODevice &stream) const
{
    WriteBoxSnapshot(stream);
    m_contours.WriteToStream(stream);
}

void TCharSymbol::ReadFromStream(QIODevice &stream)
{
    ReadBoxSnapshot(stream);
    m_contours.ReadFromStream(stream);
    m_contoursChanged = true;
}

void TCharSymbol::Assign(const TFigure &source)
{
    TRechteck::Assign(source);
    // Contours are copied only from another TCharSymbol; any other source leaves this figure's
    // glyph as it was.
    if (const auto *symbol = dynamic_cast<const TCharSymbol *>(&source))
        SetContours(symbol->Contours());
}
