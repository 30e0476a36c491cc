/*
 * Draws the wizard's first-sheet preview and toggles labels on it. SheetPreviewGeometry supplies
 * the cell rectangle of each 1-based label position and maps a press point back to a position,
 * while MissingLabelMask records which positions are present. A paint fills the whole widget and
 * then draws every cell in turn. A press flips one position in the mask and repaints only that
 * cell. SetLayout replaces the geometry and leaves the mask as it is.
 */
#include "print/SheetPreview.h"

#include "platform/Canvas.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr TColor LightYellow = makeColor(255, 255, 192);
constexpr TColor Olive = makeColor(128, 128, 0);

} // namespace

SheetPreview::SheetPreview(QWidget *parent)
    : QWidget(parent)
    , m_geometry(SheetLayout {})
{
    setObjectName(QStringLiteral("pbVorschau"));
    setFixedSize(SheetPreviewGeometry::Width, SheetPreviewGeometry::Height);
}

void SheetPreview::SetLayout(const SheetLayout &layout)
{
    m_geometry = SheetPreviewGeometry(layout);
    update();
}

void SheetPreview::SetAll(bool present)
{
    m_mask.SetAll(present);
    update();
}

QSize SheetPreview::sizeHint() const
{
    return { SheetPreviewGeometry::Width, SheetPreviewGeometry::Height };
}

void SheetPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    TCanvas canvas(&painter);
    canvas.setPen(TPen(clBlack));
    canvas.setBrush(TBrush(LightYellow));
    canvas.Rectangle(0, 0, width(), height());
    TFont font(QStringLiteral("Arial"), 0);
    font.setPixelsPerInch(canvas.deviceCaps().logPixelsY);
    font.setSize(6);
    canvas.setFont(font);
    // A transparent background keeps the position numbers from painting a box over the white cell.
    canvas.SetBkMode(TBackgroundMode::Transparent);
    // Positions run from 1 to Count inclusive, matching the numbers printed in the cells.
    for (int position = 1; position <= m_geometry.Count(); ++position)
        DrawCell(canvas, position);
}

void SheetPreview::DrawCell(TCanvas &canvas, int position) const
{
    const QRect cell = m_geometry.Cell(position);
    canvas.FillRect(cell, TBrush(LightYellow));
    if (m_mask.IsPresent(position)) {
        canvas.setPen(TPen(clBlack));
        canvas.setBrush(TBrush(clWhite));
        canvas.Rectangle(cell);
        canvas.TextOut(cell.left() + 2, cell.top() + 1, QString::number(position));
    } else {
        canvas.setPen(TPen(Olive));
        canvas.setBrush(TBrush(LightYellow));
        canvas.Rectangle(cell);
    }
}

void SheetPreview::mousePressEvent(QMouseEvent *event)
{
    // Presses that fall outside every label give no position and are ignored.
    const std::optional<int> position = m_geometry.PositionAt(event->position().toPoint());
    if (!position)
        return;
    m_mask.Flip(*position);
    // Only the flipped cell's rectangle is invalidated, not the whole sheet.
    update(m_geometry.Cell(*position));
}
