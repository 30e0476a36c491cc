/*
 * A line figure is kept as a centre, width and height plus the Falling flag. EndPoints derives the
 * two ends from the box's edges. GeometryChanged rebuilds the rotation transform about the centre.
 * When an angle is set, it also turns the ends, makes a new box and direction from them, and
 * resets the angle to 0. Drags of the line tracker come back through TrackLine, and device-pixel
 * placement comes through SetFromDeviceRect; both rebuild the box from two points. The pen setters
 * invalidate before and after each change, so the old and the new extent are both repainted.
 * ReadData must read the fields in the order WriteData writes them.
 */
#include "figures/Linie.h"

#include "core/Numeric.h"
#include "core/canvas/ScaleCanvas.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "core/view/GridSteps.h"
#include "figures/FigureHost.h"
#include "figures/LineTracker.h"

#include <QScopedValueRollback>

#include <cmath>

int ClampPenStyle(int style)
{
    // Values from Solid to None are kept; anything else, such as 7 or -1, is drawn solid.
    return style >= PenStyle::Solid && style <= PenStyle::None ? style : PenStyle::Solid;
}

TLinie::TLinie(FigureHost *document, quint8 kind)
    : TFigure(document, kind)
{ }

TLinie::TLinie(FigureHost *document)
    : TLinie(document, fkLinie)
{
    // Only this constructor makes the line tracker; the protected kind-taking constructor leaves
    // that to its caller.
    CreateTracker();
}

TLinie::~TLinie() = default;

void TLinie::CreateTracker()
{
    auto tracker = std::make_unique<TLineTracker>(TrackerView());
    // The tracker's change event becomes TrackLine, and its drag start becomes BeginTrack.
    tracker->OnLineChanged = [this](TLineTracker &, const TLinePoints &points) {
        TrackLine(points);
    };
    tracker->OnBeginDrag = [this](TCustomTracker &) {
        BeginTrack();
    };
    SetTracker(std::move(tracker));
}

void TLinie::EndPoints(double &x1, double &y1, double &x2, double &y2) const
{
    if (Falling) {
        x1 = GetLeft();
        y1 = GetTop();
        x2 = GetRight();
        y2 = GetBottom();
    } else {
        x1 = GetRight();
        y1 = GetTop();
        x2 = GetLeft();
        y2 = GetBottom();
    }
}

void TLinie::UpdateTracker()
{
    auto *tracker = static_cast<TLineTracker *>(Tracker());
    if (!tracker)
        return;
    double x1, y1, x2, y2;
    EndPoints(x1, y1, x2, y2);
    // Mode -1 marks no end as dragged until the tracker's MouseDown sets it.
    tracker->SetPoints(TLinePoints { float(x1), float(y1), float(x2), float(y2), -1 });
}

void TLinie::GeometryChanged()
{
    // The transform is rebuilt from scratch on every call, so rotations never add up.
    m_transform.Reset();
    m_transform.SetCenter(m_centerX, m_centerY);
    m_transform.Rotate(m_angle);
    // While a record is read the direction is not known yet; the angle is
    // folded once the whole record is in.
    if (m_angle == 0 || m_readingBase)
        return;
    double x1, y1, x2, y2;
    EndPoints(x1, y1, x2, y2);
    // Folding the angle: the ends are turned about the centre, and the box and direction are
    // remade from the turned ends. For example, a 10 mm horizontal line turned 90 degrees gets
    // width 0 and height 10.
    const TDoublePoint a = m_transform.Apply(x1, y1);
    const TDoublePoint b = m_transform.Apply(x2, y2);
    // Falling when the end with the larger X also has the larger Y, that is, a diagonal from
    // top-left to bottom-right.
    Falling = (a.X > b.X) == (a.Y > b.Y);
    m_width = std::fabs(a.X - b.X);
    m_height = std::fabs(a.Y - b.Y);
    m_angle = 0;
}

