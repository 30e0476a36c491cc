#pragma once

#include "core/canvas/ScaleCanvas.h"
#include "core/view/GridSteps.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>

#include <memory>

class QPainter;
class QScrollBar;

// The zoomable, scrolling view of a design: a world area (WorldWidth x
// WorldHeight mm, at least the client area plus 100 pixels) with the sheet
// (TemplateWidth x TemplateHeight mm) centred in it. Zoom stays within
// [0.2, 4]; the fit modes are kept across resizes. The owner paints through
// OnPaint on the view's scale canvas, double-buffered in an off-screen image;
// VisibleRect of that canvas is the area being repainted.
class TPYWindow : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum TFitMode { FitNone = 0, FitToPage = 1, FitToWidth = 2, FitToHeight = 3 };

    static constexpr float kMinZoom = 0.2f;
    static constexpr float kMaxZoom = 4.0f;
    static constexpr int kLineStep = 20;
    static constexpr int kFitMargin = 70;
    static constexpr int kAutoScrollBorder = 20;
    static constexpr int kAutoScrollInterval = 50;
    static constexpr int kProgressInterval = 500;

    explicit TPYWindow(QWidget *parent = nullptr);
    ~TPYWindow() override;

    // The steps the view's trackers and keys snap to: its owner's, or the
    // defaults. |steps| must outlive the view.
    const GridSteps &Steps() const { return m_steps ? *m_steps : GridSteps::Defaults(); }
    void SetSteps(const GridSteps *steps) { m_steps = steps; }

    float TemplateWidth() const { return m_templateWidth; }
    float TemplateHeight() const { return m_templateHeight; }
    float WorldWidth() const { return m_worldWidth; }
    float WorldHeight() const { return m_worldHeight; }
    void SetTemplateWidth(float mm);
    void SetTemplateHeight(float mm);
    void SetWorldWidth(float mm);
    void SetWorldHeight(float mm);

    float Zoom() const { return m_scaler->Zoom(); }
    // Zooms about the centre of the client area.
    void SetZoom(float zoom);
    bool AutoScroll() const { return m_autoScroll; }
    void SetAutoScroll(bool on);
    bool DoubleBuffered() const { return m_doubleBuffered; }
    void SetDoubleBuffered(bool on) { m_doubleBuffered = on; }
    TFitMode FitMode() const { return m_fitMode; }

    // The screen's scale canvas; between paints it draws into the off-screen
    // image, so figures can measure on it at any time.
    TScaleCanvas &Scaler() { return *m_scaler; }
    const TScaleCanvas &Scaler() const { return *m_scaler; }

    int ClientWidth() const;
    int ClientHeight() const;

    // Ranges from the world size, both bars at their middle: the sheet centred.
    void UpdateScrollRanges(bool redraw);
    void ScrollTo(Qt::Orientation bar, int position);
    // Zooms (clamped to [0.2, 4]) so that the point (x, y) mm lies at the
    // centre of the client area; ends any fit mode.
    void ZoomAt(float x, float y, float zoom);
    // Zooms (clamped) so that the design point under the view pixel |pixel|
    // stays under it, as far as the scroll range allows; ends any fit mode.
    void ZoomAbout(QPoint pixel, float zoom);
    void FitPage();
    void FitWidth();
    void FitHeight();
    // x1 <= x2, y1 <= y2 in mm; a rectangle without width or height zooms by 5
    // in that direction (then clamped).
    void ZoomToRect(float x1, float y1, float x2, float y2);
    void ZoomToDeviceRect(const QRect &pixels);
    // Called between figures during a long repaint: about twice a second the
    // part painted so far is copied to the window.
    void ShowProgress();

    // Pixels of a page up or down on the bar.
    int PageStep(const QScrollBar *bar) const;

Q_SIGNALS:
    void OnPaint(TScaleCanvas &canvas);
    void OnScroll();
    void OnBeforeAutoScroll();
    void OnAfterAutoScroll();
    // The user zoomed with the mouse wheel.
    void OnWheelZoom();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    class RedrawOff;

    void EnsureBuffer();
    void KeepPlacement(int scrollX, int scrollY);
    void PaintInto(TCanvas &canvas, const QRect &rect);
    void PaintDirect(const QRect &rect);
    void PaintBuffered(const QRect &rect);
    void CopyPaintedRect(QPainter &target);
    void SetBarRange(QScrollBar *bar, int worldPixels, int clientPixels);
    void SyncScalerWithBars();
    QRect CalmZone() const;
    void AutoScrollStep();
    float FitZoomX() const;
    float FitZoomY() const;

    std::unique_ptr<TScaleCanvas> m_scaler;
    const GridSteps *m_steps = nullptr;
    QImage m_buffer;
    std::unique_ptr<TCanvas> m_bufferCanvas;
    float m_templateWidth = 100.0f;
    float m_templateHeight = 100.0f;
    float m_worldWidth = 600.0f;
    float m_worldHeight = 600.0f;
    bool m_autoScroll = true;
    bool m_doubleBuffered = true;
    TFitMode m_fitMode = FitNone;
    QRect m_paintedRect;
    QTimer m_autoScrollTimer;
    bool m_leftButtonDown = false;
    QPoint m_lastMousePos;
    QElapsedTimer m_lastProgressCopy;
    QPainter *m_paintInProgress = nullptr;
    bool m_copyOnly = false;
    bool m_settingRanges = false;
    bool m_placed = false; // shown once with its real client size
};
