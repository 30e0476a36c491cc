/*
 * Builds outlines as floating-point points and outputs them rotated and rounded. Curves go through
 * CurveFlattening::Flatten with a sink that calls AddPoint. The elliptic arcs first store their
 * centre and radii in members that ArcCurve's lambda reads, so those members must be set before
 * ArcCurve runs. Sine and cosine for Output are cached per thread for the last angle used.
 */
#include "text/FloatKontur.h"

#include "core/Rounding.h"
#include "text/CurveFlattening.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
// Capacity grows by a fixed 100 points each time, not geometrically.
constexpr size_t kGrowStep = 100;
constexpr float kQuarterArcFactor = 0.552284f;

// The rotation of the last Output, shared by all builders of the thread:
// shapes are output many times at one angle.
struct RotationCache
{
    float angle = 0;
    double cs = 1;
    double sn = 0;
};

const RotationCache &RotationFor(float angleDeg)
{
    thread_local RotationCache cache;
    // Exact float comparison against only the last angle. The starting angle 0 already matches cs
    // 1 and sn 0, and alternating between two angles recomputes on every call.
    if (cache.angle != angleDeg) {
        cache.angle = angleDeg;
        cache.cs = std::cos(angleDeg * kDegToRad);
        cache.sn = std::sin(angleDeg * kDegToRad);
    }
    return cache;
}

} // namespace

TFloatKontur::TFloatKontur(float centerX, float centerY, float width, float height)
    : m_centerX(centerX)
    , m_centerY(centerY)
    , m_width(width)
    , m_height(height)
{
    m_points.reserve(kGrowStep);
}

void TFloatKontur::AddPoint(float x, float y)
{
    // Example: at 100 points with capacity 100, capacity becomes 200; at 200 it becomes 300.
    if (m_points.size() == m_points.capacity())
        m_points.reserve(m_points.size() + kGrowStep);
    m_points.push_back(TFloatPoint { x, y });
}

TFloatPoint TFloatKontur::PolarPoint(float angleDeg, float r) const
{
    const double a = angleDeg * kDegToRad;
    // Example: centre (50, 50), width 40, height 20, angle 90 and r 0.5 give about (50, 60).
    return TFloatPoint { float(m_centerX + std::cos(a) * r * m_width), float(m_centerY + std::sin(a) * r * m_height) };
}

void TFloatKontur::BezierTo(std::span<const TFloatPoint> controls)
{
    // Fewer than two control points add nothing.
    if (controls.size() < 2)
        return;
    const int count = int(controls.size());
    const auto eval = [&](double t) { return CurveFlattening::BezierPoint(controls, count, t); };
    const auto sink = [this](TFloatPoint p) { AddPoint(p); };
    CurveFlattening::Flatten(eval, 0.0, 1.0, sink);
}

void TFloatKontur::CubicTo(TFloatPoint c1, TFloatPoint c2, TFloatPoint end)
{
    // An empty builder adds the box centre as a real first point, which becomes the curve's start.
    if (m_points.empty())
        AddPoint(m_centerX, m_centerY);
    const TFloatPoint s = m_points.back();
    BezierTo({ s, c1, c2, end });
}

void TFloatKontur::QuarterArcTo(TFloatPoint corner, TFloatPoint end)
{
    if (m_points.empty())
        AddPoint(m_centerX, m_centerY);
    const TFloatPoint s = m_points.back();
    // Example: s (0, 0), corner (10, 0) and end (10, 10) give first (5.52284, 0) and second (10,
    // 4.47716).
    const TFloatPoint first { s.X + (corner.X - s.X) * kQuarterArcFactor, s.Y + (corner.Y - s.Y) * kQuarterArcFactor };
    const TFloatPoint second { end.X + (corner.X - end.X) * kQuarterArcFactor,
        end.Y + (corner.Y - end.Y) * kQuarterArcFactor };
    BezierTo({ s, first, second, end });
}

void TFloatKontur::FunctionCurve(const CurveFunction &f, double t0, double t1)
{
    // An empty function adds nothing.
    if (!f)
        return;
    const auto sink = [this](TFloatPoint p) { AddPoint(p); };
    CurveFlattening::Flatten(f, t0, t1, sink);
}

void TFloatKontur::ArcCurve(double startDeg, double endDeg)
{
    // t is in degrees; the centre and radii are taken from the members at the time of the call.
    const auto f = [this](double t) {
        const double a = t * kDegToRad;
        return TFloatPoint { float(m_arcCenterX + std::cos(a) * m_radiusX), float(m_arcCenterY + std::sin(a) * m_radiusY) };
    };
    const auto sink = [this](TFloatPoint p) { AddPoint(p); };
    CurveFlattening::Flatten(f, startDeg, endDeg, sink);
}

void TFloatKontur::EllipseArc(float x1, float y1, float x2, float y2, float startDeg, float endDeg)
{
    m_arcCenterX = (x1 + x2) / 2;
    m_arcCenterY = (y1 + y2) / 2;
    // Absolute radii, so a box given right to left draws the same arc.
    m_radiusX = std::fabs(x2 - x1) / 2;
    m_radiusY = std::fabs(y2 - y1) / 2;
    ArcCurve(startDeg, endDeg);
}

void TFloatKontur::EllipseArcForward(float x1, float y1, float x2, float y2, float startDeg, float endDeg)
{
    m_arcCenterX = (x1 + x2) / 2;
    m_arcCenterY = (y1 + y2) / 2;
    // Signed radii: with x2 < x1 the arc is mirrored about the vertical axis.
    m_radiusX = (x2 - x1) / 2;
    m_radiusY = (y2 - y1) / 2;
    double end = endDeg;
    // Whole turns at once: angles come from stored handles and need no loop.
    if (end < startDeg && std::isfinite(end) && std::isfinite(startDeg))
        end += std::ceil((double(startDeg) - end) / 360.0) * 360.0;
    ArcCurve(startDeg, end);
}

void TFloatKontur::Output(std::span<QPoint> target, float angleDeg) const
{
    // An empty builder returns before the size check, so a target of any size is accepted.
    if (m_points.empty())
        return;
    if (target.size() != m_points.size())
        throw std::length_error("Punktarray ist nicht richtig dimensioniert");
    const RotationCache &r = RotationFor(angleDeg);
    for (size_t i = 0; i < m_points.size(); ++i) {
        const double dx = double(m_points[i].X) - m_centerX;
        const double dy = double(m_points[i].Y) - m_centerY;
        // x' = cx + cos·dx − sin·dy and y' = cy + sin·dx + cos·dy. With y growing downwards, the
        // point (cx + 10, cy) at 90 degrees goes to (cx, cy + 10). Halves round to even: 2.5 gives
        // 2 and 3.5 gives 4.
        target[i] = QPoint(
            RoundHalfEven(m_centerX + r.cs * dx - r.sn * dy), RoundHalfEven(m_centerY + r.sn * dx + r.cs * dy));
    }
}

std::vector<QPoint> TFloatKontur::Polygon(float angleDeg) const
{
    // Sized from the point count, so Output's size check always passes.
    std::vector<QPoint> result(m_points.size());
    Output(result, angleDeg);
    return result;
}
