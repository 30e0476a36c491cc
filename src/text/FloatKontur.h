#pragma once

#include "core/FloatPoint.h"

#include <QPoint>

#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

// Collects the outline of a shape as floating-point device pixels relative to
// an unturned box (centre and size fixed at creation), and delivers it as
// integer points turned by the shape's angle about the box centre.
//
// Outlines are described by straight points, polar points on the box's
// inscribed ellipse, Bezier curves of any degree, quarter arcs to a corner,
// parametric curves and elliptic arcs; every curve is flattened adaptively
// until the chord lies within 0.7 pixels (at most 16 halvings). Angles are
// degrees, clockwise on the screen (y grows downwards).
//
// Typical use: create for one outline, add points and curves, size an array
// from Count() and Output() it (or call Polygon()); Clear() reuses the builder
// for the next part of a multi-part shape.
class TFloatKontur
{
public:
    using CurveFunction = std::function<TFloatPoint(double t)>;

    TFloatKontur(float centerX, float centerY, float width, float height);

    float CenterX() const { return m_centerX; }
    float CenterY() const { return m_centerY; }
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    float Left() const { return m_centerX - m_width / 2; }
    float Top() const { return m_centerY - m_height / 2; }
    float Right() const { return m_centerX + m_width / 2; }
    float Bottom() const { return m_centerY + m_height / 2; }

    int Count() const { return int(m_points.size()); }
    const std::vector<TFloatPoint> &Points() const { return m_points; }
    void Clear() { m_points.clear(); }

    void AddPoint(float x, float y);
    void AddPoint(TFloatPoint p) { AddPoint(p.X, p.Y); }
    // A contour is one point list: moving and drawing a line are the same.
    void MoveTo(float x, float y) { AddPoint(x, y); }
    void LineTo(float x, float y) { AddPoint(x, y); }

    // (CenterX + cos a * r * Width, CenterY + sin a * r * Height); r = 0.5 lies
    // on the inscribed ellipse. Not added.
    TFloatPoint PolarPoint(float angleDeg, float r) const;
    void AddPolar(float angleDeg, float r) { AddPoint(PolarPoint(angleDeg, r)); }

    // A Bezier curve of degree n = size - 1 through the control points
    // P0 .. Pn; P0 is the current point and is not added again.
    void BezierTo(std::span<const TFloatPoint> controls);
    void BezierTo(std::initializer_list<TFloatPoint> controls)
    {
        BezierTo(std::span<const TFloatPoint>(controls.begin(), controls.size()));
    }
    // Cubic curves from the last point; an empty builder starts at the box
    // centre. A quarter arc puts its inner control points 0.552284 of the way
    // from the ends to the corner.
    void CubicTo(TFloatPoint c1, TFloatPoint c2, TFloatPoint end);
    void QuarterArcTo(TFloatPoint corner, TFloatPoint end);

    TFloatPoint MirrorX(TFloatPoint p) const { return { 2 * m_centerX - p.X, p.Y }; }
    TFloatPoint MirrorXY(TFloatPoint p) const { return { 2 * m_centerX - p.X, 2 * m_centerY - p.Y }; }

    // The flattened curve f(t) for t from t0 to t1, without the point at t0.
    void FunctionCurve(const CurveFunction &f, double t0, double t1);
    // Arcs of the ellipse in the box (x1, y1)-(x2, y2), angles in degrees.
    // EllipseArc runs from start to end as given, in either direction, with
    // radii |x2 - x1| / 2 and |y2 - y1| / 2. EllipseArcForward raises the end
    // by whole turns until it is at least the start (so it always runs
    // clockwise) and keeps the radii's signs (a box given right to left
    // mirrors the arc). The start point is not added.
    void EllipseArc(float x1, float y1, float x2, float y2, float startDeg, float endDeg);
    void EllipseArcForward(float x1, float y1, float x2, float y2, float startDeg, float endDeg);

    // Writes the points turned by |angleDeg| about the centre and rounded half
    // to even. Nothing for an empty builder; otherwise |target| must hold
    // exactly Count() points, or std::length_error "Punktarray ist nicht
    // richtig dimensioniert" is thrown.
    void Output(std::span<QPoint> target, float angleDeg) const;
    // The turned points as a new array of Count() points.
    std::vector<QPoint> Polygon(float angleDeg) const;

private:
    void ArcCurve(double startDeg, double endDeg);

    float m_centerX;
    float m_centerY;
    float m_width;
    float m_height;
    std::vector<TFloatPoint> m_points;
    float m_arcCenterX = 0;
    float m_arcCenterY = 0;
    float m_radiusX = 0;
    float m_radiusY = 0;
};
