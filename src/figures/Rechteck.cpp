/*
 * Implements the turned rectangle figure that box-shaped kinds build on. Its box is a centre, a
 * width, a height and an angle in model units, and m_transform turns the unturned box into corner
 * points for drawing, bounds and hit tests. The tracker made by MakeRectTracker routes drag events
 * back into TrackFinished and TrackMoving, which take over the dragged geometry. The fill is a
 * TFillData owned by the figure and is recorded after the line's record behind
 * kRectangleFillMarker, so records without that marker still load.
 */
#include "figures/Rechteck.h"

#include "core/Numeric.h"
#include "core/canvas/ScaleCanvas.h"
#include "core/fill/FillData.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "core/view/GridSteps.h"
#include "figures/FigureHost.h"
#include "figures/RectTracker.h"

#include <cmath>

// Creates no tracker, so a derived kind can set up its own.
TRechteck::TRechteck(FigureHost *document, quint8 kind)
    : TLinie(document, kind)
    , m_fill(std::make_unique<TFillData>())
{ }

TRechteck::TRechteck(FigureHost *document)
    : TRechteck(document, fkRechteck)
{
    // Only this public constructor builds the tracker, with every handle kind.
    CreateTracker();
}

TRechteck::~TRechteck() = default;

// Each handler calls back into this figure through the captured this pointer.
std::unique_ptr<TRectTracker> TRechteck::MakeRectTracker(unsigned handleOptions)
{
    auto tracker = std::make_unique<TRectTracker>(TrackerView(), handleOptions);
    tracker->OnBeginDrag = [this](TCustomTracker &) {
        BeginTrack();
    };
    tracker->OnTrackFinished = [this](TRectTracker &sender, const TTrackGeometry &g) {
        TrackFinished(sender, g);
    };
    // TrackMoving here always returns false, so the tracker draws its own turned box as feedback.
    tracker->OnTrackMoving = [this](TRectTracker &sender, const TTrackGeometry &g, bool &handled) {
        handled = TrackMoving(sender, g);
    };
    return tracker;
}

void TRechteck::CreateTracker()
{
    SetTracker(MakeRectTracker(HandleOption::All));
}

void TRechteck::UpdateTracker()
{
    // This relies on the tracker being a TRectTracker, as CreateTracker and MakeRectTracker set
    // it.
    auto *tracker = static_cast<TRectTracker *>(Tracker());
    if (!tracker)
        return;
    // The tracker works in float, so the double geometry is narrowed here.
    TTrackGeometry g;
    g.X = float(m_centerX);
    g.Y = float(m_centerY);
    g.Width = float(m_width);
    g.Height = float(m_height);
    g.Angle = float(m_angle);
    tracker->SetGeometry(g);
}

void TRechteck::GeometryChanged()
{
    m_transform.Reset();
    m_transform.Rotate(m_angle);
    m_transform.SetCenter(m_centerX, m_centerY);
}

// The fill turns by the angle that was actually applied (m_angle after the base setter), not by
// the requested value. For example, going from 10 to 30 turns a fill angle of 5 to 25.
void TRechteck::SetAngle(double value)
{
    const double old = m_angle;
    TFigure::SetAngle(value);
    m_fill->SetWinkel(float(m_fill->Winkel() + (m_angle - old)));
}

// Builds the corners top-left, top-right, bottom-right, bottom-left, turns them about the centre
// and maps them to device pixels. Point 4 repeats point 0 to close the frame. The transform is
// rebuilt here rather than trusted, because HitTest leaves it in another state.
TDevicePolygon TRechteck::GetDevicePolygon(const TCustomScaler &scaler) const
{
    m_transform.Reset();
    m_transform.Rotate(m_angle);
    m_transform.SetCenter(m_centerX, m_centerY);
    const TDoublePoint corners[4]
        = { m_transform.Apply(GetLeft(), GetTop()), m_transform.Apply(GetRight(), GetTop()),
              m_transform.Apply(GetRight(), GetBottom()), m_transform.Apply(GetLeft(), GetBottom()) };
    TDevicePolygon polygon;
    for (int i = 0; i < 4; ++i)
        polygon.Points[size_t(i)]
            = QPoint(scaler.DeviceX(float(corners[i].X)), scaler.DeviceY(float(corners[i].Y)));
    polygon.Points[4] = polygon.Points[0];
    int left = polygon.Points[0].x(), right = left, top = polygon.Points[0].y(), bottom = top;
    for (int i = 1; i < 4; ++i) {
        left = std::min(left, polygon.Points[size_t(i)].x());
        right = std::max(right, polygon.Points[size_t(i)].x());
        top = std::min(top, polygon.Points[size_t(i)].y());
        bottom = std::max(bottom, polygon.Points[size_t(i)].y());
    }
    // Adding 1 makes right and bottom exclusive: device x from 10 to 20 gives a bounds width of
    // 11.
    polygon.Bounds = RectFromEdges(left, top, right + 1, bottom + 1);
    return polygon;
}

