#pragma once

#include <QPoint>
#include <QRect>

#include <functional>
#include <memory>

class FeedbackLayer;
class GridSteps;
class TPYWindow;
class TScaleCanvas;
class TrackerDrag;

// The handles a selected figure shows in the design view, and the drag that
// turns a press on one of them into new geometry. Trackers work in device
// pixels of the view's scale canvas and report millimetres through events the
// owning figure wires to itself.
//
// A drag is a state driven by the view's events (see TrackerDrag): it starts
// in TryStartDrag and ends on the button release or when the mouse grab is
// lost. The Drag* calls are that state's steps; tests drive them directly.
class TCustomTracker
{
public:
    using Modifiers = Qt::KeyboardModifiers;
    using Event = std::function<void(TCustomTracker &sender)>;

    // The view may be null for a figure used only as a data holder.
    explicit TCustomTracker(TPYWindow *window);
    virtual ~TCustomTracker();
    TCustomTracker(const TCustomTracker &) = delete;
    TCustomTracker &operator=(const TCustomTracker &) = delete;

    TPYWindow *Window() const { return m_window; }
    // The steps the window snaps to; the defaults without one.
    const GridSteps &Steps() const;
    // The view's scale canvas, or null without a view.
    TScaleCanvas *Canvas() const { return m_canvas; }

    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);

    virtual void MouseDown(QPoint p, Modifiers shift) { }
    virtual void MouseMove(QPoint p, Modifiers shift) { }
    virtual void MouseUp(QPoint p, Modifiers shift) { }
    virtual void ShowHandles();
    virtual void HideHandles();
    virtual void ComputeHandles() { }
    // Mode := the handle under p; when there is one the drag starts (with a
    // view, it goes on through the view's events). False when no handle was hit.
    virtual bool TryStartDrag(QPoint p, Modifiers shift);
    // Cursor id for the mouse at p (TrackerCursorId), 0 off the handles.
    virtual int CursorAt(QPoint p) const { return 0; }
    virtual void InvalidateHandles() { }
    // Draws the handles on the view's canvas (during the view's paint).
    virtual void PaintHandles() { }
    // The handle under p, or -1.
    virtual int HitHandle(QPoint p) { return -1; }

    // --- the drag state --------------------------------------------------
    bool Dragging() const { return m_dragging; }
    void DragStart(QPoint p, Modifiers shift);
    void DragMove(QPoint p, Modifiers shift);
    // A key changed the modifiers: the feedback follows at once.
    void DragModifiersChanged(Modifiers shift);
    void DragRelease(QPoint p, Modifiers shift);
    // The grab was lost: ends the drag at the last mouse point.
    void DragCancel();

    // Where the rubber band is drawn during a drag; null draws none.
    FeedbackLayer *Feedback() const { return m_feedback; }
    void SetFeedback(FeedbackLayer *layer) { m_feedback = layer; }

    Event OnBeginDrag;
    Event OnEndDrag;
    // Area of the handles when the drag started (pixels).
    QRect Bounds;
    // The handle being dragged, -1 outside a drag.
    int Mode = -1;
    // Width of the screen in pixels; the rotation steps depend on it.
    int ScreenWidth = 1024;

protected:
    // Shows the cursor on the view during the drag.
    void SetDragCursor(int id);
    // Invalidates r on the view without erasing.
    void InvalidateRect(const QRect &r) const;

private:
    void FinishDrag();

    TPYWindow *m_window = nullptr;
    TScaleCanvas *m_canvas = nullptr;
    FeedbackLayer *m_feedback = nullptr;
    std::unique_ptr<TrackerDrag> m_drag;
    QPoint m_lastPoint;
    Modifiers m_lastShift;
    bool m_visible = false;
    bool m_dragging = false;
};
