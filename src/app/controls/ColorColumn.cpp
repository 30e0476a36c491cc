/*
 * Paints the "no colour" cell and the standard palette as small squares, filled column by column
 * to as many rows as the current height allows, and turns clicks into fill, pen or text colour
 * signals. CellRect alone places a cell, and hit testing, painting and the hover highlight all go
 * through it, so a change there moves all three together. m_hot holds the hovered cell for
 * painting and is reset when the mouse leaves.
 */
#include "app/controls/ColorColumn.h"

#include "app/controls/ColorPalette.h"
#include "core/localisation/Localizer.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kColumnMargin = 3;
constexpr int Pitch = ColorColumn::CellSize + ColorColumn::CellGap;
constexpr int DesignedColumns = 2;

} // namespace

ColorColumn::ColorColumn(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    Translate();
}

int ColorColumn::CellCount() const
{
    return int(ColorPalette::StandardColors.size()) + 1;
}

ColorRef::Value ColorColumn::CellColor(int index) const
{
    // Index 0 and any index outside the cells give NoColor. Palette colours sit one index later
    // because of the leading cell.
    if (index <= 0 || index >= CellCount())
        return ColorRef::NoColor;
    return ColorPalette::StandardColors[index - 1];
}

int ColorColumn::RowsThatFit() const
{
    // Adding one gap back lets the last row go without a trailing gap: a height of 298 gives (298
    // - 6 + 2) / 14 = 21 rows. There is at least one row even when the widget is squeezed.
    return std::max(1, (height() - 2 * kColumnMargin + CellGap) / Pitch);
}

QRect ColorColumn::CellRect(int index) const
{
    if (index < 0 || index >= CellCount())
        return QRect();
    const int rows = RowsThatFit();
    // Fills down a column first: with 21 rows, index 21 starts the second column at x = 3 + 14 =
    // 17, y = 3.
    return QRect(kColumnMargin + (index / rows) * Pitch, kColumnMargin + (index % rows) * Pitch, CellSize, CellSize);
}

int ColorColumn::CellAt(const QPoint &point) const
{
    for (int i = 0; i < CellCount(); ++i) {
        if (CellRect(i).contains(point))
            return i;
    }
    return -1;
}

QSize ColorColumn::sizeHint() const
{
    // The preferred size assumes two columns, with the row count rounded up: 41 cells make 21
    // rows, a 32 by 298 hint that fits exactly 21 rows.
    const int rows = (CellCount() + DesignedColumns - 1) / DesignedColumns;
    return QSize(2 * kColumnMargin + DesignedColumns * Pitch - CellGap, 2 * kColumnMargin + rows * Pitch - CellGap);
}

QSize ColorColumn::minimumSizeHint() const
{
    return QSize(2 * kColumnMargin + CellSize, 2 * kColumnMargin + CellSize);
}

void ColorColumn::mousePressEvent(QMouseEvent *event)
{
    const int index = CellAt(event->position().toPoint());
    if (index < 0)
        return;
    const ColorRef::Value color = CellColor(index);
    if (event->button() == Qt::RightButton)
        emit penColorClicked(color);
    else if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)) {
        // Under Ctrl the "no colour" cell does nothing. The right button passes NoColor on to the
        // pen.
        if (color != ColorRef::NoColor)
            emit fontColorClicked(color);
    } else if (event->button() == Qt::LeftButton)
        emit fillColorClicked(color);
}

void ColorColumn::mouseMoveEvent(QMouseEvent *event)
{
    SetHot(CellAt(event->position().toPoint()));
}

void ColorColumn::leaveEvent(QEvent *)
{
    SetHot(-1);
}

void ColorColumn::SetHot(int index)
{
    if (index == m_hot)
        return;
    m_hot = index;
    update();
}

void ColorColumn::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor frame = palette().color(QPalette::Dark);
    for (int i = 0; i < CellCount(); ++i) {
        const QRect cell = CellRect(i);
        if (i == m_hot)
            painter.fillRect(cell.adjusted(-2, -2, 2, 2), palette().color(QPalette::Highlight));
        painter.setPen(frame);
        painter.setBrush(i == 0 ? QColor(Qt::white) : ColorRef::toQColor(CellColor(i)));
        // Shrunk by a pixel because a 1-pixel outline reaches one pixel past the right and bottom
        // edges.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        if (i == 0) {
            // "No colour": a white cell struck through in red.
            painter.setPen(QPen(Qt::red, 1.5));
            painter.setRenderHint(QPainter::Antialiasing);
            painter.drawLine(QPointF(cell.left() + 1.5, cell.bottom() - 0.5),
                QPointF(cell.right() - 0.5, cell.top() + 1.5));
            painter.setRenderHint(QPainter::Antialiasing, false);
        }
    }
}

void ColorColumn::Translate()
{
    const QString hint = GetText(QStringLiteral("IDS_COLORCOLUMN"));
    setToolTip(hint);
    setStatusTip(hint);
}

void ColorColumn::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Translate();
    QWidget::changeEvent(event);
}
