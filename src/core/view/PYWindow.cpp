/*
 * A scroll area that shows a design through a TScaleCanvas scaler whose scroll offsets mirror the
 * two scroll bars. Every bar move ends in scrollContentsBy, which copies the bar values into the
 * scaler and emits OnScroll. Painting is handed to OnPaint listeners with the scaler set to the
 * target canvas. That target is either an off-screen image, copied to the screen afterwards, or
 * the screen itself. Zoom and fit operations clamp the zoom, rebuild the bar ranges and scroll the
 * chosen point to the centre. The fit mode is reapplied whenever the client size changes.
 */
#include "core/view/PYWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShowEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// The hourglass for the length of a zoom step, however the step ends.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    // The override cursor is restored on every exit, exceptions included.
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

// Switches the view's redraw off for a step and back on however the step
// ends; the whole view is invalidated afterwards. What is put back is the
// view's own switch, not updatesEnabled(): that also reads false while a
// parent has updates off (the MDI area does during a maximise hand-over), and
// restoring that reading would switch the view off for good.
class TPYWindow::RedrawOff
{
public:
    explicit RedrawOff(QWidget *viewport)
        : m_viewport(viewport)
        , m_wasOffItself(viewport->testAttribute(Qt::WA_ForceUpdatesDisabled))
    {
        m_viewport->setUpdatesEnabled(false);
    }
    ~RedrawOff()
    {
        // If the view had already switched itself off before this step, it stays off; the update
        // below is still queued.
        if (!m_wasOffItself)
            m_viewport->setUpdatesEnabled(true);
        m_viewport->update();
    }
    RedrawOff(const RedrawOff &) = delete;
    RedrawOff &operator=(const RedrawOff &) = delete;

private:
    QWidget *m_viewport;
    bool m_wasOffItself;
};

TPYWindow::TPYWindow(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // With both bars always shown, the viewport size does not change when the ranges change, and
    // the ranges themselves depend on that size.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The paint covers every pixel: no background erase, no system fill.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, move events arrive only while a button is held, which is all the
    // auto-scroll logic needs.
    viewport()->setMouseTracking(false);

    m_scaler = std::make_unique<TScaleCanvas>(nullptr);
    // The scaler starts without a canvas; EnsureBuffer then attaches it to the off-screen image's
    // canvas.
    m_scaler->Reset(TCustomScaler::ScreenDevice);
    EnsureBuffer();

    m_autoScrollTimer.setInterval(kAutoScrollInterval);
    connect(&m_autoScrollTimer, &QTimer::timeout, this, &TPYWindow::AutoScrollStep);
    m_lastProgressCopy.start();
    UpdateScrollRanges(false);
}

TPYWindow::~TPYWindow()
{
    m_autoScrollTimer.stop();
    // The scaler is detached before the canvas it points to is destroyed.
    m_scaler->SetCanvas(nullptr);
    m_bufferCanvas.reset();
}

int TPYWindow::ClientWidth() const
{
    return viewport()->width();
}

int TPYWindow::ClientHeight() const
{
    return viewport()->height();
}

// The off-screen image follows the client area, growing only, so a resize to
// a smaller window keeps it.
void TPYWindow::EnsureBuffer()
{
    const QSize wanted = viewport()->size().expandedTo(QSize(1, 1));
    // Grows only: a buffer of 800x600 with a viewport of 1000x500 becomes 1000x600.
    if (!m_buffer.isNull() && m_buffer.width() >= wanted.width() && m_buffer.height() >= wanted.height())
        return;
    const QSize size = wanted.expandedTo(m_buffer.size());
    // The scaler must let go of the old canvas before that canvas and its image are replaced.
    m_scaler->SetCanvas(nullptr);
    m_bufferCanvas.reset();
    m_buffer = QImage(size, QImage::Format_RGB32);
    m_buffer.fill(Qt::white);
    m_bufferCanvas = std::make_unique<TCanvas>(&m_buffer);
    m_scaler->SetCanvas(m_bufferCanvas.get());
}

