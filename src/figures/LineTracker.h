#pragma once

#include "figures/CustomTracker.h"

// A line's two end points in millimetres, and the end being dragged.
struct TLinePoints
{
    float X1 = 0;
    float Y1 = 0;
    float X2 = 0;
    float Y2 = 0;
    int Mode = -1;
};

// Two diamond handles at a line's end points; dragging one moves that end,
// snapped to the grid.
class TLineTracker : public TCustomTracker
{
public:
    using ChangedEvent = std::function<void(TLineTracker &sender, const TLinePoints &points)>;
    using MovingEvent = std::function<void(TLineTracker &sender, const TLinePoints &points, bool &handled)>;

    explicit TLineTracker(TPYWindow *window);

    void SetPoints(const TLinePoints &points);
    const TLinePoints &Points() const { return m_points; }
    QPoint PixelEnd(int index) const { return index == 0 ? m_end1 : m_end2; }

    void MouseDown(QPoint p, Modifiers shift) override;
    void MouseMove(QPoint p, Modifiers shift) override;
    void MouseUp(QPoint p, Modifiers shift) override;
    void ComputeHandles() override;
    int CursorAt(QPoint p) const override;
    void InvalidateHandles() override;
    void PaintHandles() override;
    int HitHandle(QPoint p) override;

    ChangedEvent OnLineChanged;
    MovingEvent OnLineMoving;

private:
    void DrawFeedback(const TLinePoints &points);

    TLinePoints m_points;
    TLinePoints m_startPoints;
    QPoint m_end1;
    QPoint m_end2;
    QPoint m_startMouse;
};
