/*
 * Implements the rectangle tracker. m_geometry is the figure's box in model units, and m_handles
 * holds its handle pixels, computed by TrackMath on the current canvas. HitHandle finds the handle
 * under the mouse and keeps a grab offset. MouseDown takes a start snapshot, and each MouseMove
 * rebuilds the geometry from that snapshot and redraws the not-XOR rubber band by drawing the old
 * shape (which erases it) and then the new one. MouseUp fires OnTrackFinished. Mode, from the base
 * tracker, chooses the path: adjust handles skip the box drag and instead move a TAdjustHandle and
 * fire the adjust events with its index.
 */
#include "figures/RectTracker.h"

#include "core/FloatPoint.h"
#include "core/canvas/ScaleCanvas.h"
#include "figures/FeedbackLayer.h"
#include "figures/HandleDrawing.h"

#include <cmath>

namespace {

constexpr TColor kCentreLineColor = 0xC0C0FF;
constexpr double kDegreesPerRadian = 57.29577951308232;

double Length(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

// Pen and brush of a handle; the canvas's own are put back by the caller.
void SetHandleColors(TCanvas &canvas, bool active, TColor activeFill)
{
    canvas.setPen(TPen(active ? clBlack : clSilver, 1));
    canvas.setBrush(TBrush(active ? activeFill : clWhite));
}

void DrawSquare(TCanvas &canvas, QPoint c)
{
    // Spans from 3 pixels before c to 4 pixels after it on each axis.
    canvas.Rectangle(c.x() - 3, c.y() - 3, c.x() + 4, c.y() + 4);
}

void DrawRound(TCanvas &canvas, QPoint c)
{
    canvas.Ellipse(c.x() - 3, c.y() - 3, c.x() + 4, c.y() + 4);
}

} // namespace

void DrawDiamondHandle(TCanvas &canvas, QPoint c, TColor fill)
{
    // Sets pen and brush without restoring them. PaintHandles saves and restores the canvas's own
    // pen and brush around all handles.
    canvas.setPen(TPen(clBlack, 1));
    canvas.setBrush(TBrush(fill));
    const QPoint points[4] = { QPoint(c.x() - 4, c.y()), QPoint(c.x(), c.y() - 4), QPoint(c.x() + 4, c.y()),
        QPoint(c.x(), c.y() + 4) };
    canvas.Polygon(points);
}

TRectTracker::TRectTracker(TPYWindow *window, unsigned handleOptions)
    : TCustomTracker(window)
    , HandleOptions(handleOptions)
{ }

void TRectTracker::SetGeometry(const TTrackGeometry &g)
{
    m_geometry = g;
    // Handles follow each new geometry at once, so hit tests match what is painted.
    ComputeHandles();
}

QPoint TRectTracker::PixelCentre(const TTrackGeometry &g) const
{
    return Canvas() ? QPoint(Canvas()->DeviceX(g.X), Canvas()->DeviceY(g.Y)) : QPoint();
}

void TRectTracker::ComputeHandles()
{
    // Without a canvas the previous handle pixels stay.
    if (Canvas())
        m_handles = TrackMath::ComputeHandles(m_geometry, *Canvas(), AdjustHandles, AdjustCount);
}

// The first match wins, in this order: corners 0 to 3, edges 4 to 7, rotation 8, then adjust
// handles. Only rotation and adjust handles keep a grab offset, so dragging them keeps the grabbed
// point under the mouse instead of jumping the handle centre to it.
int TRectTracker::HandleAt(QPoint p, QPoint *grabOffset) const
{
    *grabOffset = QPoint();
    if (HandleOptions & HandleOption::Corners) {
        for (int i = 0; i < 4; ++i) {
            if (TrackMath::NearHandle(p, m_handles.Rotated[size_t(i)]))
                return i;
        }
    }
    if (HandleOptions & HandleOption::Edges) {
        for (int i = 4; i < 8; ++i) {
            if (TrackMath::NearHandle(p, m_handles.Rotated[size_t(i)]))
                return i;
        }
    }
    if ((HandleOptions & HandleOption::Rotation) && TrackMath::NearHandle(p, m_handles.Rotated[8])) {
        *grabOffset = p - m_handles.Rotated[8];
        return TrackHandle::Rotation;
    }
    for (int i = 0; i < std::min(AdjustCount, kMaxAdjustHandles); ++i) {
        if (TrackMath::NearHandle(p, m_handles.Adjust[size_t(i)])) {
            *grabOffset = p - m_handles.Adjust[size_t(i)];
            return TrackHandle::FirstAdjust + i;
        }
    }
    return TrackHandle::None;
}

int TRectTracker::HitHandle(QPoint p)
{
    // Stores the offset for the drag. CursorAt uses a local offset, so hovering never disturbs a
    // drag.
    return HandleAt(p, &m_grabOffset);
}

int TRectTracker::CursorAt(QPoint p) const
{
    QPoint offset;
    const int handle = HandleAt(p, &offset);
    if (handle < 0)
        return TrackerCursorId::Default;
    if (TrackHandle::IsAdjust(handle))
        return TrackerCursorId::Adjust;
    if (handle == TrackHandle::Rotation)
        return TrackerCursorId::Rotate;
    // The resize cursor follows the figure's turn. The direction from the centre to the rotation
    // handle, in degrees, is passed on: a handle 50 pixels straight above the centre gives
    // atan2(-50, 0), which is -90.
    const QPoint toRotation = m_handles.Rotated[8] - PixelCentre(m_geometry);
    return TrackMath::ResizeCursor(handle, std::atan2(toRotation.y(), toRotation.x()) * kDegreesPerRadian);
}

void TRectTracker::InvalidateHandles()
{
    const auto grown = [](QPoint c) {
        // A 17 by 17 square centred on the handle covers it with room to spare.
        return QRect(c.x() - 8, c.y() - 8, 17, 17);
    };
    for (const QPoint &h : m_handles.Rotated)
        InvalidateRect(grown(h));
    for (int i = 0; i < std::min(AdjustCount, kMaxAdjustHandles); ++i)
        InvalidateRect(grown(m_handles.Adjust[size_t(i)]));
}

void TRectTracker::PaintHandles()
{
    TCanvas *canvas = Canvas() ? Canvas()->Canvas() : nullptr;
    if (!canvas)
        return;
    const TPen savedPen = canvas->Pen();
    const TBrush savedBrush = canvas->Brush();
    // Each handle kind is drawn whether or not its option is on; only the colours differ.
    SetHandleColors(*canvas, HandleOptions & HandleOption::Corners, clLime);
    for (int i = 0; i < 4; ++i)
        DrawSquare(*canvas, m_handles.Rotated[size_t(i)]);
    SetHandleColors(*canvas, HandleOptions & HandleOption::Edges, clLime);
    for (int i = 4; i < 8; ++i)
        DrawSquare(*canvas, m_handles.Rotated[size_t(i)]);
    SetHandleColors(*canvas, HandleOptions & HandleOption::Rotation, clRed);
    DrawRound(*canvas, m_handles.Rotated[8]);
    for (int i = 0; i < std::min(AdjustCount, kMaxAdjustHandles); ++i)
        DrawDiamondHandle(*canvas, m_handles.Adjust[size_t(i)], clYellow);
    canvas->setPen(savedPen);
    canvas->setBrush(savedBrush);
}

// --- the drag --------------------------------------------------------------

void TRectTracker::MouseDown(QPoint p, Modifiers)
{
    // An adjust drag takes no box snapshot; it only reports the handle.
    if (TrackHandle::IsAdjust(Mode)) {
        FireAdjustMoving();
        return;
    }
    Bounds = m_handles.Bounds;
    m_geometry.Mode = Mode;
    m_startGeometry = m_geometry;
    m_startMouse = m_currentMouse = p;
    // The press point is turned back by the angle about the centre, so resize deltas are measured
    // along the box's own axes.
    m_unrotatedStart = TrackMath::TurnPixel(p, PixelCentre(m_geometry), -m_geometry.Angle);
    // The first call draws the band; the next call with the same geometry removes it.
    DrawFeedback(m_geometry);
    if (Mode == TrackHandle::Rotation)
        DrawCentreLine();
}

void TRectTracker::MouseMove(QPoint p, Modifiers shift)
{
    // A negative Mode means no handle was hit, and the move is ignored.
    if (TrackHandle::IsAdjust(Mode))
        MoveAdjust(p);
    else if (Mode >= 0)
        MoveResizeOrRotate(p, shift);
}

void TRectTracker::MoveResizeOrRotate(QPoint p, Modifiers shift)
{
    if (!Canvas())
        return;
    const bool rotating = Mode == TrackHandle::Rotation;
    // Erases the previous centre line; it is drawn again at the end with the new mouse point.
    if (rotating)
        DrawCentreLine();
    const TTrackGeometry old = m_geometry;
    const QPoint centre = PixelCentre(m_startGeometry);
    m_currentMouse = p;
    m_unrotatedCurrent = TrackMath::TurnPixel(p, centre, -m_startGeometry.Angle);
    // Each step starts again from the start geometry, so errors do not add up over many moves.
    m_geometry = m_startGeometry;

    if (TrackHandle::IsResize(Mode)) {
        // The mouse displacement along the unturned axes, converted to model length.
        const double du = Canvas()->ModelLength(float(m_unrotatedCurrent.x() - m_unrotatedStart.x()));
        const double dv = Canvas()->ModelLength(float(m_unrotatedCurrent.y() - m_unrotatedStart.y()));
        m_geometry = TrackMath::Resize(m_startGeometry, Mode, du, dv, shift & Qt::ShiftModifier, Steps());
    } else if (rotating) {
        // The vector from the centre to the grabbed point, so the angle does not jump by the grab
        // offset.
        const QPointF d = p - centre - m_grabOffset;
        const double step = TrackMath::RotationStep(Length(d), ScreenWidth, shift & Qt::ControlModifier);
        SetDragCursor(TrackMath::RotationStepCursor(step));
        m_geometry.Angle = float(TrackMath::RotationAngle(d, step));
        const double w0 = m_startGeometry.Width;
        // With Shift, rotating also scales. Width grows by twice the model change in distance from
        // the centre, and height keeps its ratio. For example, width 10 and height 5, with a
        // distance growing by 10 pixels at 0.1 units per pixel, give width 12 and height 6. Widths
        // under 0.05 are not scaled, which avoids dividing by almost zero.
        if ((shift & Qt::ShiftModifier) && w0 >= 0.05) {
            const QPointF startOffset = m_startMouse - centre - m_grabOffset;
            const double width = w0 + 2.0 * Canvas()->ModelLength(float(Length(d) - Length(startOffset)));
            const double height = m_geometry.Height * width / std::max(w0, 0.05);
            m_geometry.Width = float(std::fabs(width));
            m_geometry.Height = float(std::fabs(height));
        }
    }
    m_geometry.Mode = Mode;

    // Redraws only on a real change, erasing the old band before drawing the new one.
    if (!m_geometry.SameShape(old)) {
        DrawFeedback(old);
        DrawFeedback(m_geometry);
    }
    if (rotating)
        DrawCentreLine();
}

void TRectTracker::MouseUp(QPoint, Modifiers)
{
    if (TrackHandle::IsAdjust(Mode)) {
        // Adjust drags end with OnAdjustFinished only, never with OnTrackFinished.
        const int index = Mode - TrackHandle::FirstAdjust;
        if (OnAdjustFinished)
            OnAdjustFinished(*this, index, AdjustHandles[size_t(index)]);
        return;
    }
    if (Mode == TrackHandle::Rotation) {
        // Removes the rotation feedback before the figure takes the result.
        DrawCentreLine();
        DrawFeedback(m_geometry);
    }
    m_geometry.Mode = Mode;
    if (OnTrackFinished)
        OnTrackFinished(*this, m_geometry);
}

void TRectTracker::MoveAdjust(QPoint p)
{
    SetDragCursor(TrackerCursorId::Adjust);
    // Fires before and after the handle moves, so a listener sees both its old and its new
    // position.
    FireAdjustMoving();
    if (Canvas()) {
        // The grabbed point goes to model units and is turned back about the box centre, so
        // DragAdjust works in the unturned box.
        const QPoint grabbed = p - m_grabOffset;
        const TFloatPoint mm = RotatePointAround(
            FloatPoint(Canvas()->ModelX(float(grabbed.x())), Canvas()->ModelY(float(grabbed.y()))),
            FloatPoint(m_geometry.X, m_geometry.Y), -m_geometry.Angle);
        TrackMath::DragAdjust(AdjustHandles[size_t(Mode - TrackHandle::FirstAdjust)], m_geometry, mm.X, mm.Y);
    }
    FireAdjustMoving();
}

void TRectTracker::FireAdjustMoving()
{
    // The adjust index is Mode counted from TrackHandle::FirstAdjust.
    const int index = Mode - TrackHandle::FirstAdjust;
    if (OnAdjustMoving)
        OnAdjustMoving(*this, index, AdjustHandles[size_t(index)]);
}

// The rubber band: the figure's own outline when it draws one, else the
// turned box. Not-XOR, so a second call with the same geometry removes it.
void TRectTracker::DrawFeedback(const TTrackGeometry &g)
{
    bool handled = false;
    if (OnTrackMoving)
        OnTrackMoving(*this, g, handled);
    // The band is skipped when the figure drew its own feedback or there is no feedback layer.
    if (handled || !Feedback())
        return;
    Feedback()->Draw([&g](TScaleCanvas &sc) {
        TCanvas *canvas = sc.Canvas();
        canvas->setPen(TPen(kTrackerFeedbackColor, 1));
        canvas->Pen().setMode(TPenMode::NotXor);
        canvas->setBrush(TBrush(clWhite, TBrushStyle::Clear));
        const TFloatPoint centre = FloatPoint(g.X, g.Y);
        const float w = g.Width / 2;
        const float h = g.Height / 2;
        // The corners are turned in model units and then mapped to device pixels; point 4 closes
        // the outline.
        const TFloatPoint corners[4] = { FloatPoint(g.X - w, g.Y - h), FloatPoint(g.X + w, g.Y - h),
            FloatPoint(g.X + w, g.Y + h), FloatPoint(g.X - w, g.Y + h) };
        QPoint points[5];
        for (int i = 0; i < 4; ++i) {
            const TFloatPoint turned = RotatePointAround(corners[i], centre, g.Angle);
            points[i] = QPoint(sc.DeviceX(turned.X), sc.DeviceY(turned.Y));
        }
        points[4] = points[0];
        canvas->Polyline(points);
    });
}

void TRectTracker::DrawCentreLine()
{
    if (!Feedback())
        return;
    const QPoint from = PixelCentre(m_startGeometry);
    // The line runs from the start centre to the grabbed point; drawing it again with the same
    // ends erases it.
    const QPoint to = m_currentMouse - m_grabOffset;
    Feedback()->Draw([from, to](TScaleCanvas &sc) {
        TCanvas *canvas = sc.Canvas();
        canvas->setPen(TPen(kCentreLineColor, 1));
        canvas->Pen().setMode(TPenMode::NotXor);
        canvas->MoveTo(from.x(), from.y());
        canvas->LineTo(to.x(), to.y());
    });
}
