/*
 * Keeps a fixed-length text of '1' and '0' marking which label positions are still on a sheet. It
 * also maps those positions onto pixel rectangles of a sheet preview. Cell places a position from
 * the margins, label size and gaps. PositionAt finds the position under a point.
 */
#include "print/MissingLabelMask.h"

#include "core/Rounding.h"

#include <algorithm>

namespace {

const QChar Present = QLatin1Char('1');
const QChar Missing = QLatin1Char('0');

// Millimetres to preview pixels.
int toPixels(double mm)
{
    // Two thirds of a pixel per millimetre, rounded half to even: 30 mm become 20 pixels.
    return RoundHalfEven(mm * 2.0 / 3.0);
}

} // namespace

MissingLabelMask::MissingLabelMask()
    : m_text(Length, Present)
{ }

bool MissingLabelMask::IsPresent(int position) const
{
    // Positions outside 1 … Length count as missing.
    return position >= 1 && position <= Length && m_text.at(position - 1) == Present;
}

void MissingLabelMask::Flip(int position)
{
    if (position < 1 || position > Length)
        return;
    QChar &c = m_text[position - 1];
    c = c == Present ? Missing : Present;
}

void MissingLabelMask::SetAll(bool present)
{
    m_text.fill(present ? Present : Missing);
}

SheetPreviewGeometry::SheetPreviewGeometry(const SheetLayout &layout)
    : m_layout(layout)
    , m_columns(std::clamp(layout.columns, 0, MissingLabelMask::Length))
    , m_rows(std::clamp(layout.rows, 0, m_columns > 0 ? MissingLabelMask::Length / m_columns : 0))
{ }

QRect SheetPreviewGeometry::Cell(int position) const
{
    const int index = position - 1;
    const int column = m_columns > 0 ? index % m_columns : 0;
    const int row = m_columns > 0 ? index / m_columns : 0;
    const double x = (m_layout.labelWidth + m_layout.gapX) * column + m_layout.marginLeft;
    const double y = (m_layout.labelHeight + m_layout.gapY) * row + m_layout.marginTop;
    const int left = toPixels(x) + (x == 0 ? 1 : 0);
    const int top = toPixels(y);
    const int right = toPixels(x + m_layout.labelWidth);
    const int bottom = toPixels(y + m_layout.labelHeight);
    // QRect corners are inclusive, so the right and bottom edges stop one pixel before the next
    // cell's start.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

std::optional<int> SheetPreviewGeometry::PositionAt(QPoint point) const
{
    std::optional<int> column;
    for (int c = 0; c < m_columns && !column; ++c) {
        const QRect cell = Cell(c + 1);
        // Only points strictly inside a cell's span count; a point on its left edge belongs to no
        // column.
        if (point.x() > cell.left() && point.x() < cell.right() + 1)
            column = c;
    }
    std::optional<int> row;
    for (int r = 0; r < m_rows && !row; ++r) {
        const QRect cell = Cell(r * m_columns + 1);
        if (point.y() > cell.top() && point.y() < cell.bottom() + 1)
            row = r;
    }
    if (!column || !row)
        return std::nullopt;
    // Example: row 1 and column 2 with 3 columns give position 1 × 3 + 2 + 1 = 6.
    return *row * m_columns + *column + 1;
}
