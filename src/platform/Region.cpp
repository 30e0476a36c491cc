#include "platform/Region.h"

#include <QList>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Regions reach this many pixels from the device origin at most; shapes
// beyond are cut off there. Building a region takes time (and for ellipses
// memory) in proportion to its height, and coordinates come from files.
constexpr int kLimit = 1 << 18;

int limited(int v)
{
    return std::clamp(v, -kLimit, kLimit);
}

// Qt builds polygon regions only within 16-bit coordinates; polygons are
// clipped to that square first (edge by edge, Sutherland-Hodgman), which
// keeps their inside within it for either fill rule.
constexpr double kPolygonLimit = 32767;

template<typename Inside, typename Cross>
QList<QPointF> clipEdge(const QList<QPointF> &in, Inside inside, Cross cross)
{
    QList<QPointF> out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QPointF a = in.at(i);
        const QPointF b = in.at((i + 1) % in.size());
        if (inside(a)) {
            out.append(a);
            if (!inside(b))
                out.append(cross(a, b));
        } else if (inside(b)) {
            out.append(cross(a, b));
        }
    }
    return out;
}

const QRectF kPolygonSquare(-kPolygonLimit, -kPolygonLimit, 2 * kPolygonLimit, 2 * kPolygonLimit);

// |points| clipped to |limit| (itself within the 16-bit square).
QPolygon limitedPolygon(std::span<const QPoint> points, const QRectF &limit)
{
    QList<QPointF> poly;
    poly.reserve(qsizetype(points.size()));
    bool outside = false;
    for (const QPoint &p : points) {
        poly.append(QPointF(p));
        outside = outside || p.x() < limit.left() || p.x() > limit.right() || p.y() < limit.top()
            || p.y() > limit.bottom();
    }
    if (outside) {
        const auto atX = [](double x) {
            return [x](QPointF a, QPointF b) {
                return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
            };
        };
        const auto atY = [](double y) {
            return [y](QPointF a, QPointF b) {
                return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
            };
        };
        const double left = limit.left(), right = limit.right(), top = limit.top(), bottom = limit.bottom();
        poly = clipEdge(
            poly, [left](QPointF p) { return p.x() >= left; }, atX(left));
        poly = clipEdge(
            poly, [right](QPointF p) { return p.x() <= right; }, atX(right));
        poly = clipEdge(
            poly, [top](QPointF p) { return p.y() >= top; }, atY(top));
        poly = clipEdge(
            poly, [bottom](QPointF p) { return p.y() <= bottom; }, atY(bottom));
    }
    QPolygon polygon;
    polygon.reserve(poly.size());
    for (const QPointF &p : poly)
        polygon.append(QPoint(qRound(p.x()), qRound(p.y())));
    return polygon;
}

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
    left = limited(left);
    top = limited(top);
    right = limited(right);
    bottom = limited(bottom);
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
    if (right == left || bottom == top)
        return {};
    // Row by row: a pixel belongs to the ellipse when its centre lies inside.
    const double cx = (double(left) + right) / 2.0;
    const double cy = (double(top) + bottom) / 2.0;
    const double rx = (double(right) - left) / 2.0;
    const double ry = (double(bottom) - top) / 2.0;
    QList<QRect> rows;
    const int first = limited(top);
    const int last = limited(bottom);
    rows.reserve(last - first);
    for (int y = first; y < last; ++y) {
        const double dy = (y + 0.5 - cy) / ry;
        if (dy * dy > 1.0)
            continue;
        const double half = rx * std::sqrt(1.0 - dy * dy);
        const int x0 = limited(int(std::ceil(std::max<double>(cx - half - 0.5, -kLimit))));
        const int x1 = limited(int(std::floor(std::min<double>(cx + half - 0.5, kLimit))));
        if (x1 >= x0)
            rows.append(QRect(x0, y, x1 - x0 + 1, 1));
    }
    QRegion region;
    region.setRects(rows.constData(), int(rows.size()));
    return Region(region);
}

QRectF Region::polygonLimit(const QRect &bounds)
{
    if (bounds.isNull())
        return kPolygonSquare;
    // One pixel more on each side: a pixel belongs to the region by its
    // centre, and the edges must not move for the pixels at the border.
    return QRectF(bounds.adjusted(-1, -1, 2, 2)).intersected(kPolygonSquare);
}

Region Region::polygon(std::span<const QPoint> points, TFillMode mode, const QRect &bounds)
{
    if (points.size() < 3)
        return {};
    const QPolygon polygon = limitedPolygon(points, polygonLimit(bounds));
    if (polygon.size() < 3)
        return {};
    return Region(QRegion(polygon, toFillRule(mode)));
}

Region Region::polyPolygon(
    std::span<const QPoint> points, std::span<const int> counts, TFillMode mode, const QRect &bounds)
{
    if (mode == TFillMode::Alternate) {
        // Even-odd parity adds up polygon by polygon.
        QRegion region;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            std::size_t first = 0;
            if (!polygonAt(points, counts, i, &first))
                break;
            region ^= polygon(points.subspan(first, std::size_t(std::max(0, counts[i]))), mode, bounds).m_region;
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
        const QPolygon limitedPart = limitedPolygon(part, polygonLimit(bounds));
        if (limitedPart.size() < 3)
            continue;
        chained.append(limitedPart);
        chained.append(limitedPart.front());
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
