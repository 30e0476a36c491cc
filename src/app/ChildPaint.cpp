// Painting of the design window's view, its rulers and printer gaps.
#include "app/Child.h"
#include "app/controls/KVLineal.h"
#include "core/canvas/ScaleCanvas.h"
#include "shapes/AutoShape.h"
#include "core/view/PYWindow.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "print/PrinterSupport.h"

#include <QApplication>

#include <cmath>

namespace {

constexpr TColor kBackground = makeColor(250, 250, 250);
constexpr TColor kFeedbackBlue = makeColor(0, 0, 255);
constexpr TColor kGapColor = makeColor(255, 0, 0);
// Grid spacing in model millimetres.
constexpr float kGridSpacingMM = 5.0f;
// Caption offset in device pixels below the label's bottom edge.
constexpr int kCaptionDistance = 10;
constexpr int kCaptionPoints = 8;
constexpr int kPrinterSymbolSize = 7;

// A small printer: paper above a body, centred on |at|.
void DrawPrinterSymbol(TCanvas &canvas, QPoint at)
{
    // With h = 7, the paper spans at.x-3 to at.x+4 and at.y-7 to at.y, and the body spans at.x-7
    // to at.x+8 and at.y-1 to at.y+4.
    const int h = kPrinterSymbolSize;
    canvas.setPen(TPen(kGapColor));
    canvas.setBrush(TBrush(clWhite));
    canvas.Rectangle(at.x() - h / 2, at.y() - h, at.x() + h / 2 + 1, at.y());
    canvas.setBrush(TBrush(kGapColor));
    canvas.Rectangle(at.x() - h, at.y() - 1, at.x() + h + 1, at.y() + h / 2 + 1);
}

} // namespace

void TChild::OnPaint(TScaleCanvas &canvas)
{
    TCanvas *device = canvas.Canvas();
    TEinzelEtikett *design = ActiveDesign();
    if (!device || !design)
        return;
    const TEtikett &stock = m_document->Stock();
    // Smooth drawing antialiases the label's outline and guides on the
    // screen; figures, trackers and the drag feedback stay exact.
    const bool smooth = m_frame.SmoothDrawing();
    // Paint order: background, stock, caption, grid, figures, label outline, guides, printer gaps,
    // trackers, and finally the drag feedback on top.
    device->FillRect(canvas.VisibleRect(), TBrush(kBackground));
    stock.DrawDesignBackground(canvas, true);
    PaintCaption(canvas);
    if (m_frame.ShowGrid())
        PaintGrid(canvas);
    // While the frame is moving, only the figures' outlines are drawn.
    if (m_frame.FrameMoving())
        design->DrawAllOutlines(canvas);
    else
        design->PaintAll(canvas);
    // Clears the clip left by figure painting, so the outline, guides and gap marks outside the
    // label still show.
    device->SelectClipRgn(nullptr);
    device->painter()->setRenderHint(QPainter::Antialiasing, smooth);
    stock.DrawLabelOutline(canvas);
    stock.DrawGuides(canvas);
    if (m_frame.ShowPrinterMargins())
        PaintPrinterGaps(canvas);
    device->painter()->setRenderHint(QPainter::Antialiasing, false);
    // Trackers are hidden once a move has passed the threshold, so only the moved outline shows.
    if (!m_drag.active || m_drag.mode != DragMove || !m_drag.thresholdPassed)
        design->PaintTrackers();
    PaintDragFeedback(canvas);
}

void TChild::PaintCaption(TScaleCanvas &canvas)
{
    TCanvas &device = *canvas.Canvas();
    const TEtikett &stock = m_document->Stock();
    TFont font(QStringLiteral("Arial"), 0);
    font.setSize(kCaptionPoints);
    device.setFont(font);
    device.SetBkMode(TBackgroundMode::Transparent);
    const QString caption = stock.Caption();
    const QRect label = stock.DesignRect(canvas);
    const int width = device.GetTextExtent(caption).width();
    // The caption is centred horizontally under the label's design rectangle.
    device.TextOut(label.center().x() - width / 2, label.bottom() + kCaptionDistance, caption);
}

void TChild::PaintGrid(TScaleCanvas &canvas)
{
    TCanvas &device = *canvas.Canvas();
    const TEtikett &stock = m_document->Stock();
    const QRect label = stock.DesignRect(canvas);
    // The grid is clipped to the stock's guide region when it has one, otherwise to the label
    // rectangle.
    if (std::optional<Region> clip = stock.GuideClipRegion(canvas))
        device.SelectClipRgn(*clip);
    else
        device.IntersectClipRect(label.left(), label.top(), label.right() + 1, label.bottom() + 1);
    device.setPen(TPen(m_gridColor));
    const float width = m_document->DesignWidth();
    const float height = m_document->DesignHeight();
    // Lines run from 5 mm up to but not on the far edge: a width of 50 gives lines at 5 through
    // 45, nine in all.
    for (float x = kGridSpacingMM; x < width; x += kGridSpacingMM)
        canvas.Line(x, 0, x, height);
    for (float y = kGridSpacingMM; y < height; y += kGridSpacingMM)
        canvas.Line(0, y, width, y);
    device.SelectClipRgn(nullptr);
    // The guides are drawn again over the grid after the clip is cleared.
    stock.DrawGuides(canvas);
}

