#pragma once

#include "figures/CustomTracker.h"
#include "figures/TrackGeometry.h"

// The handles of a box figure: four corners and four edge midpoints to
// resize, a round handle to turn, and up to eight diamond handles that adjust
// a shape's parameters. All of them turn with the figure.
class TRectTracker : public TCustomTracker
{
public:
    using MovingEvent = std::function<void(TRectTracker &sender, const TTrackGeometry &g, bool &handled)>;
    using FinishedEvent = std::function<void(TRectTracker &sender, const TTrackGeometry &g)>;
    using AdjustEvent = std::function<void(TRectTracker &sender, int index, const TAdjustHandle &handle)>;

    explicit TRectTracker(TPYWindow *window, unsigned handleOptions = HandleOption::All);

    // The figure's geometry (UpdateTracker); recomputes the handles.
    void SetGeometry(const TTrackGeometry &g);
    const TTrackGeometry &Geometry() const { return m_geometry; }
    const TTrackGeometry &StartGeometry() const { return m_startGeometry; }
    const THandlePixels &Handles() const { return m_handles; }

    void MouseDown(QPoint p, Modifiers shift) override;
    void MouseMove(QPoint p, Modifiers shift) override;
    void MouseUp(QPoint p, Modifiers shift) override;
    void ComputeHandles() override;
    int CursorAt(QPoint p) const override;
    void InvalidateHandles() override;
    void PaintHandles() override;
    int HitHandle(QPoint p) override;

    unsigned HandleOptions = HandleOption::All;
    int AdjustCount = 0;
    TAdjustHandles AdjustHandles {};

    // A drag step: the figure may draw its own feedback and set handled.
    MovingEvent OnTrackMoving;
    FinishedEvent OnTrackFinished;
    AdjustEvent OnAdjustMoving;
    AdjustEvent OnAdjustFinished;

private:
    QPoint PixelCentre(const TTrackGeometry &g) const;
    int HandleAt(QPoint p, QPoint *grabOffset) const;
    void DrawFeedback(const TTrackGeometry &g);
    void DrawCentreLine();
    void MoveResizeOrRotate(QPoint p, Modifiers shift);
    void MoveAdjust(QPoint p);
    void FireAdjustMoving();

    QPoint m_startMouse;
    QPoint m_currentMouse;
    QPoint m_unrotatedStart;
    QPoint m_unrotatedCurrent;
    QPoint m_grabOffset;
    THandlePixels m_handles;
    TTrackGeometry m_geometry;
    TTrackGeometry m_startGeometry;
};