QRect TRechteck::GetScaledBounds(const TCustomScaler &scaler) const
{
    return GetDevicePolygon(scaler).Bounds;
}

QRect TRechteck::GetInvalidateRect() const
{
    const QRect bounds = GetDeviceBounds();
    if (!ScreenMapping())
        return bounds;
    // Grows by the pen's pixel width, at least 1, so a thick frame is covered. Without a screen
    // mapping the plain bounds are returned.
    const int grow = std::max(1, PenPixels(*ScreenMapping()));
    return bounds.adjusted(-grow, -grow, grow, grow);
}

void TRechteck::Invalidate()
{
    if (!ScreenMapping())
        return;
    // Uses a wider margin than GetInvalidateRect (5 pixels plus the pen), so the handles drawn
    // around the box are also repainted.
    const int grow = 5 + PenPixels(*ScreenMapping());
    InvalidateDeviceRect(GetDeviceBounds().adjusted(-grow, -grow, grow, grow));
}

void TRechteck::SetFromDeviceRect(int x1, int y1, int x2, int y2)
{
    if (!ScreenMapping())
        return;
    // Snaps to the host's grid steps, or to the defaults when there is no host.
    const GridSteps &steps = Host() ? Host()->Steps() : GridSteps::Defaults();
    const float mx1 = float(steps.SnapX(ScreenMapping()->ModelX(float(x1))));
    const float my1 = float(steps.SnapY(ScreenMapping()->ModelY(float(y1))));
    const float mx2 = float(steps.SnapX(ScreenMapping()->ModelX(float(x2))));
    const float my2 = float(steps.SnapY(ScreenMapping()->ModelY(float(y2))));
    // The corners may come in any order: snapped x of 30 and 10 give centre 20 and width 20. The
    // angle is always reset to 0.
    m_centerX = (double(mx1) + mx2) / 2;
    m_centerY = (double(my1) + my2) / 2;
    SetWidth(std::fabs(double(mx2) - mx1));
    SetHeight(std::fabs(double(my2) - my1));
    SetAngle(0);
    GeometryChanged();
}

bool TRechteck::HitTest(QPoint p)
{
    if (!ScreenMapping())
        return false;
    const TScaleCanvas &c = *ScreenMapping();
    m_transform.Reset();
    // The transform is centred on the device centre here, so ApplyInverse turns p back into the
    // unturned box's pixel frame.
    m_transform.SetCenter(c.DeviceX(float(m_centerX)), c.DeviceY(float(m_centerY)));
    m_transform.Rotate(m_angle);
    const QPoint q = m_transform.ApplyInverse(p);
    // Left and top are widened by one pixel to match the inclusive test below.
    const int left = c.DeviceX(float(GetLeft())) - 1;
    const int top = c.DeviceY(float(GetTop())) - 1;
    const int right = c.DeviceX(float(GetRight()));
    const int bottom = c.DeviceY(float(GetBottom()));
    // Puts the model centre back, because other users of m_transform work in model units.
    m_transform.SetCenter(m_centerX, m_centerY);

    // Only a filled box is hit inside. An unfilled box is hit only near its four edges.
    if (m_fill->Kind() != fkNone && q.x() >= left && q.x() < right && q.y() >= top && q.y() < bottom)
        return true;
    // The tolerance is half the pen width in device pixels, never less than 5.
    const int t = std::max(c.DeviceLength(PenWidth / 2), 5);
    const QPoint tl(left, top), tr(right, top), br(right, bottom), bl(left, bottom);
    return PointNearSegment(q, tl, tr, t) || PointNearSegment(q, tr, br, t) || PointNearSegment(q, br, bl, t)
        || PointNearSegment(q, bl, tl, t);
}

// --- drawing ---------------------------------------------------------------

void TRechteck::DrawBox(TScaleCanvas &canvas, const TDevicePolygon &polygon, const DrawContext &context) const
{
    TCanvas *device = canvas.Canvas();
    if (!device)
        return;
    if (!context.Outline) {
        // The fill uses the four corners only. The polyline below uses all five points so the
        // frame closes.
        m_fill->FillPolygon(*device, std::span<const QPoint>(polygon.Points.data(), 4));
        ApplyPen(canvas);
    }
    device->Polyline(polygon.Points);
}

