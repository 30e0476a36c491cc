#include "core/fill/GradientShading.h"

#include "core/fill/GradientGeometry.h"
#include "core/fill/Gradientpalette.h"

#include <QColor>
#include <QHash>
#include <QMutex>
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
// straight piece costs the PDF a function object on every label (Qt's PDF
// writer shares none between two fills). The palette eases between its
// entries (smooth step), so its runs are curves, not straight lines: at one
// level an eased run takes about nine pieces, at two levels five, and a
// card sheet's PDF grows by some 170 bytes a piece and label.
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


// What the stops of a colour run depend on, as bytes.
QByteArray stopsKey(std::span<const TColor> colours, std::span<const double> edges, double tolerance)
{
    QByteArray key;
    key.reserve(qsizetype(colours.size_bytes() + edges.size_bytes() + sizeof tolerance));
    key.append(reinterpret_cast<const char *>(colours.data()), qsizetype(colours.size_bytes()));
    key.append(reinterpret_cast<const char *>(edges.data()), qsizetype(edges.size_bytes()));
    key.append(reinterpret_cast<const char *>(&tolerance), sizeof tolerance);
    return key;
}

// The slopes of the lines from |start| at v[from] that stay within the
// tolerance of channel k at every vertex after it up to v[to].
struct Corridor
{
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();

    bool add(const Vertex &from, double start, const Vertex &v, size_t k, double tolerance)
    {
        // The corridor stays inside 0..255, so that no stop is clipped away
        // from the line the next piece starts on.
        const double dx = v.x - from.x;
        const double least = std::max(0.0, v.colour[k] - tolerance);
        const double most = std::min(255.0, v.colour[k] + tolerance);
        const double newLow = std::max(low, (least - start) / dx);
        const double newHigh = std::min(high, (most - start) / dx);
        if (newLow > newHigh)
            return false;
        low = newLow;
        high = newHigh;
        return true;
    }
};

// The last vertex a straight piece of channel k from |start| at v[from] can
// reach.
size_t reach(std::span<const Vertex> v, size_t from, double start, size_t k, double tolerance)
{
    Corridor corridor;
    size_t last = from;
    for (size_t i = from + 1; i < v.size() && corridor.add(v[from], start, v[i], k, tolerance); ++i)
        last = i;
    return last;
}

// Of the values from |least| to |most| for channel k at v[at], the one from
// which the next piece reaches farthest (nearest the band's colour among
// equals), and how far that is.
std::pair<double, size_t> bestStart(
    std::span<const Vertex> v, size_t at, size_t k, double least, double most, double tolerance)
{
    constexpr int Tries = 8;
    const double wanted = std::clamp(v[at].colour[k], least, most);
    std::pair<double, size_t> best { wanted, reach(v, at, wanted, k, tolerance) };
    for (int t = 0; t <= Tries; ++t) {
        const double value = least + (most - least) * t / Tries;
        const size_t r = reach(v, at, value, k, tolerance);
        if (r > best.second || (r == best.second && std::abs(value - wanted) < std::abs(best.first - wanted)))
            best = { value, r };
    }
    return best;
}

