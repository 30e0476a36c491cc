/*
 * Tracks a line's two end points, given in millimetres, as pixel handles on the tracker's scaling
 * canvas. SetPoints stores the points and converts them to handle positions, which hit tests,
 * cursors, repainting and handle painting use. A drag runs MouseDown, then MouseMove, then
 * MouseUp. MouseDown saves the start points and mouse position. Each move rebuilds the points from
 * that start and moves the end chosen by the base tracker's Mode (0 first, 1 second), snapped to
 * the grid. Feedback is drawn with a NotXor pen, so drawing the same points twice erases them, and
 * MouseUp hands the final points to OnLineChanged.
 */
#include "figures/LineTracker.h"

#include "core/canvas/ScaleCanvas.h"
#include "core/view/GridSteps.h"
#include "figures/FeedbackLayer.h"
#include "figures/HandleDrawing.h"
#include "figures/TrackGeometry.h"

TLineTracker::TLineTracker(TPYWindow *window)
    : TCustomTracker(window)
{ }

void TLineTracker::SetPoints(const TLinePoints &points)
{
    m_points = points;
    ComputeHandles();
}

void TLineTracker::ComputeHandles()
{
    // Without a scaling canvas the handles keep their previous pixel positions.
    if (!Canvas())
        return;
    m_end1 = QPoint(Canvas()->DeviceX(m_points.X1), Canvas()->DeviceY(m_points.Y1));
    m_end2 = QPoint(Canvas()->DeviceX(m_points.X2), Canvas()->DeviceY(m_points.Y2));
}

int TLineTracker::HitHandle(QPoint p)
{
    // When both ends fall within reach of the point, as on a very short line, the first end wins.
    if (TrackMath::NearHandle(p, m_end1))
        return 0;
    if (TrackMath::NearHandle(p, m_end2))
        return 1;
    return -1;
}

int TLineTracker::CursorAt(QPoint p) const
{
    const bool near = TrackMath::NearHandle(p, m_end1) || TrackMath::NearHandle(p, m_end2);
    return near ? TrackerCursorId::Adjust : TrackerCursorId::Default;
}

void TLineTracker::InvalidateHandles()
{
    // A 17 by 17 pixel square around each handle: 8 pixels on each side plus the centre pixel.
    for (const QPoint c : { m_end1, m_end2 })
        InvalidateRect(QRect(c.x() - 8, c.y() - 8, 17, 17));
}

void TLineTracker::PaintHandles()
{
    TCanvas *canvas = Canvas() ? Canvas()->Canvas() : nullptr;
    if (!canvas)
        return;
    // DrawDiamondHandle leaves the pen and brush changed, so both are saved here and put back
    // after the handles.
    const TPen savedPen = canvas->Pen();
    const TBrush savedBrush = canvas->Brush();
    DrawDiamondHandle(*canvas, m_end1, clLime);
    DrawDiamondHandle(*canvas, m_end2, clLime);
    canvas->setPen(savedPen);
    canvas->setBrush(savedBrush);
}

void TLineTracker::MouseDown(QPoint p, Modifiers)
{
    // The handles' box is normalized, so a line drawn from right to left still gets a positive
    // width.
    Bounds = QRect(m_end1, m_end2).normalized();
    // The points carry the dragged end, so OnLineMoving can tell which end moves.
    m_points.Mode = Mode;
    m_startPoints = m_points;
    m_startMouse = p;
    SetDragCursor(TrackerCursorId::Adjust);
    // This first draw shows the outline; the next DrawFeedback with the same points erases it.
    DrawFeedback(m_points);
}

void TLineTracker::MouseMove(QPoint p, Modifiers)
{
    // Only modes 0 and 1 move an end; any other mode, such as the -1 that SetPoints is given,
    // ignores the drag.
    if (!Canvas() || (Mode != 0 && Mode != 1))
        return;
    // Erases the outline drawn last, before the points change.
    DrawFeedback(m_points);
    // Each move starts again from the mouse-down points, so snapping does not add up over moves.
    // For example, if 20 pixels are 5 mm at this zoom, X1 = 10 becomes SnapX(15).
    m_points = m_startPoints;
    const float dx = Canvas()->ModelLength(float(p.x() - m_startMouse.x()));
    const float dy = Canvas()->ModelLength(float(p.y() - m_startMouse.y()));
    if (Mode == 0) {
        m_points.X1 = float(Steps().SnapX(m_startPoints.X1 + dx));
        m_points.Y1 = float(Steps().SnapY(m_startPoints.Y1 + dy));
    } else {
        m_points.X2 = float(Steps().SnapX(m_startPoints.X2 + dx));
        m_points.Y2 = float(Steps().SnapY(m_startPoints.Y2 + dy));
    }
    m_points.Mode = Mode;
    DrawFeedback(m_points);
}

void TLineTracker::MouseUp(QPoint, Modifiers)
{
    // Redrawing the last points erases the final outline before the change is reported.
    DrawFeedback(m_points);
    if (OnLineChanged)
        OnLineChanged(*this, m_points);
}

void TLineTracker::DrawFeedback(const TLinePoints &points)
{
    bool handled = false;
    if (OnLineMoving)
        OnLineMoving(*this, points, handled);
    // A handler that sets |handled| has drawn the feedback itself, and the tracker draws nothing.
    if (handled || !Feedback())
        return;
    Feedback()->Draw([&points](TScaleCanvas &sc) {
        TCanvas *canvas = sc.Canvas();
        canvas->setPen(TPen(kTrackerFeedbackColor, 1));
        canvas->Pen().setMode(TPenMode::NotXor);
        canvas->MoveTo(sc.DeviceX(points.X1), sc.DeviceY(points.Y1));
        canvas->LineTo(sc.DeviceX(points.X2), sc.DeviceY(points.Y2));
    });
}
