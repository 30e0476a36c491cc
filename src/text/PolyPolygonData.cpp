/*
 * Collects integer points into consecutive polygons. m_counts holds one point count per finished
 * polygon, and m_currentCount holds the number of points of the polygon still open at the end of
 * m_points. Drawing, regions and bounds take their points from this flat list, walking it by the
 * counts. Drawing and CreateRegion leave out the open polygon's trailing points.
 */
#include "text/PolyPolygonData.h"

#include "core/Rounding.h"
#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>
#include <span>

void TPolyPolygonData::Clear()
{
    m_points.clear();
    m_counts.clear();
    m_currentCount = 0;
}

void TPolyPolygonData::AddPoint(int x, int y)
{
    m_points.emplace_back(x, y);
    ++m_currentCount;
}

void TPolyPolygonData::AddPointF(float x, float y)
{
    AddPoint(RoundHalfEven(x), RoundHalfEven(y));
}

void TPolyPolygonData::EndPolygon()
{
    // An EndPolygon with no points since the previous one records a count of 0.
    m_counts.push_back(m_currentCount);
    m_currentCount = 0;
}

void TPolyPolygonData::Draw(TCanvas &canvas) const
{
    if (m_counts.empty())
        return;
    const std::span<const QPoint> points(m_points.data(), size_t(FinishedPointCount()));
    if (m_counts.size() == 1)
        canvas.Polygon(points);
    else
        canvas.PolyPolygon(points, m_counts);
}

void TPolyPolygonData::DrawOutline(TCanvas &canvas) const
{
    if (m_counts.empty())
        return;
    const std::span<const QPoint> points(m_points.data(), size_t(FinishedPointCount()));
    if (m_counts.size() == 1)
        canvas.Polyline(points);
    else
        canvas.PolyPolyline(points, m_counts);
}

Region TPolyPolygonData::CreateRegion() const
{
    if (m_counts.empty())
        return Region();
    const std::span<const QPoint> points(m_points.data(), size_t(FinishedPointCount()));
    return Region::polyPolygon(points, m_counts, TFillMode::Alternate);
}

Region TPolyPolygonData::CreateUnionRegion() const
{
    Region result;
    size_t start = 0;
    for (const int count : m_counts) {
        const Region part = Region::polygon(std::span<const QPoint>(m_points.data() + start, size_t(count)));
        result = result.combined(part, TRegionCombine::Or);
        start += size_t(count);
    }
    return result;
}

QRect TPolyPolygonData::GetBounds() const
{
    if (m_points.empty())
        return QRect(0, 0, 1, 1);
    // Includes the open polygon's points, unlike drawing.
    int left = m_points.front().x(), right = left, top = m_points.front().y(), bottom = top;
    for (const QPoint &p : m_points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    // The two-point QRect is inclusive: points (2, 3) and (5, 7) give width 4 and height 5.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

bool TPolyPolygonData::NearSegment(QPoint p, QPoint a, QPoint b, int t)
{
    const int left = std::min(a.x(), b.x()) - t;
    const int right = std::max(a.x(), b.x()) + t;
    const int top = std::min(a.y(), b.y()) - t;
    const int bottom = std::max(a.y(), b.y()) + t;
    // The box test rejects far points cheaply and also limits the test to near the segment, since
    // the distance below is measured to the infinite line.
    if (p.x() < left || p.x() >= right || p.y() < top || p.y() >= bottom)
        return false;
    if (a == b)
        return true;
    const double dx = double(b.x()) - a.x();
    const double dy = double(b.y()) - a.y();
    // Cross product over segment length is the perpendicular distance: a = (0, 0), b = (10, 0) and
    // p = (5, 2) give 20 / 10 = 2, which is inside for t = 3.
    const double cross = dx * (double(p.y()) - a.y()) - dy * (double(p.x()) - a.x());
    return std::fabs(cross) / std::sqrt(dx * dx + dy * dy) < t;
}

bool TPolyPolygonData::NearOutline(QPoint p, int tolerance) const
{
    size_t start = 0;
    for (const int count : m_counts) {
        // Edges join consecutive points of one polygon only, with no closing edge and no edge
        // across polygons.
        for (int i = 1; i < count; ++i) {
            if (NearSegment(p, m_points[start + size_t(i) - 1], m_points[start + size_t(i)], tolerance))
                return true;
        }
        start += size_t(count);
    }
    return false;
}

bool TPolyPolygonData::HitTest(int x, int y, int tolerance, bool outlineOnly) const
{
    const QPoint p(x, y);
    if (outlineOnly)
        return NearOutline(p, tolerance);
    const Region region = CreateRegion();
    if (region.contains(p))
        return true;
    // The grown bounds filter out far points before the walk over every edge.
    const QRect grown = region.boundingRect().adjusted(-tolerance, -tolerance, tolerance, tolerance);
    return grown.contains(p) && NearOutline(p, tolerance);
}
