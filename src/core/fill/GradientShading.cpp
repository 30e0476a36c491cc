#include "core/fill/GradientShading.h"

#include "core/fill/GradientGeometry.h"
#include "core/fill/Gradientpalette.h"

#include <QColor>
#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

using namespace GradientGeometry;

// Colour levels (0..255) a shading may stray from the bands it replaces: the
// bands themselves step by one or two levels in a smooth run of 256, and each
// straight piece costs the PDF a function object on every label.
constexpr double StopTolerance = 2.0;
// The gap between the two stops of a visible band edge.
constexpr double Hair = 1e-5;

QPointF turned(QPointF p, double degrees)
{
    const double c = std::cos(radians(degrees));
    const double s = std::sin(radians(degrees));
    return { p.x() * c - p.y() * s, p.x() * s + p.y() * c };
}

using Rgb = std::array<double, 3>;

Rgb channels(TColor colour)
{
    return { double(colorRed(colour)), double(colorGreen(colour)), double(colorBlue(colour)) };
}

struct Vertex
{
    double x;
    Rgb colour;
};

void appendStop(QGradientStops &stops, double position, const Rgb &colour)
{
    position = std::clamp(position, 0.0, 1.0);
    if (!stops.isEmpty()) {
        if (position <= stops.back().first)
            position = stops.back().first + Hair;
        if (position > 1.0)
            return;
    }
    stops.append({ position,
        QColor::fromRgbF(float(std::clamp(colour[0], 0.0, 255.0) / 255), float(std::clamp(colour[1], 0.0, 255.0) / 255),
            float(std::clamp(colour[2], 0.0, 255.0) / 255)) });
}

// The band colours and edges shared by the radial and rectangular kinds:
// band i (outermost first) reaches from radii[i + 1] to radii[i], as a
// fraction of radii[0]; the stops run from the centre outwards.
QGradientStops centreOutStops(const TGradientpalette &palette, const std::vector<double> &radii)
{
    const int n = int(radii.size()) - 1;
    std::vector<TColor> colours;
    std::vector<double> edges;
    for (int i = n - 1; i >= 0; --i)
        colours.push_back(palette.GetColor(i));
    for (int i = n; i >= 0; --i)
        edges.push_back(radii[size_t(i)] / radii[0]);
    return BandStops(colours, edges, StopTolerance);
}

std::vector<GradientShadingPiece> linearPieces(const QRect &r, TGradientpalette &palette, double winkel,
    double margin, int step, bool mirrored)
{
    winkel = finiteAngle(winkel);
    const QPoint c(r.width() / 2, r.height() / 2);
    const auto [left, top, right, bottom] = boundsAbout(r, c, winkel);
    const int n = std::min(palette.Count(), (right - left) / std::max(1, step));
    if (n <= 0)
        return {};
    PaletteTableScope scope(palette);
    scope.set(mirrored ? (n + 1) / 2 : n, margin);
    std::vector<TColor> colours;
    std::vector<double> edges { 0.0 };
    for (int i = 0; i < n; ++i) {
        colours.push_back(palette.GetColor(mirrored ? std::min(i, n - 1 - i) : i));
        edges.push_back(double(i + 1) / n);
    }
    const QPointF shift = QPointF(c + r.topLeft());
    QLinearGradient gradient(turned(QPointF(left, 0), winkel) + shift, turned(QPointF(right, 0), winkel) + shift);
    gradient.setStops(BandStops(colours, edges, StopTolerance));
    return { { QPolygonF(QRectF(r)), gradient } };
}

std::vector<GradientShadingPiece> radialPieces(
    const QRect &r, TGradientpalette &palette, double abstandX, double abstandY, double margin, int step)
{
    const QPoint c = gradientCentre(r, abstandX, abstandY);
    const int radius = radialRadius(r, c, abstandX, abstandY);
    const int outer = radius + 2;
    const int n = std::min(palette.Count(), radius / std::max(1, step));
    if (n <= 0)
        return {};
    PaletteTableScope scope(palette);
    scope.set(n, margin);
    // The rasteriser's circles, largest first, each painted over by the next.
    const double d = double(outer) / n;
    std::vector<double> radii;
    for (int i = 0; i < n; ++i)
        radii.push_back(outer - std::trunc(i * d));
    radii.push_back(0);
    QRadialGradient gradient(QPointF(c + r.topLeft()), outer);
    gradient.setStops(centreOutStops(palette, radii));
    return { { QPolygonF(QRectF(r)), gradient } };
}

// Four triangles from the centre to the sides of the outermost square: in
// each the colour depends only on the distance to the centre across that
// side, which a linear shading from the centre to the side's middle gives.
std::vector<GradientShadingPiece> rectPieces(const QRect &r, TGradientpalette &palette, double abstandX,
    double abstandY, double winkel, double margin, int step)
{
    winkel = finiteAngle(winkel);
    const QPoint c = gradientCentre(r, abstandX, abstandY);
    const int reach = rectReach(r, c, winkel);
    const int n = std::min(palette.Count(), reach / std::max(1, step));
    if (n <= 0)
        return {};
    PaletteTableScope scope(palette);
    scope.set(n, margin);
    const double d = double(reach) / n;
    std::vector<double> radii;
    for (int i = 0; i < n; ++i)
        radii.push_back(reach - i * d);
    radii.push_back(0);
    const QGradientStops stops = centreOutStops(palette, radii);

    const QPointF centre(c + r.topLeft());
    const std::array<QPointF, 4> square { turned(QPointF(-reach, -reach), winkel) + centre,
        turned(QPointF(reach, -reach), winkel) + centre, turned(QPointF(reach, reach), winkel) + centre,
        turned(QPointF(-reach, reach), winkel) + centre };
    std::vector<GradientShadingPiece> pieces;
    for (size_t k = 0; k < 4; ++k) {
        const QPointF a = square[k];
        const QPointF b = square[(k + 1) % 4];
        // Each triangle reaches a pixel past its diagonals, so that no seam
        // of background shows where two meet.
        const QPointF along = (b - a) / std::max(1.0, std::hypot(b.x() - a.x(), b.y() - a.y()));
        QLinearGradient gradient(centre, (a + b) / 2);
        gradient.setStops(stops);
        pieces.push_back({ QPolygonF({ centre, a - along, b + along }), gradient });
    }
    return pieces;
}

} // namespace