void TPYWindow::SetTemplateWidth(float mm)
{
    m_templateWidth = mm;
    UpdateScrollRanges(true);
}

void TPYWindow::SetTemplateHeight(float mm)
{
    m_templateHeight = mm;
    UpdateScrollRanges(true);
}

void TPYWindow::SetWorldWidth(float mm)
{
    m_worldWidth = mm;
    UpdateScrollRanges(true);
}

void TPYWindow::SetWorldHeight(float mm)
{
    m_worldHeight = mm;
    UpdateScrollRanges(true);
}

void TPYWindow::SetAutoScroll(bool on)
{
    m_autoScroll = on;
    if (!on)
        m_autoScrollTimer.stop();
}

// The client width serves both bars.
int TPYWindow::PageStep(const QScrollBar *bar) const
{
    const int range = bar->maximum() - bar->minimum();
    // For example, a range of 600 with a client width of 800 gives max(min(100, 160), 60) = 100.
    return std::max(std::min(range / 6, ClientWidth() / 5), 60);
}

void TPYWindow::SetBarRange(QScrollBar *bar, int worldPixels, int clientPixels)
{
    const int range = std::max(0, worldPixels - clientPixels);
    bar->setRange(0, range);
    // Each range change puts the bar back in the middle. Callers that must keep a position save it
    // first and scroll back afterwards.
    bar->setValue(range / 2);
    bar->setSingleStep(kLineStep);
    bar->setEnabled(range > 0);
}

void TPYWindow::UpdateScrollRanges(bool redraw)
{
    // The world is made at least 100 pixels wider and taller than the client, so each bar always
    // has range to move: a 500 px world in an 800 px client becomes 900.
    const int wpx = std::max(m_scaler->DeviceLength(m_worldWidth), ClientWidth() + 100);
    const int hpx = std::max(m_scaler->DeviceLength(m_worldHeight), ClientHeight() + 100);
    // While the flag is set, scrollContentsBy ignores the bar moves made by setRange and setValue;
    // the scaler is synced once, below.
    m_settingRanges = true;
    SetBarRange(horizontalScrollBar(), wpx, ClientWidth());
    SetBarRange(verticalScrollBar(), hpx, ClientHeight());
    horizontalScrollBar()->setPageStep(PageStep(horizontalScrollBar()));
    verticalScrollBar()->setPageStep(PageStep(verticalScrollBar()));
    m_settingRanges = false;
    // The origin is half the difference between the template and world extents in pixels: a 400 px
    // template in a 900 px world gives -250.
    m_scaler->SetOriginX((m_scaler->DeviceLength(m_templateWidth) - wpx) / 2);
    m_scaler->SetOriginY((m_scaler->DeviceLength(m_templateHeight) - hpx) / 2);
    SyncScalerWithBars();
    if (redraw)
        viewport()->update();
}

void TPYWindow::SyncScalerWithBars()
{
    m_scaler->SetScrollX(horizontalScrollBar()->value());
    m_scaler->SetScrollY(verticalScrollBar()->value());
}

void TPYWindow::ScrollTo(Qt::Orientation orientation, int position)
{
    QScrollBar *bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    // When the value does not change, setValue triggers no scroll, so the sync and the signal are
    // done here instead.
    position = std::clamp(position, bar->minimum(), bar->maximum());
    if (bar->value() != position) {
        bar->setValue(position); // scrolls through scrollContentsBy
        return;
    }
    SyncScalerWithBars();
    Q_EMIT OnScroll();
}

// Every change of a bar ends here, whether by the user, by ScrollTo or by
// auto-scroll: dx and dy are old minus new position.
void TPYWindow::scrollContentsBy(int dx, int dy)
{
    if (m_settingRanges)
        return;
    SyncScalerWithBars();
    // Moves the pixels already drawn and invalidates only the strip that was exposed.
    viewport()->scroll(dx, dy);
    Q_EMIT OnScroll();
}