void TChild::PaintPrinterGaps(TScaleCanvas &canvas)
{
    TCanvas &device = *canvas.Canvas();
    const float width = m_document->DesignWidth();
    const float height = m_document->DesignHeight();
    const auto vertical = [&](double x) {
        const int px = canvas.DeviceX(float(x));
        const int top = canvas.DeviceY(0), bottom = canvas.DeviceY(height);
        device.setPen(TPen(kGapColor));
        device.MoveTo(px, top);
        device.LineTo(px, bottom);
        // Each gap line gets a printer symbol beyond both of its ends, outside the label.
        DrawPrinterSymbol(device, QPoint(px, top - kPrinterSymbolSize));
        DrawPrinterSymbol(device, QPoint(px, bottom + 2 * kPrinterSymbolSize));
    };
    const auto horizontal = [&](double y) {
        const int py = canvas.DeviceY(float(y));
        const int left = canvas.DeviceX(0), right = canvas.DeviceX(width);
        device.setPen(TPen(kGapColor));
        device.MoveTo(left, py);
        device.LineTo(right, py);
        DrawPrinterSymbol(device, QPoint(left - 2 * kPrinterSymbolSize, py));
        DrawPrinterSymbol(device, QPoint(right + 2 * kPrinterSymbolSize, py));
    };
    // Left and top gaps count when positive, right and bottom ones when negative. For example,
    // width 100 and a right gap of -3 put a line at 97 mm.
    if (m_gapLeft > PrinterGapTolerance)
        vertical(m_gapLeft);
    if (m_gapTop > PrinterGapTolerance)
        horizontal(m_gapTop);
    if (m_gapRight < -PrinterGapTolerance)
        vertical(width + m_gapRight);
    if (m_gapBottom < -PrinterGapTolerance)
        horizontal(height + m_gapBottom);
}

void TChild::UpdatePrinterGaps()
{
    const TPageMetrics page = PrinterSupport().GetPageMetrics();
    const TEtikett &stock = m_document->Stock();
    // Used width for 3 columns of 60 mm with a left margin of 5 and a gap of 2 is 3*60 + 5 + 2*2 =
    // 189 mm.
    const double usedWidth = stock.Columns() * double(stock.LabelWidth()) + stock.MarginLeft()
        + (stock.Columns() - 1) * double(stock.GapX());
    const double usedHeight = stock.Rows() * double(stock.LabelHeight()) + stock.MarginTop()
        + (stock.Rows() - 1) * double(stock.GapY());
    // Positive when the printer's left offset reaches past the sheet's left margin into the
    // labels.
    const double left = double(page.OffsetLeftMm) - stock.MarginLeft();
    const double top = double(page.OffsetTopMm) - stock.MarginTop();
    // Negative when the labels reach past the printable right edge.
    const double right = (double(page.PageWidthMm) - page.MarginRightMm) - usedWidth;
    const double bottom = (double(page.PageHeightMm) - page.MarginBottomMm) - usedHeight;
    // For turned stock the gaps are rotated, with signs flipped where needed, so PaintPrinterGaps'
    // sign tests keep their meaning.
    if (stock.Turned()) {
        m_gapLeft = -bottom;
        m_gapRight = -top;
        m_gapTop = left;
        m_gapBottom = right;
    } else {
        m_gapLeft = left;
        m_gapTop = top;
        m_gapRight = right;
        m_gapBottom = bottom;
    }
}