void TRechteck::DrawShape(TScaleCanvas &canvas, const DrawContext &context)
{
    DrawBox(canvas, GetDevicePolygon(canvas), context);
}

// --- fill ---------------------------------------------------------------------

bool TRechteck::SetFillColor(TColor color)
{
    // Repaints before and after, so both the old and the new fill area are redrawn.
    Invalidate();
    // Colour 1 or 0xFFFFFFFF turns the fill off; any other colour makes the fill solid with that
    // colour.
    if (color == 1 || color == 0xFFFFFFFF) {
        m_fill->SetKind(fkNone);
    } else {
        m_fill->SetKind(fkSolid);
        m_fill->SetColor(color);
    }
    Invalidate();
    return true;
}

bool TRechteck::SetFillStyle(int style)
{
    Invalidate();
    // Style 1 turns the fill off. Any other style only switches an unfilled box to solid and
    // leaves an existing fill kind alone.
    if (style == 1)
        m_fill->SetKind(fkNone);
    else if (m_fill->Kind() == fkNone)
        m_fill->SetKind(fkSolid);
    Invalidate();
    return true;
}

bool TRechteck::SetFill(const TFillData &fill)
{
    Invalidate();
    m_fill->Assign(fill);
    Invalidate();
    return true;
}

// --- tracking ---------------------------------------------------------------------

void TRechteck::TrackFinished(TRectTracker &, const TTrackGeometry &g)
{
    // Takes the dragged geometry and repaints SavedBounds for the old area. It then rebuilds the
    // transform and the handles and repaints the new area.
    SetCenterX(g.X);
    SetCenterY(g.Y);
    SetWidth(g.Width);
    SetHeight(g.Height);
    SetAngle(g.Angle);
    InvalidateDeviceRect(SavedBounds);
    GeometryChanged();
    UpdateTracker();
    Invalidate();
}

bool TRechteck::TrackMoving(TRectTracker &, const TTrackGeometry &)
{
    return false;
}

// --- persistence ---------------------------------------------------------------------

void TRechteck::WriteData(TypedValueWriter &filer) const
{
    // ReadData reads the same layout: the line record, the marker, the fill, then the margins
    // left, top, right, bottom.
    TLinie::WriteData(filer);
    filer.WriteLongint(kRectangleFillMarker);
    m_fill->SaveToStream(filer.device());
    for (const double margin : { TextMarginLeft, TextMarginTop, TextMarginRight, TextMarginBottom })
        filer.WriteDouble(margin);
}

void TRechteck::ReadData(TypedValueReader &filer)
{
    TLinie::ReadData(filer);
    // Without the marker, this value is an older record's brush colour. Margins are not read in
    // that case and keep their current values.
    const qint32 marker = filer.ReadLongint();
    if (marker == kRectangleFillMarker) {
        m_fill->LoadFromStream(filer.device());
        TextMarginLeft = filer.ReadDouble();
        TextMarginTop = filer.ReadDouble();
        TextMarginRight = filer.ReadDouble();
        TextMarginBottom = filer.ReadDouble();
    } else {
        // An older record: the brush colour, then a "transparent" flag.
        m_fill->SetKind(fkSolid);
        m_fill->SetColor(TColor(marker));
        // Only the low byte of the flag is compared.
        if ((filer.ReadInteger() & 0xFF) == 1)
            m_fill->SetKind(fkNone);
    }
    // The base record may have moved or turned the box, so the transform is rebuilt.
    GeometryChanged();
}

void TRechteck::WriteBoxSnapshot(QIODevice &stream) const
{
    TypedValueWriter writer(stream);
    // The qualified call bypasses virtual dispatch, so a derived kind's WriteData is not included.
    TRechteck::WriteData(writer);
}

void TRechteck::ReadBoxSnapshot(QIODevice &stream)
{
    TypedValueReader reader(stream);
    // The qualified call reads only this class's part, matching WriteBoxSnapshot.
    TRechteck::ReadData(reader);
}

void TRechteck::Assign(const TFigure &source)
{
    TLinie::Assign(source);
    // Fill and margins are copied only from another rectangle or a derived kind; any other source
    // gives only the line part.
    if (const auto *rect = dynamic_cast<const TRechteck *>(&source)) {
        m_fill->Assign(rect->Fill());
        TextMarginLeft = rect->TextMarginLeft;
        TextMarginTop = rect->TextMarginTop;
        TextMarginRight = rect->TextMarginRight;
        TextMarginBottom = rect->TextMarginBottom;
    }
    GeometryChanged();
}
