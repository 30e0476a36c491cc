/*
 * Implements the visibility and the drag state shared by all trackers. TryStartDrag asks HitHandle
 * for a handle, creates a TrackerDrag when there is a view, and calls DragStart. DragMove and
 * DragModifiersChanged pass on to MouseMove. DragRelease and DragCancel pass on to MouseUp and
 * then to FinishDrag, which redraws the handles, resets Mode and fires OnEndDrag. Subclasses
 * supply the hit test, the handle geometry and the reactions to the mouse through the virtuals.
 */
#include "figures/CustomTracker.h"

#include "core/view/PYWindow.h"
#include "figures/TrackerCursor.h"
#include "figures/TrackerDrag.h"

#include <QGuiApplication>
#include <QScreen>

const GridSteps &TCustomTracker::Steps() const
{
    return m_window ? m_window->Steps() : GridSteps::Defaults();
}

TCustomTracker::TCustomTracker(TPYWindow *window)
    : m_window(window)
    , m_canvas(window ? &window->Scaler() : nullptr)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        ScreenWidth = screen->geometry().width();
}

TCustomTracker::~TCustomTracker() = default;

void TCustomTracker::SetVisible(bool visible)
{
    // Repeated calls with the same value return here, so handles are not computed or invalidated
    // twice.
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (visible)
        ShowHandles();
    else
        HideHandles();
}

void TCustomTracker::ShowHandles()
{
    ComputeHandles();
    InvalidateHandles();
}

void TCustomTracker::HideHandles()
{
    InvalidateHandles();
}

bool TCustomTracker::TryStartDrag(QPoint p, Modifiers shift)
{
    if (m_dragging)
        return false;
    // A miss leaves Mode at the negative value HitHandle gave, the same -1 a finished drag leaves.
    Mode = HitHandle(p);
    if (Mode < 0)
        return false;
    // Assigning here frees the previous, already finished drag object. Without a view no drag
    // object exists, and only direct calls drive the steps.
    if (m_window)
        m_drag = std::make_unique<TrackerDrag>(*this, *m_window);
    DragStart(p, shift);
    return true;
}

void TCustomTracker::DragStart(QPoint p, Modifiers shift)
{
    m_dragging = true;
    m_lastPoint = p;
    m_lastShift = shift;
    // OnBeginDrag runs before MouseDown, so listeners see the figure before its geometry first
    // changes.
    if (OnBeginDrag)
        OnBeginDrag(*this);
    MouseDown(p, shift);
}

void TCustomTracker::DragMove(QPoint p, Modifiers shift)
{
    if (!m_dragging)
        return;
    m_lastPoint = p;
    m_lastShift = shift;
    MouseMove(p, shift);
}

void TCustomTracker::DragModifiersChanged(Modifiers shift)
{
    if (!m_dragging || shift == m_lastShift)
        return;
    m_lastShift = shift;
    // Replays the last mouse point, so the feedback follows a key press even when the mouse does
    // not move.
    MouseMove(m_lastPoint, shift);
}

void TCustomTracker::DragRelease(QPoint p, Modifiers shift)
{
    if (!m_dragging)
        return;
    m_lastPoint = p;
    MouseUp(p, shift);
    FinishDrag();
}

void TCustomTracker::DragCancel()
{
    if (!m_dragging)
        return;
    // A lost grab ends the drag like a release at the last point and modifiers seen.
    MouseUp(m_lastPoint, m_lastShift);
    FinishDrag();
}

void TCustomTracker::FinishDrag()
{
    m_dragging = false;
    // The drag object may be what called us: it is only finished here and
    // freed with the next drag or with the tracker.
    if (m_drag)
        m_drag->Finish();
    m_feedback = nullptr;
    // The handles may have moved away from where the drag started.
    InvalidateRect(Bounds.adjusted(-10, -10, 10, 10));
    HideHandles();
    // Hiding and then showing invalidates the old place, recomputes the handles and invalidates
    // their new place.
    ShowHandles();
    Mode = -1;
    if (OnEndDrag)
        OnEndDrag(*this);
}

void TCustomTracker::SetDragCursor(int id)
{
    if (m_drag)
        m_drag->SetCursor(TrackerCursor(id));
}

void TCustomTracker::InvalidateRect(const QRect &r) const
{
    // Normalised, so a rectangle with swapped edges still invalidates its area.
    if (m_window)
        m_window->viewport()->update(r.normalized());
}
