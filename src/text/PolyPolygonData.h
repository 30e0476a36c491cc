#pragma once

#include "platform/Region.h"

#include <QPoint>
#include <QRect>

#include <vector>

class TCanvas;

// A set of polygons in integer device pixels: what the render manager makes
// of a contour list and what multi-part auto shapes build their outlines in.
// Points are appended to the open polygon; EndPolygon finishes it.
class TPolyPolygonData
{
public:
    void Clear();
    void AddPoint(int x, int y);
    // Rounded half to even.
    void AddPointF(float x, float y);
    void EndPolygon();

    const std::vector<QPoint> &Points() const { return m_points; }
    const std::vector<int> &Counts() const { return m_counts; }
    int PolygonCount() const { return int(m_counts.size()); }
    int CurrentCount() const { return m_currentCount; }
    // The points of the finished polygons (the open one's are left out).
    int FinishedPointCount() const { return int(m_points.size()) - m_currentCount; }

    // With the canvas's pen and brush and its fill mode; nothing without
    // polygons.
    void Draw(TCanvas &canvas) const;
    // Every polygon as an open polyline (no closing edge) with the pen.
    void DrawOutline(TCanvas &canvas) const;
    // Even-odd region of all polygons, so holes of glyphs stay open; empty
    // without polygons.
    Region CreateRegion() const;
    // The union of one even-odd region per polygon: overlapping polygons fill
    // each other's gaps.
    Region CreateUnionRegion() const;
    // Min and max of all points: right() and bottom() are the maxima
    // themselves; an empty set gives QRect(0, 0, 1, 1) anchored at the origin,
    // i.e. left = top = right = bottom = 0.
    QRect GetBounds() const;
    // With |outlineOnly| true when the point is within |tolerance| of an edge
    // between consecutive points (closing edges excluded); otherwise inside
    // the region, or within the tolerance of an edge when inside the
    // region's bounds grown by the tolerance.
    bool HitTest(int x, int y, int tolerance, bool outlineOnly) const;

    // The point must lie in the box of a and b grown by t (right and bottom
    // exclusive); a degenerate segment then counts, otherwise its distance to
    // the line through a and b must be below t.
    static bool NearSegment(QPoint p, QPoint a, QPoint b, int t);

private:
    bool NearOutline(QPoint p, int tolerance) const;

    std::vector<QPoint> m_points;
    std::vector<int> m_counts;
    int m_currentCount = 0;
};
