#pragma once

// The geometry the gradient rasterisers and the smooth shadings share, so
// that both put bands and colours in the same places.
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <numbers>

namespace GradientGeometry {

inline int roundInt(double v)
{
    return int(std::nearbyint(v));
}

inline double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

inline double clampOffset(double value)
{
    return std::isnan(value) ? 0.0 : std::clamp(value, -0.5, 0.5);
}

inline double finiteAngle(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

// Turns p about the origin, clockwise on the page for positive angles, and
// rounds each coordinate to the nearest pixel.
inline QPoint rotated(QPoint p, double degrees)
{
    const double c = std::cos(radians(degrees));
    const double s = std::sin(radians(degrees));
    return { roundInt(p.x() * c - p.y() * s), roundInt(p.x() * s + p.y() * c) };
}

// Bounding box of the four corners turned by -degrees, widened by one pixel on
// every side; returned as (left, top, right, bottom) relative to the origin.
inline std::array<int, 4> turnedBounds(const std::array<QPoint, 4> &corners, double degrees)
{
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const QPoint &corner : corners) {
        const QPoint p = rotated(corner, -degrees);
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return { left - 1, top - 1, right + 1, bottom + 1 };
}

// The gradient centre relative to r's top-left; both offsets scale with the
// width.
inline QPoint gradientCentre(const QRect &r, double abstandX, double abstandY)
{
    const int w = r.width();
    const int h = r.height();
    return { int(std::trunc(w * clampOffset(abstandX))) + w / 2,
        int(std::trunc(w * clampOffset(abstandY))) + h / 2 };
}

// The box's corners about |centre| (relative to r's top-left), turned by
// -degrees and bounded as turnedBounds does.
inline std::array<int, 4> boundsAbout(const QRect &r, QPoint centre, double degrees)
{
    const int w = r.width();
    const int h = r.height();
    const std::array<QPoint, 4> corners { QPoint(0, 0) - centre, QPoint(w, 0) - centre, QPoint(w, h) - centre,
        QPoint(0, h) - centre };
    return turnedBounds(corners, degrees);
}

// The radial kind's radius: the distance from the centre (relative to r's
// top-left) to the corner farthest from it.
inline int radialRadius(const QRect &r, QPoint centre, double abstandX, double abstandY)
{
    const int farX = clampOffset(abstandX) > 0 ? 0 : r.width();
    const int farY = clampOffset(abstandY) > 0 ? 0 : r.height();
    return int(std::hypot(double(centre.x() - farX), double(centre.y() - farY)));
}

// The rectangular kind's half side: the turned box's farthest edge from the
// centre.
inline int rectReach(const QRect &r, QPoint centre, double winkel)
{
    const auto [left, top, right, bottom] = boundsAbout(r, centre, winkel);
    return std::max({ -left, right, -top, bottom });
}

} // namespace GradientGeometry
