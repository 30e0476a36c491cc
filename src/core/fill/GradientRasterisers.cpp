#include "core/fill/GradientRasterisers.h"

#include "core/fill/GradientSurface.h"
#include "core/fill/Gradientpalette.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <numbers>

namespace {

int roundInt(double v)
{
    return int(std::nearbyint(v));
}

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

double clampOffset(double value)
{
    return std::isnan(value) ? 0.0 : std::clamp(value, -0.5, 0.5);
}

double finiteAngle(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

// Turns p about the origin, clockwise on the page for positive angles, and
// rounds each coordinate to the nearest pixel.
QPoint rotated(QPoint p, double degrees)
{
    const double c = std::cos(radians(degrees));
    const double s = std::sin(radians(degrees));
    return { roundInt(p.x() * c - p.y() * s), roundInt(p.x() * s + p.y() * c) };
}

// Bounding box of the four corners turned by -degrees, widened by one pixel on
// every side; returned as (left, top, right, bottom) relative to the origin.
std::array<int, 4> turnedBounds(const std::array<QPoint, 4> &corners, double degrees)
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
QPoint gradientCentre(const QRect &r, double abstandX, double abstandY)
{
    const int w = r.width();
    const int h = r.height();
    return { int(std::trunc(w * clampOffset(abstandX))) + w / 2,
        int(std::trunc(w * clampOffset(abstandY))) + h / 2 };
}

QPoint lerp(QPoint a, QPoint b, int num, int den)
{
    return { roundInt(a.x() + double(b.x() - a.x()) * num / den),
        roundInt(a.y() + double(b.y() - a.y()) * num / den) };
}

// Shared by the linear kinds: bands across the turned box. colourOf maps the
// band number to a table index.
template<typename ColourIndex>
void drawLinearBands(GradientSurface &surface, const QRect &r, TGradientpalette &palette, double winkel,
    double margin, int step, bool mirrored, ColourIndex colourOf)
{
    winkel = finiteAngle(winkel);
    const int w = r.width();
    const int h = r.height();
    const QPoint c(w / 2, h / 2);
    const std::array<QPoint, 4> corners { QPoint(0, 0) - c, QPoint(w, 0) - c, QPoint(w, h) - c,
        QPoint(0, h) - c };
    const auto [left, top, right, bottom] = turnedBounds(corners, winkel);
    const QPoint shift = c + r.topLeft();
    const QPoint p0 = rotated({ left, top }, winkel) + shift;
    const QPoint p1 = rotated({ right, top }, winkel) + shift;
    const QPoint p2 = rotated({ right, bottom }, winkel) + shift;
    const QPoint p3 = rotated({ left, bottom }, winkel) + shift;

    const int n = std::min(palette.Count(), (right - left) / std::max(1, step));
    PaletteTableScope scope(palette);
    scope.set(mirrored ? (n + 1) / 2 : n, margin);
    QPoint prevA = p0;
    QPoint prevB = p3;
    for (int i = 0; i < n; ++i) {
        const QPoint a = lerp(p0, p1, i + 1, n);
        const QPoint b = lerp(p3, p2, i + 1, n);
        const std::array<QPoint, 4> band { prevA, a, b, prevB };
        surface.fillPolygon(band, palette.GetColor(colourOf(i, n)));
        prevA = a;
        prevB = b;
    }
}

} // namespace

void DrawLinearGradient(GradientSurface &surface, const QRect &r, TGradientpalette &palette, double winkel,
    double margin, int step)
{
    drawLinearBands(surface, r, palette, winkel, margin, step, false, [](int i, int) { return i; });
}

void DrawDoubleLinearGradient(GradientSurface &surface, const QRect &r, TGradientpalette &palette,
    double winkel, double margin, int step)
{
    drawLinearBands(
        surface, r, palette, winkel, margin, step, true, [](int i, int n) { return std::min(i, n - 1 - i); });
}

void DrawRadialGradient(GradientSurface &surface, const QRect &r, TGradientpalette &palette, double abstandX,
    double abstandY, double margin, int step)
{
    const QPoint c = gradientCentre(r, abstandX, abstandY);
    // The corner farthest from the centre decides the radius.
    const int farX = clampOffset(abstandX) > 0 ? 0 : r.width();
    const int farY = clampOffset(abstandY) > 0 ? 0 : r.height();
    const int radius = int(std::hypot(double(c.x() - farX), double(c.y() - farY)));
    const int outer = radius + 2;
    const int n = std::min(palette.Count(), radius / std::max(1, step));
    PaletteTableScope scope(palette);
    scope.set(n, margin);
    if (n <= 0)
        return;
    const double d = double(outer) / n;
    const QPoint centre = c + r.topLeft();
    for (int i = 0; i < n; ++i) {
        const int k = outer - int(std::trunc(i * d));
        surface.fillEllipse(
            centre.x() - k, centre.y() - k, centre.x() + k, centre.y() + k, palette.GetColor(i));
    }
}

void DrawConicalGradient(GradientSurface &surface, const QRect &r, TGradientpalette &palette, double abstandX,
    double abstandY, double winkel)
{
    winkel = finiteAngle(winkel);
    const QPoint centre = gradientCentre(r, abstandX, abstandY) + r.topLeft();
    const double t = double(r.width()) + r.height() + 1;
    const int u = std::min(palette.Count(), 90);
    if (u < 1)
        return;
    PaletteTableScope scope(palette);
    scope.setCount(u + 1);
    const double s = 180.0 / u;
    auto pointAt = [&](double degrees) {
        const double a = radians(degrees);
        return centre + QPoint(int(std::trunc(std::cos(a) * t)), int(std::trunc(std::sin(a) * t)));
    };
    for (int i = 0; i <= u; ++i) {
        const TColor colour = palette.GetColor(i);
        const std::array<QPoint, 3> sector { centre, pointAt(winkel + (i - 0.5) * s),
            pointAt(winkel + (i + 0.5) * s) };
        const std::array<QPoint, 3> mirror { centre, pointAt(winkel + 360 - (i - 0.5) * s),
            pointAt(winkel + 360 - (i + 0.5) * s) };
        surface.fillPolygon(sector, colour);
        surface.fillPolygon(mirror, colour);
    }
}

void DrawRectGradient(GradientSurface &surface, const QRect &r, TGradientpalette &palette, double abstandX,
    double abstandY, double winkel, double margin, int step)
{
    winkel = finiteAngle(winkel);
    const QPoint c = gradientCentre(r, abstandX, abstandY);
    const int w = r.width();
    const int h = r.height();
    const std::array<QPoint, 4> corners { QPoint(0, 0) - c, QPoint(w, 0) - c, QPoint(w, h) - c,
        QPoint(0, h) - c };
    const auto [left, top, right, bottom] = turnedBounds(corners, winkel);
    const int reach = std::max({ -left, right, -top, bottom });
    const int n = std::min(palette.Count(), reach / std::max(1, step));
    PaletteTableScope scope(palette);
    scope.set(n, margin);
    if (n <= 0)
        return;
    const double d = double(reach) / n;
    const QPoint shift = c + r.topLeft();
    for (int i = 0; i < n; ++i) {
        const double e = reach - i * d;
        const int x0 = int(std::trunc(c.x() - e)) - c.x();
        const int x1 = int(std::trunc(c.x() + e)) - c.x();
        const int y0 = int(std::trunc(c.y() - e)) - c.y();
        const int y1 = int(std::trunc(c.y() + e)) - c.y();
        const std::array<QPoint, 4> square { rotated({ x0, y0 }, winkel) + shift,
            rotated({ x1, y0 }, winkel) + shift, rotated({ x1, y1 }, winkel) + shift,
            rotated({ x0, y1 }, winkel) + shift };
        surface.fillPolygon(square, palette.GetColor(i));
    }
}
