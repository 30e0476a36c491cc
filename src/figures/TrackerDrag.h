#pragma once

#include <QCursor>
#include <QObject>
#include <QPointer>

#include <memory>

class FeedbackLayer;
class FeedbackOverlay;
class QWidget;
class TCustomTracker;
class TPYWindow;

// Drives a tracker's drag from the view's events: mouse moves and the left
// button's release go to the tracker, Shift and Ctrl presses and releases
// update the feedback at once, context menus are swallowed, and losing the
// mouse grab ends the drag at the last point. While it lives the view shows a
// picture of itself (taken at the start) with the rubber band drawn on it.
class TrackerDrag : public QObject
{
    Q_OBJECT

public:
    TrackerDrag(TCustomTracker &tracker, TPYWindow &window);
    ~TrackerDrag() override;

    void SetCursor(const QCursor &cursor);
    // Releases the grab, removes the overlay and restores the cursor.
    void Finish();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TCustomTracker &m_tracker;
    QPointer<QWidget> m_viewport;
    QPointer<TPYWindow> m_window;
    std::unique_ptr<FeedbackLayer> m_layer;
    std::unique_ptr<FeedbackOverlay> m_overlay;
    QCursor m_savedCursor;
    bool m_hadCursor = false;
    bool m_finished = false;
};
