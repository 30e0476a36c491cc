/*
 * Shows the list's thumbnails in a grid inside a scroll area. The number of columns follows the
 * viewport width. Columns, rows, cell rectangles and hit tests are computed on each call from the
 * viewport width, the font's cell height and the vertical scroll value, so no layout is stored.
 * The selection is the single index m_selected. Mouse, keys or SetSelected change it, repainting
 * the old and new cells, scrolling the new one into view and emitting SelectionChanged; a double
 * click also emits Activated. ListChanged and resizeEvent keep the scroll range matched to the
 * content height.
 */
#include "imaging/ThumbGridWidget.h"

#include "imaging/ThumbList.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <qdrawutil.h>

#include <algorithm>

ThumbGridWidget::ThumbGridWidget(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Only vertical scrolling is used, because the number of columns adapts to the width.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Button);
    viewport()->setAutoFillBackground(true);
}

void ThumbGridWidget::SetList(TThumbList *list)
{
    m_list = list;
    ListChanged();
}

void ThumbGridWidget::ListChanged()
{
    m_selected = -1;
    verticalScrollBar()->setValue(0);
    UpdateScrollBars();
    viewport()->update();
}

int ThumbGridWidget::Count() const
{
    return m_list ? m_list->Count() : 0;
}

int ThumbGridWidget::CellHeight() const
{
    // The thumbnail square, plus one line of text, plus 10: with a text height of 16, a cell is
    // 126 pixels high.
    return CellWidth + fontMetrics().boundingRect(QStringLiteral("Xy")).height() + 10;
}

int ThumbGridWidget::Columns() const
{
    // Example: a viewport 350 wide with 10 pictures gives 3 columns; with 2 pictures it gives 2; a
    // viewport under 100 wide gives 1.
    return std::max(1, std::min(viewport()->width() / CellWidth, Count()));
}

int ThumbGridWidget::Rows() const
{
    // Rounds up: 10 pictures in 3 columns take 4 rows.
    return Count() == 0 ? 0 : (Count() - 1) / Columns() + 1;
}

QRect ThumbGridWidget::CellRect(int index) const
{
    const int columns = Columns();
    // Subtracting the scroll value turns content coordinates into viewport coordinates, so cells
    // above the view have negative tops.
    return QRect((index % columns) * CellWidth, (index / columns) * CellHeight() - verticalScrollBar()->value(),
        CellWidth, CellHeight());
}

int ThumbGridWidget::IndexAt(QPoint point) const
{
    // Points right of the last column are not over any cell.
    if (point.x() < 0 || point.x() >= Columns() * CellWidth)
        return -1;
    const int y = point.y() + verticalScrollBar()->value();
    if (y < 0)
        return -1;
    // Example: cell height 126, scroll 200 and point (250, 60) give y = 260, which is row 2,
    // column 2, so index 2 × 3 + 2 = 8.
    const int index = (y / CellHeight()) * Columns() + point.x() / CellWidth;
    return index < Count() ? index : -1;
}

void ThumbGridWidget::SetSelected(int index)
{
    // -1 clears the selection. Selecting the current index again repaints nothing and emits
    // nothing.
    if (index < -1 || index >= Count() || index == m_selected)
        return;
    const int previous = m_selected;
    m_selected = index;
    if (previous >= 0)
        viewport()->update(CellRect(previous));
    if (index >= 0) {
        viewport()->update(CellRect(index));
        const QRect cell = CellRect(index);
        // Scrolls just far enough to show the whole cell: up by its negative top, or down until
        // its bottom is the viewport's last line.
        if (cell.top() < 0)
            verticalScrollBar()->setValue(verticalScrollBar()->value() + cell.top());
        else if (cell.bottom() >= viewport()->height())
            verticalScrollBar()->setValue(verticalScrollBar()->value() + cell.bottom() - viewport()->height() + 1);
    }
    // Also emitted with -1 when the selection is cleared.
    emit SelectionChanged(index);
}

void ThumbGridWidget::UpdateCell(int index)
{
    if (index >= 0 && index < Count())
        viewport()->update(CellRect(index));
}

