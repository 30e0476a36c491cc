#include "platform/Region.h"

#include <QList>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

Qt::FillRule toFillRule(TFillMode mode)
{
    return mode == TFillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill;
}

// The sub-span of |points| holding polygon |index| of |counts|; empty when the
// counts run past the points.
bool polygonAt(
    std::span<const QPoint> points, std::span<const int> counts, std::size_t index, std::size_t *first)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i)
        start += std::size_t(std::max(0, counts[i]));
    *first = start;
    return start + std::size_t(std::max(0, counts[index])) <= points.size();
}

} // namespace

Region Region::rectangle(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (right == left || bottom == top)
        return {};
    return Region(QRegion(left, top, right - left, bottom - top));
}

Region Region::ellipse(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (right - left < 1 || bottom - top < 1)
        return {};
    // Row by row: a pixel belongs to the ellipse when its centre lies inside.
    const double cx = (left + right) / 2.0;
    const double cy = (top + bottom) / 2.0;
    const double rx = (right - left) / 2.0;
    const double ry = (bottom - top) / 2.0;
    QList<QRect> rows;
    rows.reserve(bottom - top);
    for (int y = top; y < bottom; ++y) {
        const double dy = (y + 0.5 - cy) / ry;
        if (dy * dy > 1.0)
            continue;
        const double half = rx * std::sqrt(1.0 - dy * dy);
        const int x0 = int(std::ceil(cx - half - 0.5));
        const int x1 = int(std::floor(cx + half - 0.5));
        if (x1 >= x0)
            rows.append(QRect(x0, y, x1 - x0 + 1, 1));
    }
    QRegion region;
    region.setRects(rows.constData(), int(rows.size()));
    return Region(region);
}

Region Region::polygon(std::span<const QPoint> points, TFillMode mode)
{
    if (points.size() < 3)
        return {};
    return Region(QRegion(QPolygon(QList<QPoint>(points.begin(), points.end())), toFillRule(mode)));
}

Region Region::polyPolygon(std::span<const QPoint> points, std::span<const int> counts, TFillMode mode)
{
    if (mode == TFillMode::Alternate) {
        // Even-odd parity adds up polygon by polygon.
        QRegion region;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            std::size_t first = 0;
            if (!polygonAt(points, counts, i, &first))
                break;
            region ^= polygon(points.subspan(first, std::size_t(std::max(0, counts[i]))), mode).m_region;
        }
        return Region(region);
    }
    // Winding numbers need one polygon: the parts are chained through the
    // first point, and each connecting edge is walked once in each direction
    // so it adds nothing.
    QPolygon chained;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        std::size_t first = 0;
        if (!polygonAt(points, counts, i, &first))
            break;
        const auto part = points.subspan(first, std::size_t(std::max(0, counts[i])));
        if (part.size() < 3)
            continue;
        for (const QPoint &p : part)
            chained.append(p);
        chained.append(part.front());
        if (i > 0)
            chained.append(chained.front());
    }
    if (chained.size() < 3)
        return {};
    return Region(QRegion(chained, Qt::WindingFill));
}

Region Region::combined(const Region &other, TRegionCombine how) const
{
    switch (how) {
    case TRegionCombine::And:
        return Region(m_region.intersected(other.m_region));
    case TRegionCombine::Or:
        return Region(m_region.united(other.m_region));
    case TRegionCombine::Xor:
        return Region(m_region.xored(other.m_region));
    case TRegionCombine::Diff:
        return Region(m_region.subtracted(other.m_region));
    case TRegionCombine::Copy:
        return other;
    }
    return *this;
}