// Stops for a run whose places rise strictly: straight pieces that stay
// within the tolerance of every vertex, as few as a greedy search with one
// piece of look-ahead finds. Each piece runs as far as the vertices allow,
// or a little less where the next piece then gets farther; where a piece ends
// (and the run starts) its colour is chosen within the tolerance so that the
// next piece gets farthest. Ending each piece on the band's own colour
// instead costs a third more pieces on the eased runs of the palette.
void fitSmoothRun(std::span<const Vertex> v, double tolerance, QGradientStops &stops)
{
    constexpr size_t Shorter = 12; // how much shorter a piece may be tried
    if (v.empty())
        return;
    const size_t last = v.size() - 1;
    Rgb start;
    for (size_t k = 0; k < 3; ++k) {
        const double c = v[0].colour[k];
        start[k] = bestStart(v, 0, k, std::max(0.0, c - tolerance), std::min(255.0, c + tolerance), tolerance).first;
    }
    appendStop(stops, v[0].x, start);
    size_t at = 0;
    while (at < last) {
        // The next vertex is always within reach (a line can meet any value
        // there); the floor only keeps the search moving.
        size_t farthest = last;
        for (size_t k = 0; k < 3; ++k)
            farthest = std::min(farthest, reach(v, at, start[k], k, tolerance));
        farthest = std::max(farthest, at + 1);
        // The corridors of every end tried, from the nearest on.
        const size_t first = farthest - std::min(farthest - at - 1, Shorter);
        std::array<Corridor, 3> corridors;
        for (size_t i = at + 1; i < first; ++i)
            for (size_t k = 0; k < 3; ++k)
                corridors[k].add(v[at], start[k], v[i], k, tolerance);
        size_t bestEnd = farthest;
        size_t bestNext = 0;
        Rgb bestColour {};
        for (size_t end = first; end <= farthest; ++end) {
            const double dx = v[end].x - v[at].x;
            Rgb colour;
            size_t next = last;
            for (size_t k = 0; k < 3; ++k) {
                corridors[k].add(v[at], start[k], v[end], k, tolerance);
                // Within the corridor, which lies within the band's tolerance.
                const double c = v[end].colour[k];
                double least = std::max({ start[k] + corridors[k].low * dx, c - tolerance, 0.0 });
                double most = std::min({ start[k] + corridors[k].high * dx, c + tolerance, 255.0 });
                if (!(least <= most))
                    least = most = std::clamp(c, 0.0, 255.0);
                if (end == last) {
                    colour[k] = std::clamp(v[end].colour[k], least, most);
                    continue;
                }
                const auto [value, reached] = bestStart(v, end, k, least, most, tolerance);
                colour[k] = value;
                next = std::min(next, reached);
            }
            if (end == last || next >= bestNext) {
                bestEnd = end;
                bestNext = next;
                bestColour = colour;
            }
            if (end == last)
                break;
        }
        at = bestEnd;
        start = bestColour;
        appendStop(stops, v[at].x, start);
    }
}

QGradientStops fittedStops(std::span<const TColor> colours, std::span<const double> edges, double tolerance)
{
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
    QGradientStops stops;
    std::vector<Vertex> run;
    const size_t lastBand = colours.size() - 1;
    for (size_t i = 0; i < colours.size(); ++i) {
        const Rgb colour = channels(colours[i]);
        if (i == 0 || stepAt(i - 1, i))
            run.push_back({ edges[i], colour });
        run.push_back({ (edges[i] + edges[i + 1]) / 2, colour });
        if (i == lastBand || stepAt(i, i + 1)) {
            run.push_back({ edges[i + 1], colour });
            // A visible step ends the smooth run; the next starts a hair
            // past it. Bands too narrow to have a place of their own (edges
            // that meet) are left out.
            std::vector<Vertex> rising;
            for (const Vertex &vertex : run)
                if (rising.empty() || vertex.x > rising.back().x)
                    rising.push_back(vertex);
            fitSmoothRun(rising, tolerance, stops);
            run.clear();
        }
    }
    return stops;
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
    if (colours.empty() || edges.size() != colours.size() + 1)
        return {};
    const QByteArray key = stopsKey(colours, edges, tolerance);
    static QMutex mutex;
    static QHash<QByteArray, QGradientStops> known;
    {
        const QMutexLocker lock(&mutex);
        if (const auto found = known.constFind(key); found != known.constEnd())
            return *found;
    }
    const QGradientStops stops = fittedStops(colours, edges, tolerance);
    const QMutexLocker lock(&mutex);
    // A job draws a handful of gradients over and over; a design with many
    // starts the table afresh now and then.
    if (known.size() >= 64)
        known.clear();
    known.insert(key, stops);
    return stops;
}