void ThumbGridWidget::UpdateScrollBars()
{
    // The range stops at the content height minus the viewport height, and never goes below 0 when
    // everything fits.
    const int contentHeight = Rows() * CellHeight();
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(CellHeight() / 2);
    verticalScrollBar()->setRange(0, std::max(0, contentHeight - viewport()->height()));
}

void ThumbGridWidget::PaintCell(QPainter &painter, int index, const QRect &cell)
{
    const QPalette &colours = palette();
    // The thumbnail is centred in the top CellWidth square, with a 2-pixel white margin and a
    // sunken 1-pixel frame around it.
    qDrawShadePanel(&painter, cell, colours, false, 1);
    const QImage &thumb = m_list->Thumb(index);
    const QRect top(cell.left(), cell.top(), CellWidth, CellWidth);
    QRect picture(QPoint(0, 0), thumb.size());
    picture.moveCenter(top.center());
    const QRect square = picture.adjusted(-2, -2, 2, 2);
    painter.fillRect(square, Qt::white);
    qDrawShadePanel(&painter, square.adjusted(-1, -1, 1, 1), colours, true, 1);
    painter.drawImage(picture.topLeft(), thumb);

    // The name area lies under the square, inset 3 pixels at the sides.
    const QRect text(cell.left() + 3, cell.top() + CellWidth, CellWidth - 6, cell.height() - CellWidth - 4);
    const QString name = fontMetrics().elidedText(m_list->Name(index), Qt::ElideRight, text.width());
    if (index == m_selected) {
        // The highlight fits the elided name plus 4 pixels, is capped at the name area's width
        // plus 4, and is centred on the text.
        const int width = fontMetrics().horizontalAdvance(name) + 4;
        QRect mark(0, 0, std::min(width, text.width() + 4), fontMetrics().height());
        mark.moveCenter(text.center());
        painter.fillRect(mark, colours.highlight());
        painter.setPen(colours.highlightedText().color());
    } else {
        painter.setPen(colours.buttonText().color());
    }
    painter.drawText(text, Qt::AlignCenter, name);
}

void ThumbGridWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const int n = Count();
    if (n == 0)
        return;
    const int columns = Columns();
    // Only the rows the damaged rectangle touches are painted. lastRow may go past the last row;
    // the index check below ends the loop there.
    const int firstRow = std::max(0, (event->rect().top() + verticalScrollBar()->value()) / CellHeight());
    const int lastRow = (event->rect().bottom() + verticalScrollBar()->value()) / CellHeight();
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int index = row * columns + column;
            // Indices grow row by row, so the first one past the end means no later cell exists.
            if (index >= n)
                return;
            PaintCell(painter, index, CellRect(index));
        }
    }
}

void ThumbGridWidget::resizeEvent(QResizeEvent *event)
{
    // The base class runs first, and then the range is taken from the new viewport height.
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

// The whole viewport is repainted rather than scrolled, because painting reads the current scroll
// value.
void ThumbGridWidget::scrollContentsBy(int, int)
{
    viewport()->update();
}

void ThumbGridWidget::mousePressEvent(QMouseEvent *event)
{
    const int index = IndexAt(event->position().toPoint());
    if (index >= 0)
        SetSelected(index);
}

void ThumbGridWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int index = IndexAt(event->position().toPoint());
    if (index >= 0) {
        SetSelected(index);
        emit Activated(index);
    }
}

void ThumbGridWidget::keyPressEvent(QKeyEvent *event)
{
    const int n = Count();
    if (n == 0) {
        // With an empty list, keys go to the base class.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // With nothing selected, moves start from 0, so Left becomes -1 and is clamped back to 0.
    int index = m_selected < 0 ? 0 : m_selected;
    switch (event->key()) {
    case Qt::Key_Left: index -= 1; break;
    case Qt::Key_Right: index += 1; break;
    case Qt::Key_Up: index -= Columns(); break;
    case Qt::Key_Down: index += Columns(); break;
    case Qt::Key_Home: index = 0; break;
    case Qt::Key_End: index = n - 1; break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    // Clamping keeps moves inside the list. For example, with 10 pictures in 3 columns, Down from
    // 8 gives 11 and selects 9.
    SetSelected(std::clamp(index, 0, n - 1));
}
