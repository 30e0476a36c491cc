/*
 * Runs one tracker drag for as long as the object lives. The constructor grabs the viewport into a
 * FeedbackLayer image and shows it through an overlay child that ignores the mouse and repaints
 * whenever the layer's Changed callback fires. It then hands the layer to the tracker, saves the
 * cursor, installs itself as an event filter on the viewport and the window, and grabs the mouse.
 * eventFilter routes mouse moves, the left release and modifier keys to the tracker and swallows
 * other input. Finish, called explicitly or from the destructor, undoes these steps once.
 */
#include "figures/TrackerDrag.h"

#include "core/view/PYWindow.h"
#include "figures/CustomTracker.h"
#include "figures/FeedbackLayer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

// Shows the feedback picture over the whole viewport; mouse events pass
// through to the viewport below.
class FeedbackOverlay : public QWidget
{
public:
    // WA_OpaquePaintEvent and WA_NoSystemBackground leave the background unpainted, because
    // paintEvent covers every exposed rectangle with the image.
    FeedbackOverlay(QWidget *viewport, const FeedbackLayer &layer)
        : QWidget(viewport)
        , m_layer(layer)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(viewport->rect());
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        // The same rectangle is used as source and target, so image pixels map one to one onto
        // overlay pixels.
        painter.drawImage(event->rect(), m_layer.Image(), event->rect());
    }

private:
    // The layer must outlive the overlay. Finish resets the overlay before the layer.
    const FeedbackLayer &m_layer;
};

TrackerDrag::TrackerDrag(TCustomTracker &tracker, TPYWindow &window)
    : m_tracker(tracker)
    , m_viewport(window.viewport())
    , m_window(&window)
{
    // The picture is the view as it is now; the handles stay visible on it.
    m_layer = std::make_unique<FeedbackLayer>(m_viewport->grab().toImage(), window.Scaler());
    m_overlay = std::make_unique<FeedbackOverlay>(m_viewport, *m_layer);
    m_layer->Changed = [overlay = m_overlay.get()] {
        overlay->update();
    };
    m_overlay->show();
    // raise puts the overlay above the viewport's other children so the whole picture is visible.
    m_overlay->raise();
    // From here on, the tracker draws its feedback into the layer, and Changed repaints the
    // overlay.
    m_tracker.SetFeedback(m_layer.get());

    // WA_SetCursor tells whether the viewport had its own cursor. Finish either restores that
    // cursor or unsets it, so an inherited cursor stays inherited.
    m_hadCursor = m_viewport->testAttribute(Qt::WA_SetCursor);
    m_savedCursor = m_viewport->cursor();
    m_viewport->installEventFilter(this);
    // The window filter also sees the window's own events, such as WindowDeactivate and Hide,
    // which cancel the drag.
    window.installEventFilter(this);
    // With the grab, mouse events go to the viewport even outside it, so a release anywhere
    // reaches the tracker.
    m_viewport->grabMouse();
}

TrackerDrag::~TrackerDrag()
{
    Finish();
}

void TrackerDrag::SetCursor(const QCursor &cursor)
{
    if (m_viewport)
        m_viewport->setCursor(cursor);
}

void TrackerDrag::Finish()
{
    // m_finished makes Finish run once even when the destructor calls it after an explicit call.
    if (m_finished)
        return;
    m_finished = true;
    // The tracker is detached first so it stops drawing into a layer that is about to be
    // destroyed.
    m_tracker.SetFeedback(nullptr);
    if (m_window)
        m_window->removeEventFilter(this);
    // The QPointer members become null if a widget was deleted during the drag, so each one is
    // checked before use.
    if (m_viewport) {
        m_viewport->removeEventFilter(this);
        // The mouse is released only if the viewport still holds the grab.
        if (QWidget::mouseGrabber() == m_viewport)
            m_viewport->releaseMouse();
        if (m_hadCursor)
            m_viewport->setCursor(m_savedCursor);
        else
            m_viewport->unsetCursor();
    }
    m_overlay.reset();
    m_layer.reset();
}

bool TrackerDrag::eventFilter(QObject *watched, QEvent *event)
{
    if (m_finished)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Events come from both the window and the viewport, so positions are mapped into viewport
        // coordinates.
        const QPoint p = m_viewport->mapFrom(static_cast<QWidget *>(watched), mouse->position().toPoint());
        m_tracker.DragMove(p, mouse->modifiers());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Releases of other buttons are swallowed without ending the drag.
        if (mouse->button() != Qt::LeftButton)
            return true;
        const QPoint p = m_viewport->mapFrom(static_cast<QWidget *>(watched), mouse->position().toPoint());
        m_tracker.DragRelease(p, mouse->modifiers());
        return true;
    }
    // Presses, double clicks and context menus are swallowed so nothing else acts during the drag.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The modifiers of a key event are those before the key changed them.
        Qt::KeyboardModifiers shift = key->modifiers();
        // Example: pressing Shift delivers modifiers without Shift, so the flag is set here.
        // Releasing Shift delivers modifiers that still include Shift, so the flag is cleared.
        const Qt::KeyboardModifier changed = key->key() == Qt::Key_Shift ? Qt::ShiftModifier
            : key->key() == Qt::Key_Control                              ? Qt::ControlModifier
            : key->key() == Qt::Key_Alt                                  ? Qt::AltModifier
                                                                         : Qt::NoModifier;
        if (changed != Qt::NoModifier)
            shift.setFlag(changed, event->type() == QEvent::KeyPress);
        m_tracker.DragModifiersChanged(shift);
        return true;
    }
    // Losing the grab, or the viewport or window being deactivated or hidden, calls DragCancel.
    // These events are not consumed, so their normal handling goes on.
    case QEvent::UngrabMouse:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        if (watched == m_viewport || watched == m_window)
            m_tracker.DragCancel();
        return false;
    default:
        return false;
    }
}