QRect TLinie::GetScaledBounds(const TCustomScaler &scaler) const
{
    int right = scaler.DeviceX(float(GetRight()));
    int bottom = scaler.DeviceY(float(GetBottom()));
    // A horizontal or vertical line moves its far edge out by one pixel, so its bounds never
    // collapse to zero in that direction.
    if (m_width == 0)
        ++right;
    if (m_height == 0)
        ++bottom;
    return RectFromEdges(scaler.DeviceX(float(GetLeft())), scaler.DeviceY(float(GetTop())), right, bottom);
}

int TLinie::PenPixels(const TCustomScaler &scaler) const
{
    return scaler.DeviceLength(PenWidth);
}

QRect TLinie::GetInvalidateRect() const
{
    const QRect bounds = GetDeviceBounds();
    if (!ScreenMapping())
        return bounds;
    // The bounds are grown on every side by the pen's pixel width plus one.
    const int grow = PenPixels(*ScreenMapping()) + 1;
    return bounds.adjusted(-grow, -grow, grow, grow);
}

void TLinie::Invalidate()
{
    if (!ScreenMapping())
        return;
    // At least one pixel of pen plus one, so a zero or very thin pen still repaints its edge
    // pixels.
    const int grow = std::max(1, PenPixels(*ScreenMapping())) + 1;
    InvalidateDeviceRect(GetDeviceBounds().adjusted(-grow, -grow, grow, grow));
}

void TLinie::SetFromDeviceRect(int x1, int y1, int x2, int y2)
{
    if (!ScreenMapping())
        return;
    // Snaps to the host's grid, or to the default steps when the figure has no host.
    const GridSteps &steps = Host() ? Host()->Steps() : GridSteps::Defaults();
    const float mx1 = float(steps.SnapX(ScreenMapping()->ModelX(float(x1))));
    const float my1 = float(steps.SnapY(ScreenMapping()->ModelY(float(y1))));
    const float mx2 = float(steps.SnapX(ScreenMapping()->ModelX(float(x2))));
    const float my2 = float(steps.SnapY(ScreenMapping()->ModelY(float(y2))));
    // Falling when both coordinates change the same way between the points. (0,0)-(10,5) gives
    // true; (10,0)-(0,5) gives false.
    Falling = !((mx2 < mx1) != (my2 < my1));
    SetCenterX((double(mx1) + mx2) / 2);
    SetCenterY((double(my1) + my2) / 2);
    SetWidth(std::fabs(double(mx2) - mx1));
    SetHeight(std::fabs(double(my2) - my1));
    // With the angle at 0, GeometryChanged only rebuilds the transform.
    SetAngle(0);
    GeometryChanged();
}

void TLinie::MoveByPixels(QPoint newPoint, QPoint oldPoint)
{
    if (!ScreenMapping())
        return;
    // Invalidating before and after the shift repaints both the old and the new position.
    Invalidate();
    m_centerX += ScreenMapping()->ModelLength(float(newPoint.x() - oldPoint.x()));
    m_centerY += ScreenMapping()->ModelLength(float(newPoint.y() - oldPoint.y()));
    GeometryChanged();
    Invalidate();
}

void TLinie::TrackLine(const TLinePoints &points)
{
    InvalidateDeviceRect(SavedBounds);
    SetCenterX((double(points.X1) + points.X2) / 2);
    SetCenterY((double(points.Y1) + points.Y2) / 2);
    SetWidth(std::fabs(double(points.X1) - points.X2));
    SetHeight(std::fabs(double(points.Y1) - points.Y2));
    // The same direction rule as SetFromDeviceRect: both coordinates fall or rise together.
    Falling = (points.X1 > points.X2) == (points.Y1 > points.Y2);
    GeometryChanged();
    // Moves the handles to the new ends and resets the tracker's Mode to -1.
    UpdateTracker();
    Invalidate();
}

bool TLinie::HitTest(QPoint p)
{
    if (!ScreenMapping())
        return false;
    double x1, y1, x2, y2;
    EndPoints(x1, y1, x2, y2);
    const TScaleCanvas &c = *ScreenMapping();
    const QPoint a(c.DeviceX(float(x1)), c.DeviceY(float(y1)));
    const QPoint b(c.DeviceX(float(x2)), c.DeviceY(float(y2)));
    // The tolerance is half the pen's pixel width, but never less than 5 pixels.
    const int tolerance = std::max(c.DeviceLength(PenWidth / 2), 5);
    return PointNearSegment(p, a, b, tolerance);
}