void TPYWindow::ZoomAt(float x, float y, float zoom)
{
    // NaN would pass through std::clamp unchanged, so it is rejected first.
    if (std::isnan(zoom))
        return;
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    {
        // Both guards end with this block, so the cursor is restored and redraw is back on before
        // the fit mode resets and OnScroll fires.
        const WaitCursor waitCursor;
        const RedrawOff redrawOff(viewport());
        m_scaler->SetZoom(zoom);
        UpdateScrollRanges(true);
        // Puts x at the client centre: x at 1000 px with origin -250 in an 800 px client gives a
        // bar value of 850.
        ScrollTo(Qt::Horizontal, m_scaler->DeviceLength(x) - m_scaler->OriginX() - ClientWidth() / 2);
        ScrollTo(Qt::Vertical, m_scaler->DeviceLength(y) - m_scaler->OriginY() - ClientHeight() / 2);
    }
    m_fitMode = FitNone;
    Q_EMIT OnScroll();
}

void TPYWindow::ZoomAbout(QPoint pixel, float zoom)
{
    if (std::isnan(zoom))
        return;
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    const float x = m_scaler->ModelX(float(pixel.x()));
    const float y = m_scaler->ModelY(float(pixel.y()));
    // The centre that puts (x, y) back under the pixel at the new zoom.
    const double perMMX = m_scaler->PixelsPerMMX() * zoom;
    const double perMMY = m_scaler->PixelsPerMMY() * zoom;
    // For example, a pointer at x 600 in an 800 px client at 4 px/mm gives a centre 50 mm left of
    // the point under the pointer.
    const double centreX = x - (pixel.x() - ClientWidth() / 2) / perMMX;
    const double centreY = y - (pixel.y() - ClientHeight() / 2) / perMMY;
    ZoomAt(float(centreX), float(centreY), zoom);
}

void TPYWindow::SetZoom(float zoom)
{
    // The model point now at the client centre stays centred at the new zoom.
    ZoomAt(m_scaler->ModelX(float(ClientWidth() / 2)), m_scaler->ModelY(float(ClientHeight() / 2)), zoom);
    m_fitMode = FitNone;
}

float TPYWindow::FitZoomX() const
{
    // For example, if ClientWidth() minus kFitMargin is 760 px and the template is 200 mm at 4
    // px/mm, the zoom is 0.95.
    return float((ClientWidth() - kFitMargin) / (double(m_templateWidth) * m_scaler->PixelsPerMMX()));
}

float TPYWindow::FitZoomY() const
{
    return float((ClientHeight() - kFitMargin) / (double(m_templateHeight) * m_scaler->PixelsPerMMY()));
}

void TPYWindow::FitPage()
{
    // The smaller factor makes both dimensions fit.
    ZoomAt(m_templateWidth / 2, m_templateHeight / 2, std::min(FitZoomY(), FitZoomX()));
    m_fitMode = FitToPage;
}

void TPYWindow::FitWidth()
{
    ZoomAt(m_templateWidth / 2, m_templateHeight / 2, FitZoomX());
    m_fitMode = FitToWidth;
}

void TPYWindow::FitHeight()
{
    ZoomAt(m_templateWidth / 2, m_templateHeight / 2, FitZoomY());
    m_fitMode = FitToHeight;
}

void TPYWindow::ZoomToRect(float x1, float y1, float x2, float y2)
{
    // A rectangle with no width or no height gets a zoom of 5 instead of a division by zero.
    const double fx
        = x2 == x1 ? 5.0 : (ClientWidth() - kFitMargin) / ((double(x2) - x1) * m_scaler->PixelsPerMMX());
    const double fy
        = y2 == y1 ? 5.0 : (ClientHeight() - kFitMargin) / ((double(y2) - y1) * m_scaler->PixelsPerMMY());
    ZoomAt((x1 + x2) / 2, (y1 + y2) / 2, float(std::min(fy, fx)));
    m_fitMode = FitNone;
}

