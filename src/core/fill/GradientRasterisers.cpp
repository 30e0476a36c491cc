/*
 * Paints the gradient kinds on a GradientSurface as filled polygons and ellipses. Each function
 * works out a band count from the palette's Count and the available length divided by step. A
 * PaletteTableScope holds the palette at that count (and margin) while the bands are painted in
 * order. Radial and square bands are painted largest first, each over the last. The geometry comes
 * from GradientGeometry, so these bands fall where the smooth shadings put theirs.
 */
#include "core/fill/GradientRasterisers.h"

#include "core/fill/GradientGeometry.h"
#include "core/fill/GradientSurface.h"
#include "core/fill/Gradientpalette.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <numbers>

namespace {

using namespace GradientGeometry;

// The point num/den of the way from a to b, rounded; from (0,0) to (100,0) at 1/3 this is (33,0).
QPoint lerp(QPoint a, QPoint b, int num, int den)
{
    return { roundInt(a.x() + double(b.x() - a.x()) * num / den),
        roundInt(a.y() + double(b.y() - a.y()) * num / den) };
}

// Shared by the linear kinds: bands across the turned box. colorOf maps the
// band number to a table index.
template<typename ColorIndex>
void drawLinearBands(GradientSurface &surface, const QRect &r, TGradientpalette &palette, double winkel,
    double margin, int step, bool mirrored, ColorIndex colorOf)
{
    winkel = finiteAngle(winkel);
    const QPoint c(r.width() / 2, r.height() / 2);
    const auto [left, top, right, bottom] = boundsAbout(r, c, winkel);
    const QPoint shift = c + r.topLeft();
    // The corners of the turned bounding box in surface coordinates; the bands sweep from the
    // p0-p3 edge to the p1-p2 edge.
    const QPoint p0 = rotated({ left, top }, winkel) + shift;
    const QPoint p1 = rotated({ right, top }, winkel) + shift;
    const QPoint p2 = rotated({ right, bottom }, winkel) + shift;
    const QPoint p3 = rotated({ left, bottom }, winkel) + shift;

    // Example: a box 163 pixels across with step 3 allows at most 54 bands, fewer if Count is
    // smaller.
    const int n = std::min(palette.Count(), (right - left) / std::max(1, step));
    PaletteTableScope scope(palette);
    // A mirrored run needs only half the colours: with n = 7 the table has 4 entries, and colourOf
    // gives bands the indices 0,1,2,3,2,1,0.
    scope.set(mirrored ? (n + 1) / 2 : n, margin);
    QPoint prevA = p0;
    QPoint prevB = p3;
    for (int i = 0; i < n; ++i) {
        const QPoint a = lerp(p0, p1, i + 1, n);
        const QPoint b = lerp(p3, p2, i + 1, n);
        // Neighbouring bands share their cut points exactly, so rounding leaves no gaps between
        // them.
        const std::array<QPoint, 4> band { prevA, a, b, prevB };
        surface.FillPolygon(band, palette.GetColor(colorOf(i, n)));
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
    const int radius = radialRadius(r, c, abstandX, abstandY);
    // Two pixels past the farthest corner, so the largest circle covers the whole rectangle.
    const int outer = radius + 2;
    const int n = std::min(palette.Count(), radius / std::max(1, step));
    PaletteTableScope scope(palette);
    scope.set(n, margin);
    if (n <= 0)
        return;
    const double d = double(outer) / n;
    const QPoint centre = c + r.topLeft();
    for (int i = 0; i < n; ++i) {
        // Example: outer 100 and n = 4 give d = 25 and circles of radius 100, 75, 50 and 25. Each
        // covers the middle of the one before, so ring i keeps colour i.
        const int k = outer - int(std::trunc(i * d));
        surface.FillEllipse(
            centre.x() - k, centre.y() - k, centre.x() + k, centre.y() + k, palette.GetColor(i));
    }
}

void DrawConicalGradient(GradientSurface &surface, const QRect &r, TGradientpalette &palette, double abstandX,
    double abstandY, double winkel)
{
    winkel = finiteAngle(winkel);
    const QPoint centre = gradientCentre(r, abstandX, abstandY) + r.topLeft();
    // Longer than the rectangle's diagonal, so every triangle reaches past the edges from any
    // centre.
    const double t = double(r.width()) + r.height() + 1;
    // The table holds u + 1 colours, indices 0..u. Sector i is centred at winkel + i*s and its
    // mirror at winkel - i*s, so colour 0 runs along the angle and colour u lies opposite it; with
    // u = 90, each sector spans 2 degrees.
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
        surface.FillPolygon(sector, colour);
        surface.FillPolygon(mirror, colour);
    }
}

void DrawRectGradient(GradientSurface &surface, const QRect &r, TGradientpalette &palette, double abstandX,
    double abstandY, double winkel, double margin, int step)
{
    winkel = finiteAngle(winkel);
    const QPoint c = gradientCentre(r, abstandX, abstandY);
    const int reach = rectReach(r, c, winkel);
    const int n = std::min(palette.Count(), reach / std::max(1, step));
    PaletteTableScope scope(palette);
    scope.set(n, margin);
    if (n <= 0)
        return;
    const double d = double(reach) / n;
    const QPoint shift = c + r.topLeft();
    for (int i = 0; i < n; ++i) {
        // Example: reach 80 and n = 4 give half sides of 80, 60, 40 and 20, painted largest first.
        const double e = reach - i * d;
        // Offsets from the centre, truncated as pixel positions before the square is turned about
        // the centre.
        const int x0 = int(std::trunc(c.x() - e)) - c.x();
        const int x1 = int(std::trunc(c.x() + e)) - c.x();
        const int y0 = int(std::trunc(c.y() - e)) - c.y();
        const int y1 = int(std::trunc(c.y() + e)) - c.y();
        const std::array<QPoint, 4> square { rotated({ x0, y0 }, winkel) + shift,
            rotated({ x1, y0 }, winkel) + shift, rotated({ x1, y1 }, winkel) + shift,
            rotated({ x0, y1 }, winkel) + shift };
        surface.FillPolygon(square, palette.GetColor(i));
    }
}
