/*
 * A fixed square widget that paints the whole sheet of a stock scaled to fit; SetStock only stores
 * the pointer and asks for a repaint.
 */
#include "document/StockPreview.h"

#include "core/canvas/ScaleCanvas.h"
#include "document/Etikett.h"
#include "platform/Canvas.h"

#include <algorithm>

StockPreview::StockPreview(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(BoxSize, BoxSize);
}

void StockPreview::SetStock(const TEtikett *stock)
{
    m_stock = stock;
    update();
}

void StockPreview::FitSheet(const TEtikett &stock, QSize size, TScaleCanvas &canvas)
{
    // When Landscape() is 1 the sheet is shown turned, with width and height swapped.
    const bool turned = stock.Landscape() == 1;
    const double sheetWidth = turned ? stock.SheetHeight() : stock.SheetWidth();
    const double sheetHeight = turned ? stock.SheetWidth() : stock.SheetHeight();
    const int spanX = size.width() - 1;
    const int spanY = size.height() - 1;
    // A sheet without a positive size, or a box too small to span, leaves the canvas as it was.
    if (!(sheetWidth > 0) || !(sheetHeight > 0) || spanX <= 0 || spanY <= 0)
        return;
    // Example: a 150-pixel box spans 149; an A4 sheet of 210 x 297 mm scales by min(0.71, 0.50),
    // is 105 pixels wide, and its x origin becomes -22.
    const double scale = std::min(spanX / sheetWidth, spanY / sheetHeight);
    canvas.SetZoom(1);
    canvas.SetPixelsPerMMX(float(scale));
    canvas.SetPixelsPerMMY(float(scale));
    // A negative origin moves the drawing right and down.
    canvas.SetOriginX(-qRound((spanX - sheetWidth * scale) / 2));
    canvas.SetOriginY(-qRound((spanY - sheetHeight * scale) / 2));
}

void StockPreview::paintEvent(QPaintEvent *)
{
    // The box is always filled white, so without a stock it shows blank.
    TCanvas canvas(this);
    canvas.FillRect(rect(), TBrush(clWhite));
    if (!m_stock)
        return;
    TScaleCanvas scaleCanvas(&canvas);
    FitSheet(*m_stock, size(), scaleCanvas);
    m_stock->DrawSheet(scaleCanvas);
}
