/*
 * Keeps word-art settings and turns them into device polygons only when asked. Setters only raise
 * Dirty, and also TextDirty when the glyph outlines must be converted again. Every result accessor
 * calls Rebuild first while either flag is set. Rebuild converts the lines through TTTFConverter
 * only when TextDirty is set, then always renders the contours through the current transform into
 * m_polygons. Drawing and hit testing use the cached polygons; the envelope is rendered fresh on
 * each call.
 */
#include "text/PixelWordart.h"

#include "core/fill/FillData.h"
#include "platform/Canvas.h"
#include "text/TTFConverter.h"

#include <algorithm>
#include <cmath>

// Both flags start true, so the first result accessor both converts and renders.
TPixelWordart::TPixelWordart()
    : m_transform(TWATransformFactory::CreateTransform(QStringLiteral("TWordartTransform")))
    , m_font(QStringLiteral("Arial"), -13)
    , m_effectName(QStringLiteral("TWordartTransform"))
{ }

TPixelWordart::~TPixelWordart() = default;

void TPixelWordart::SetFrameValue(int &field, int value)
{
    // Only a real change marks for rendering, so repeating the same frame costs nothing.
    if (field != value) {
        field = value;
        Dirty = true;
    }
}

void TPixelWordart::SetCenterX(int value)
{
    SetFrameValue(m_centerX, value);
}

void TPixelWordart::SetCenterY(int value)
{
    SetFrameValue(m_centerY, value);
}

void TPixelWordart::SetWidth(int value)
{
    SetFrameValue(m_width, value);
}

void TPixelWordart::SetHeight(int value)
{
    SetFrameValue(m_height, value);
}

void TPixelWordart::SetAngle(float value)
{
    if (m_angle != value) {
        m_angle = value;
        Dirty = true;
    }
}

void TPixelWordart::SetFrame(int centerX, int centerY, int width, int height, float angle)
{
    SetCenterX(centerX);
    SetCenterY(centerY);
    SetWidth(width);
    SetHeight(height);
    SetAngle(angle);
}

void TPixelWordart::SetLines(const QStringList &lines)
{
    m_lines = lines;
    // The old lines are not compared: every call forces a conversion.
    TextDirty = true;
    Dirty = true;
}

void TPixelWordart::SetFont(const TFont &font)
{
    m_font = font;
    TextDirty = true;
    Dirty = true;
}

void TPixelWordart::SetVertical(bool value)
{
    m_vertical = value;
    TextDirty = true;
    Dirty = true;
}

// One horizontal line is laid out alone: its alignment and spacing change
// nothing in the unit square.
void TPixelWordart::SetAlignment(quint8 value)
{
    m_alignment = value;
    // e.g. one horizontal line with a new alignment is only rendered again; two lines are
    // converted again.
    if (m_lines.size() > 1 || m_vertical)
        TextDirty = true;
    Dirty = true;
}

void TPixelWordart::SetLineSpacing(float value)
{
    // e.g. 25 becomes 10 and 0 becomes 0.1; infinities and NaN give 1.
    m_lineSpacing = std::isfinite(value) ? std::clamp(value, kMinLineSpacing, kMaxLineSpacing) : 1.0f;
    if (m_lines.size() > 1)
        TextDirty = true;
    Dirty = true;
}

void TPixelWordart::SetEffect(const QString &name)
{
    // The comparison ignores case, so the same effect in another spelling keeps the transform and
    // its dragged handles.
    if (name.compare(m_effectName, Qt::CaseInsensitive) == 0)
        return;
    m_transform = TWATransformFactory::CreateTransform(name);
    // The class's own spelling; an unknown name has become the identity.
    m_effectName = m_transform->ClassName();
    Dirty = true;
}

namespace {

float Held(float value, float lo, float hi)
{
    if (!std::isfinite(value))
        return lo;
    // min and max accept a range given either way round; e.g. value 2 with lo 1 and hi 0 gives 1,
    // and a NaN gives lo.
    return std::clamp(value, std::min(lo, hi), std::max(lo, hi));
}

} // namespace

void TPixelWordart::SetHandles(const TShapeHandleBlock &block)
{
    // Starts from the effect's own block, so only the first min(held, given) values change and the
    // rest keep their current values.
    TShapeHandleBlock held = m_transform->GetHandles();
    for (int i = 0; i < held.HandleCount && i < block.HandleCount; ++i) {
        TShapeHandle &h = held.Handles[size_t(i)];
        const TShapeHandle &given = block.Handles[size_t(i)];
        h.A = Held(given.A, h.MinA, h.MaxA);
        h.B = Held(given.B, h.MinB, h.MaxB);
    }
    m_transform->SetHandles(held);
    Dirty = true;
}