// Rubber band, moved outline and creation preview, drawn last in not-XOR so
// they show on any background.
void TChild::PaintDragFeedback(TScaleCanvas &canvas)
{
    if (!m_drag.active)
        return;
    TCanvas &device = *canvas.Canvas();
    device.setBrush(TBrush(clWhite, TBrushStyle::Clear));
    TPen pen(kFeedbackBlue);
    pen.setMode(TPenMode::NotXor);
    if (m_drag.mode == DragRubberBand) {
        pen.setColor(clBlack);
        pen.setStyle(TPenStyle::Dot);
        device.setPen(pen);
        device.Rectangle(QRect(m_drag.start, m_drag.current).normalized());
        return;
    }
    if (m_drag.mode == DragMove) {
        if (!m_drag.thresholdPassed)
            return;
        // Uses the same MoveOffset as the release, so the preview matches where the figures land.
        const QPointF mm = MoveOffset(m_drag.current, m_drag.modifiers);
        const QPoint offset(canvas.DeviceLength(float(mm.x())), canvas.DeviceLength(float(mm.y())));
        // The viewport origin is shifted by the move in pixels while the outlines draw, then
        // restored.
        device.OffsetViewportOrg(offset.x(), offset.y());
        canvas.Pen() = pen;
        ActiveDesign()->DrawSelectionOutlines(canvas);
        device.OffsetViewportOrg(-offset.x(), -offset.y());
        return;
    }
    // Creation previews draw only for mode DragNone; with the select tool DragNone is a Shift
    // toggle, which has no preview.
    if (m_drag.mode != DragNone || m_tool == ToolSelect)
        return;
    if (m_tool == ToolLine) {
        device.setPen(pen);
        device.MoveTo(m_drag.start.x(), m_drag.start.y());
        device.LineTo(m_drag.current.x(), m_drag.current.y());
        return;
    }
    if (m_tool == ToolZoom)
        pen.setStyle(TPenStyle::Dot);
    device.setPen(pen);
    const QRect box = CreationBox(m_drag.current, m_drag.modifiers);
    if (m_tool == ToolEllipse || m_tool == ToolAutoShape) {
        // The preview is the shape the tool will create.
        auto shape = TAutoShapeFactory::CreateShape(
            m_tool == ToolEllipse ? QStringLiteral("TEllipseShape") : m_autoShapeClass);
        // The shape is framed by its centre and size at angle 0.
        shape->SetFrame(box.center().x(), box.center().y(), box.width(), box.height(), 0);
        shape->DrawOutline(device);
    } else {
        device.Rectangle(box);
    }
}

// --- zoom and rulers --------------------------------------------------------

void TChild::UpdateRulers()
{
    const TScaleCanvas &scaler = m_view->Scaler();
    // Both rulers take the vertical pixels-per-mm figure.
    const double perMM = scaler.PixelsPerMMY();
    m_rulerH->SetZoom(scaler.Zoom(), perMM);
    m_rulerV->SetZoom(scaler.Zoom(), perMM);
    const QPoint viewportOrigin = m_view->viewport()->mapTo(this, QPoint(0, 0));
    const QPoint rulerH = m_rulerH->mapTo(this, QPoint(0, 0));
    const QPoint rulerV = m_rulerV->mapTo(this, QPoint(0, 0));
    // The model origin is moved from viewport to ruler coordinates: DeviceX(0) 40, viewport at x
    // 30 and ruler at x 20 give 50.
    m_rulerH->SetZeroPosition(scaler.DeviceX(0) + viewportOrigin.x() - rulerH.x());
    m_rulerV->SetZeroPosition(scaler.DeviceY(0) + viewportOrigin.y() - rulerV.y());
}

void TChild::FollowViewChange()
{
    UpdateRulers();
    TEinzelEtikett *design = ActiveDesign();
    // Trackers are shown again in their stored state, so their handles follow the new zoom and
    // scroll.
    if (design && design->TrackersShown != 0)
        design->ShowTrackers(design->TrackerState);
}

void TChild::AfterZoom()
{
    FollowViewChange();
    m_view->viewport()->update();
    m_frame.RequestRefresh();
}

void TChild::ZoomBy(float delta)
{
    m_view->SetZoom(m_view->Zoom() + delta);
    AfterZoom();
}

void TChild::SetZoomPercent(double percent)
{
    m_view->SetZoom(float(percent / 100.0));
    AfterZoom();
}

void TChild::ZoomToStockBox(const QRectF &box)
{
    const QRectF r = box.normalized();
    m_view->ZoomToRect(float(r.left()), float(r.top()), float(r.right()), float(r.bottom()));
    AfterZoom();
}

void TChild::ZoomToFigures(bool onlySelection)
{
    TEinzelEtikett *design = ActiveDesign();
    if (!design)
        return;
    const QRectF extent = onlySelection ? design->SelectionExtentMM() : design->AllExtentMM();
    // A null extent means nothing to fit. A request for all figures fits the page instead; a
    // request for the selection leaves the zoom alone.
    if (extent.isEmpty() && extent.isNull()) {
        if (!onlySelection)
            m_view->FitPage();
        AfterZoom();
        return;
    }
    ZoomToStockBox(extent);
}

void TChild::Repaint()
{
    m_view->viewport()->update();
}

// --- what the document asks of the view ---------------------------------------

const TScaleCanvas *TChild::ScreenMapping() const
{
    return &m_view->Scaler();
}

void TChild::RepaintArea(const QRect &pixels)
{
    // An empty rectangle repaints the whole viewport.
    if (pixels.isEmpty())
        m_view->viewport()->update();
    else
        m_view->viewport()->update(pixels);
}

void TChild::ShowPaintProgress()
{
    m_view->ShowProgress();
}

void TChild::Beep()
{
    QApplication::beep();
}