void TPYWindow::ZoomToDeviceRect(const QRect &pixels)
{
    ZoomToRect(m_scaler->ModelX(float(pixels.left())), m_scaler->ModelY(float(pixels.top())),
        m_scaler->ModelX(float(pixels.right())), m_scaler->ModelY(float(pixels.bottom())));
}

void TPYWindow::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    EnsureBuffer();
    // Saved because UpdateScrollRanges recentres the bars.
    const int scrollX = m_scaler->ScrollX();
    const int scrollY = m_scaler->ScrollY();
    UpdateScrollRanges(false);
    // Until the view is first shown its client size is provisional: the sheet
    // stays centred instead of keeping a scroll position nobody has seen.
    if (m_placed)
        KeepPlacement(scrollX, scrollY);
    viewport()->update();
}

void TPYWindow::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    // Placement happens only on the first show; later shows keep what the user has.
    if (m_placed)
        return;
    m_placed = true;
    UpdateScrollRanges(false);
    KeepPlacement(m_scaler->ScrollX(), m_scaler->ScrollY());
}

// After a change of client size: the fit mode again, or the old scroll position.
void TPYWindow::KeepPlacement(int scrollX, int scrollY)
{
    switch (m_fitMode) {
    case FitNone: {
        // Without a fit mode, the old bar positions are restored, with redraw off so the recentred
        // state is never painted.
        const RedrawOff redrawOff(viewport());
        ScrollTo(Qt::Horizontal, scrollX);
        ScrollTo(Qt::Vertical, scrollY);
        break;
    }
    case FitToPage:
        FitPage();
        break;
    case FitToWidth:
        FitWidth();
        break;
    case FitToHeight:
        FitHeight();
        break;
    }
}

void TPYWindow::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // Wheel up (away from the user) zooms in, about the mouse pointer.
    const int delta = event->angleDelta().y();
    const QPoint pointer = event->position().toPoint();
    if (delta > 0)
        ZoomAbout(pointer, float(Zoom() * 1.2));
    else if (delta < 0)
        ZoomAbout(pointer, float(Zoom() / 1.2));
    if (delta != 0)
        Q_EMIT OnWheelZoom();
    event->accept();
}

// ----- painting ------------------------------------------------------------

void TPYWindow::PaintInto(TCanvas &canvas, const QRect &rect)
{
    // Listeners draw through the scaler, which points at the given canvas and knows the rectangle
    // to redraw.
    m_scaler->SetCanvas(&canvas);
    m_scaler->SetVisibleRect(rect);
    Q_EMIT OnPaint(*m_scaler);
}

void TPYWindow::PaintDirect(const QRect &rect)
{
    QPainter painter(viewport());
    {
        TCanvas canvas(&painter);
        PaintInto(canvas, rect);
        // The scaler is pointed back at the buffer before the canvas on the stack goes away.
        m_scaler->SetCanvas(m_bufferCanvas.get());
    }
}

void TPYWindow::PaintBuffered(const QRect &rect)
{
    QPainter painter(viewport());
    m_paintInProgress = &painter;
    m_paintedRect = rect;
    m_lastProgressCopy.restart();
    // QRect's right and bottom edges are inclusive, so one is added to each edge passed here.
    m_bufferCanvas->IntersectClipRect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
    PaintInto(*m_bufferCanvas, rect);
    m_bufferCanvas->SelectClipRgn(nullptr);
    m_scaler->SetCanvas(m_bufferCanvas.get());
    // Only the rectangle that was redrawn is copied from the buffer to the screen.
    CopyPaintedRect(painter);
    m_paintInProgress = nullptr;
}