// --- drawing ---------------------------------------------------------------

void TLinie::ApplyPen(TScaleCanvas &canvas) const
{
    canvas.SetPenWidth(PenWidth);
    // A stored style outside the known range is drawn solid rather than passed to the canvas.
    canvas.Pen().setStyle(TPenStyle(ClampPenStyle(PenStyle)));
    canvas.Pen().setColor(PenColor);
}

void TLinie::DrawLine(TScaleCanvas &canvas) const
{
    double x1, y1, x2, y2;
    EndPoints(x1, y1, x2, y2);
    const TDoublePoint a = m_transform.Apply(x1, y1);
    const TDoublePoint b = m_transform.Apply(x2, y2);
    canvas.Line(float(a.X), float(a.Y), float(b.X), float(b.Y));
}

void TLinie::DrawShape(TScaleCanvas &canvas, const DrawContext &context)
{
    // Rebuilds the transform and folds any pending angle before drawing, since m_transform is
    // derived data.
    GeometryChanged();
    // In outline mode the canvas's own pen is kept.
    if (!context.Outline)
        ApplyPen(canvas);
    DrawLine(canvas);
}

QRect TLinie::CullBounds(const TCustomScaler &scaler) const
{
    const int grow = std::max(1, PenPixels(scaler));
    return GetScaledBounds(scaler).adjusted(-grow, -grow, grow, grow);
}

// --- properties ----------------------------------------------------------------

bool TLinie::SetPenColor(TColor color)
{
    Invalidate();
    // Colour 1 (no colour, as in ToolDefaults) or 0xFFFFFFFF hides the pen and keeps the previous
    // PenColor; any other colour makes the pen solid.
    if (color == 1 || color == 0xFFFFFFFF) {
        PenStyle = PenStyle::None;
    } else {
        PenStyle = PenStyle::Solid;
        PenColor = color;
    }
    Invalidate();
    return true;
}

bool TLinie::SetPenWidth(float widthMM)
{
    Invalidate();
    PenWidth = widthMM;
    // A width of 0 means no pen. Any other width sets the style back to solid, which drops a dash
    // style.
    PenStyle = widthMM != 0 ? PenStyle::Solid : PenStyle::None;
    Invalidate();
    return true;
}

bool TLinie::SetPenStyle(int style)
{
    Invalidate();
    // The style is stored unchecked; ClampPenStyle handles out-of-range values when drawing.
    PenStyle = style;
    Invalidate();
    return true;
}

// --- persistence -----------------------------------------------------------------

void TLinie::WriteData(TypedValueWriter &filer) const
{
    // The base record comes first, then Falling, width, style and colour, in the order ReadData
    // expects.
    TFigure::WriteData(filer);
    filer.WriteBoolean(Falling);
    filer.WriteDouble(PenWidth);
    filer.WriteInteger(PenStyle);
    filer.WriteLongint(qint32(PenColor));
}

void TLinie::ReadData(TypedValueReader &filer)
{
    {
        // While the base record is read, GeometryChanged does not fold the angle, since Falling is
        // still stale. The rollback resets the flag even if the read throws.
        const QScopedValueRollback<bool> reading(m_readingBase, true);
        TFigure::ReadData(filer);
    }
    Falling = filer.ReadBoolean();
    PenWidth = float(filer.ReadDouble());
    PenStyle = filer.ReadInteger();
    PenColor = TColor(filer.ReadLongint());
    // With the direction now read, the angle is folded into the geometry.
    GeometryChanged();
}

void TLinie::Assign(const TFigure &source)
{
    TFigure::Assign(source);
    // Direction and pen are copied only from another line; any other source gives only its base
    // part.
    if (const auto *line = dynamic_cast<const TLinie *>(&source)) {
        Falling = line->Falling;
        PenWidth = line->PenWidth;
        PenStyle = line->PenStyle;
        PenColor = line->PenColor;
    }
}