void TPixelWordart::SetHandle(int index, const TShapeHandle &handle)
{
    TShapeHandleBlock block = m_transform->GetHandles();
    if (index < 0 || index >= block.HandleCount)
        return;
    block.Handles[size_t(index)].A = handle.A;
    block.Handles[size_t(index)].B = handle.B;
    // Going through SetHandles holds these values inside their ranges too.
    SetHandles(block);
}

void TPixelWordart::Rebuild()
{
    if (TextDirty) {
        m_contours.Clear();
        TTTFConverter converter;
        converter.SetFont(m_font);
        converter.SetAlignment(m_alignment);
        converter.SetVertical(m_vertical);
        converter.LineSpacing = m_lineSpacing;
        converter.ConvertText(m_contours, m_lines);
        ++m_conversions;
        TextDirty = false;
    }
    // The frame is copied in on every rebuild, so the frame setters only need to mark Dirty.
    m_renderer.CenterX = float(m_centerX);
    m_renderer.CenterY = float(m_centerY);
    m_renderer.Width = float(m_width);
    m_renderer.Height = float(m_height);
    m_renderer.Angle = m_angle;
    m_renderer.Render(m_contours, m_polygons, m_transform.get());
    m_bounds = m_polygons.GetBounds();
    Dirty = false;
}

QRect TPixelWordart::GetBounds()
{
    if (Dirty || TextDirty)
        Rebuild();
    return m_bounds;
}

const TPolyPolygonData &TPixelWordart::Polygons()
{
    if (Dirty || TextDirty)
        Rebuild();
    return m_polygons;
}

const TKonturList &TPixelWordart::Contours()
{
    if (Dirty || TextDirty)
        Rebuild();
    return m_contours;
}

void TPixelWordart::Fill(TCanvas &canvas, TFillData &fill)
{
    const TPolyPolygonData &polygons = Polygons();
    if (polygons.PolygonCount() == 0)
        return;
    const TFillMode saved = canvas.polyFillMode();
    canvas.SetPolyFillMode(TFillMode::Alternate);
    // m_bounds is right and bottom inclusive; the rectangle is widened by one so its right and
    // bottom edges lie past the last pixel.
    fill.FillPolyPolygon(canvas, polygons.Points(), polygons.Counts(), m_bounds.adjusted(0, 0, 1, 1));
    canvas.SetPolyFillMode(saved);
    DrawOutline(canvas);
}

void TPixelWordart::DrawOutline(TCanvas &canvas)
{
    const TPolyPolygonData &polygons = Polygons();
    const TBrush saved = canvas.Brush();
    canvas.Brush().setStyle(TBrushStyle::Clear);
    polygons.DrawOutline(canvas);
    canvas.setBrush(saved);
}

TPolyPolygonData TPixelWordart::EnvelopePolygons()
{
    // A unit-square contour with extra points on its top and bottom edges, bent by the same
    // transform as the text.
    TKonturList square;
    TKontur &k = square.Add();
    k.MoveTo(0, 0);
    k.LineTo(0.4f, 0);
    k.LineTo(1, 0);
    k.LineTo(1, 1);
    k.LineTo(0.6f, 1);
    k.LineTo(0, 1);
    k.LineTo(0, 0);
    // A local renderer leaves m_renderer and the cached polygons untouched.
    TRenderMan renderer;
    renderer.CenterX = float(m_centerX);
    renderer.CenterY = float(m_centerY);
    renderer.Width = float(m_width);
    renderer.Height = float(m_height);
    renderer.Angle = m_angle;
    TPolyPolygonData envelope;
    renderer.Render(square, envelope, m_transform.get());
    // EnvelopeBounds changes only here, so it reflects the envelope built last.
    m_envelopeBounds = envelope.GetBounds();
    return envelope;
}

void TPixelWordart::DrawEnvelope(TCanvas &canvas)
{
    const TPolyPolygonData envelope = EnvelopePolygons();
    const TBrush saved = canvas.Brush();
    canvas.Brush().setStyle(TBrushStyle::Clear);
    envelope.DrawOutline(canvas);
    canvas.setBrush(saved);
}

bool TPixelWordart::HitTest(int x, int y, int tolerance, bool outlineOnly)
{
    return Polygons().HitTest(x, y, tolerance, outlineOnly);
}

void TPixelWordart::Assign(const TPixelWordart &source)
{
    SetLines(source.m_lines);
    SetFont(source.m_font);
    SetVertical(source.m_vertical);
    // Alignment and spacing are copied unchecked; SetLines has already set TextDirty, so they take
    // effect on the next rebuild.
    m_alignment = source.m_alignment;
    m_lineSpacing = source.m_lineSpacing;
    // The effect is set before the handles so the copied values land in the new effect's ranges.
    SetEffect(source.m_effectName);
    SetHandles(source.GetHandles());
}