void TPYWindow::CopyPaintedRect(QPainter &target)
{
    target.drawImage(m_paintedRect, m_buffer, m_paintedRect);
}

void TPYWindow::paintEvent(QPaintEvent *event)
{
    EnsureBuffer();
    const QRect rect = event->rect();
    if (m_copyOnly) {
        QPainter painter(viewport());
        CopyPaintedRect(painter);
        return;
    }
    if (m_doubleBuffered)
        PaintBuffered(rect);
    else
        PaintDirect(rect);
    // Marks the whole view as painted, which lets ShowProgress copy between paint events.
    m_paintedRect = viewport()->rect();
    m_scaler->SetVisibleRect(m_paintedRect);
}

void TPYWindow::ShowProgress()
{
    // A progress copy needs double buffering, a full-view paint rectangle and at least
    // kProgressInterval since the last copy.
    if (!m_doubleBuffered || m_paintedRect != viewport()->rect()
        || m_lastProgressCopy.elapsed() < kProgressInterval)
        return;
    if (m_paintInProgress) {
        CopyPaintedRect(*m_paintInProgress);
    } else {
        // Outside a paint event, a synchronous repaint is forced with m_copyOnly set, so
        // paintEvent only copies the buffer instead of painting again.
        m_copyOnly = true;
        viewport()->repaint(m_paintedRect);
        m_copyOnly = false;
    }
    m_lastProgressCopy.restart();
}

// ----- mouse, keys and auto-scroll ----------------------------------------

void TPYWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // The view takes focus on a click only when its focus policy includes tab focus.
        if (focusPolicy() & Qt::TabFocus)
            setFocus(Qt::MouseFocusReason);
        m_leftButtonDown = true;
        m_lastMousePos = event->position().toPoint();
    }
    QAbstractScrollArea::mousePressEvent(event);
}

QRect TPYWindow::CalmZone() const
{
    return viewport()->rect().adjusted(
        kAutoScrollBorder, kAutoScrollBorder, -kAutoScrollBorder, -kAutoScrollBorder);
}

void TPYWindow::mouseMoveEvent(QMouseEvent *event)
{
    m_lastMousePos = event->position().toPoint();
    if (m_leftButtonDown && m_autoScroll) {
        // The timer runs only while the pointer is in the border band outside the calm zone.
        if (!CalmZone().contains(m_lastMousePos)) {
            if (!m_autoScrollTimer.isActive())
                m_autoScrollTimer.start();
        } else {
            m_autoScrollTimer.stop();
        }
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void TPYWindow::AutoScrollStep()
{
    // The timer is stopped at the start and restarted at the end, so a slow step cannot queue
    // further steps.
    m_autoScrollTimer.stop();
    const QRect calm = CalmZone();
    if (!m_autoScroll || calm.contains(m_lastMousePos))
        return;
    Q_EMIT OnBeforeAutoScroll();
    // triggerAction moves the bar, which scrolls through scrollContentsBy.
    if (m_lastMousePos.x() < calm.left())
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (m_lastMousePos.x() > calm.right())
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (m_lastMousePos.y() < calm.top())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (m_lastMousePos.y() > calm.bottom())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The repaint is synchronous, so the new area is drawn before OnAfterAutoScroll is emitted.
    viewport()->repaint();
    Q_EMIT OnAfterAutoScroll();
    m_autoScrollTimer.start();
}

void TPYWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_autoScrollTimer.stop();
        m_leftButtonDown = false;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

// Keys belong to the design window (moving figures, tools), not to scrolling.
void TPYWindow::keyPressEvent(QKeyEvent *event)
{
    // An ignored key event travels on to the parent widgets.
    event->ignore();
}

// Tab reaches the view as a key instead of moving the focus.
bool TPYWindow::focusNextPrevChild(bool)
{
    // Returning false leaves Tab unhandled as a focus move, so Qt delivers it as a key press.
    return false;
}