bool HasSmoothShading(TGradienttyp typ)
{
    return typ == gtLinear || typ == gtLinearDoppelt || typ == gtRadial || typ == gtRect;
}

std::vector<GradientShadingPiece> GradientShadings(TGradienttyp typ, const QRect &r,
    TGradientpalette &palette, double abstandX, double abstandY, double winkel, double margin, int step)
{
    if (r.width() <= 0 || r.height() <= 0)
        return {};
    switch (typ) {
    case gtLinear:
        return linearPieces(r, palette, winkel, margin, step, false);
    case gtLinearDoppelt:
        return linearPieces(r, palette, winkel, margin, step, true);
    case gtRadial:
        return radialPieces(r, palette, abstandX, abstandY, margin, step);
    case gtRect:
        return rectPieces(r, palette, abstandX, abstandY, winkel, margin, step);
    default:
        return {};
    }
}

QGradientStops BandStops(std::span<const TColor> colours, std::span<const double> edges, double tolerance)
{
    QGradientStops stops;
    if (colours.empty() || edges.size() != colours.size() + 1)
        return stops;
    // The run as a polyline through the middle of every band; where a band
    // differs from its neighbour by more than twice the tolerance the step is
    // meant to be seen (few, wide bands), and the band's colour reaches out to
    // that edge. Smaller steps are the rounding of a smooth run.
    const auto stepAt = [&](size_t a, size_t b) {
        const Rgb x = channels(colours[a]);
        const Rgb y = channels(colours[b]);
        for (size_t k = 0; k < 3; ++k)
            if (std::abs(x[k] - y[k]) > 2 * tolerance)
                return true;
        return false;
    };
    std::vector<Vertex> run;
    run.reserve(colours.size() * 3);
    const size_t lastBand = colours.size() - 1;
    for (size_t i = 0; i < colours.size(); ++i) {
        const Rgb colour = channels(colours[i]);
        if (i == 0 || stepAt(i - 1, i))
            run.push_back({ edges[i], colour });
        run.push_back({ (edges[i] + edges[i + 1]) / 2, colour });
        if (i == lastBand || stepAt(i, i + 1))
            run.push_back({ edges[i + 1], colour });
    }
    // Straight pieces from an anchor, each as long as some line through the
    // anchor stays within the tolerance of every vertex it passes: the lines
    // that do form a narrowing range of slopes per channel.
    Vertex anchor = run.front();
    appendStop(stops, anchor.x, anchor.colour);
    constexpr double Infinite = std::numeric_limits<double>::infinity();
    Rgb low { -Infinite, -Infinite, -Infinite };
    Rgb high { Infinite, Infinite, Infinite };
    const Vertex *last = nullptr; // the farthest vertex the current piece covers
    auto endPiece = [&] {
        const double dx = last->x - anchor.x;
        Rgb end;
        for (size_t k = 0; k < 3; ++k) {
            const double slope = std::clamp((last->colour[k] - anchor.colour[k]) / dx, low[k], high[k]);
            end[k] = anchor.colour[k] + slope * dx;
        }
        anchor = { last->x, end };
        appendStop(stops, anchor.x, anchor.colour);
        low = { -Infinite, -Infinite, -Infinite };
        high = { Infinite, Infinite, Infinite };
        last = nullptr;
    };
    for (size_t j = 1; j < run.size(); ++j) {
        const Vertex &v = run[j];
        const double dx = v.x - anchor.x;
        if (dx <= 0) {
            // A step at the anchor's own place: a new anchor past it.
            bool same = true;
            for (size_t k = 0; k < 3; ++k)
                same = same && std::abs(v.colour[k] - anchor.colour[k]) <= tolerance;
            if (!same && last == nullptr) {
                anchor = { anchor.x + Hair, v.colour };
                appendStop(stops, anchor.x, anchor.colour);
            }
            continue;
        }
        Rgb newLow = low;
        Rgb newHigh = high;
        bool fits = true;
        // The corridor stays inside 0..255, so that no stop is clipped away
        // from the line the next piece starts on.
        for (size_t k = 0; k < 3; ++k) {
            const double least = std::max(0.0, v.colour[k] - tolerance);
            const double most = std::min(255.0, v.colour[k] + tolerance);
            newLow[k] = std::max(low[k], (least - anchor.colour[k]) / dx);
            newHigh[k] = std::min(high[k], (most - anchor.colour[k]) / dx);
            fits = fits && newLow[k] <= newHigh[k];
        }
        if (!fits && last != nullptr) {
            endPiece();
            --j; // the vertex starts the next piece
            continue;
        }
        low = newLow;
        high = newHigh;
        last = &v;
    }
    if (last != nullptr)
        endPiece();
    return stops;
}
