/*
 * Implements the word-art effects. The identity base keeps the adjustment handles, and each
 * catalogue effect is a TWACurveTransform built from a static description whose curve function
 * turns handle 0's U and V and handle 1's U into a top and a bottom curve. A handle change sets
 * Dirty, so the next Top, Bottom or MapPoint call rebuilds both curves before interpolating
 * between them. A process-wide factory, filled on first use, maps upper-cased class names to
 * creators: the identity first, then every catalogue entry. A separate fixed list gives the order
 * of the dialog's grid.
 */
#include "text/WordartTransform.h"

#include "core/localisation/Localizer.h"

#include <QHash>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <numbers>

TWordartTransform::~TWordartTransform() = default;

void TWordartTransform::SetHandle(int index, const TShapeHandle &handle)
{
    // Indexes outside the fixed-size block are dropped without touching Dirty. This check does not
    // compare against HandleCount, so a slot beyond the current count can still be written.
    if (index < 0 || index >= kMaxAdjustHandles)
        return;
    m_handles.Handles[size_t(index)] = handle;
    Dirty = true;
}

void TWordartTransform::SetHandles(const TShapeHandleBlock &block)
{
    // Replaces the handle count as well as the values, so an effect can receive a block with a
    // different number of handles.
    m_handles = block;
    Dirty = true;
}

void TWordartTransform::AddOffsetHandle(float u, float uMin, float uMax, float v, float vMin, float vMax)
{
    // Unlike SetHandle, adding a handle leaves Dirty as it is. This does no harm at construction,
    // because Dirty starts out true.
    m_handles.AddOffsetHandle(u, uMin, uMax, v, vMin, vMax);
}

void TWordartTransform::AddPolarHandle(float u, float uMin, float uMax, float v, float vMin, float vMax)
{
    m_handles.AddPolarHandle(u, uMin, uMax, v, vMin, vMax);
}

float TWordartTransform::U(int index) const
{
    // A handle the block does not hold reads as 0, so a curve function that takes w from handle 1
    // gets 0 for an effect with only one handle.
    return index < m_handles.HandleCount ? m_handles.Handles[size_t(index)].A : 0.0f;
}

float TWordartTransform::V(int index) const
{
    return index < m_handles.HandleCount ? m_handles.Handles[size_t(index)].B : 0.0f;
}

// --- curves ------------------------------------------------------------------

TFloatPoint PolylinePoint(const std::vector<TFloatPoint> &points, float x)
{
    // An empty polyline has no point to return and gives the default point.
    if (points.empty())
        return {};
    const int n = int(points.size()) - 1;
    // The negated comparison also sends NaN to the first point. A single-point polyline (n == 0)
    // has no segment, so it always gives that point.
    if (!(x > 0) || n == 0)
        return points.front();
    if (x >= 1)
        return points.back();
    // For example, 3 points (n = 2) and x = 0.75 give s = 1.5, i = 1 and f = 0.5, which is the
    // midpoint between P1 and P2. The min keeps i at n - 1 or below if rounding pushes s up to n.
    const double s = double(x) * n;
    const int i = std::min(int(s), n - 1);
    const double f = s - i;
    const TFloatPoint &a = points[size_t(i)];
    const TFloatPoint &b = points[size_t(i) + 1];
    return { float(a.X + (b.X - a.X) * f), float(a.Y + (b.Y - a.Y) * f) };
}

std::vector<TFloatPoint> ArcResample(const std::vector<TFloatPoint> &points, int pieces)
{
    // Fewer than one piece cannot be cut, so the input is returned unchanged.
    if (points.empty() || pieces < 1)
        return points;
    // lengths[i] is the running arc length from the first point up to point i.
    std::vector<double> lengths(points.size(), 0.0);
    for (size_t i = 1; i < points.size(); ++i)
        lengths[i] = lengths[i - 1] + std::hypot(points[i].X - points[i - 1].X, points[i].Y - points[i - 1].Y);
    const double total = lengths.back();
    std::vector<TFloatPoint> result;
    result.reserve(size_t(pieces) + 1);
    result.push_back(points.front());
    // A polyline of zero length (or one whose length is NaN) has nowhere to place the cuts, so all
    // pieces + 1 points are the first point.
    if (!(total > 0)) {
        result.resize(size_t(pieces) + 1, points.front());
        return result;
    }
    // The segment index only moves forward, because the targets grow with k; the whole walk is
    // linear in the number of points.
    size_t segment = 1;
    for (int k = 1; k < pieces; ++k) {
        // Example: (0,0), (1,0), (1,1) with 4 pieces has total 2. Targets 0.5, 1 and 1.5 give
        // (0.5,0), (1,0) and (1,0.5), and the two ends complete the 5 points.
        const double at = total * k / pieces;
        while (segment + 1 < points.size() && lengths[segment] < at)
            ++segment;
        const double span = lengths[segment] - lengths[segment - 1];
        // A zero-length segment (repeated points) would divide by zero, so it takes its start
        // point. The clamp guards against the walk stopping at the last segment when a target lies
        // slightly past it.
        const double f = span > 0 ? std::clamp((at - lengths[segment - 1]) / span, 0.0, 1.0) : 0.0;
        const TFloatPoint &a = points[segment - 1];
        const TFloatPoint &b = points[segment];
        result.push_back({ float(a.X + (b.X - a.X) * f), float(a.Y + (b.Y - a.Y) * f) });
    }
    // The last point is appended directly, so rounding in the cumulative lengths can never move
    // the end.
    result.push_back(points.back());
    return result;
}

TWACurveTransform::TWACurveTransform(const Description &description)
    : m_description(description)
{
    // The description stays referenced, not copied, for the transform's lifetime. This relies on
    // it living in the static catalogue. Dirty stays true from its default, so the first mapping
    // builds the curves.
    if (m_description.handles)
        m_description.handles(*this);
}

void TWACurveTransform::Build()
{
    Dirty = false;
    // Both curves are reset first: top to the line y = 0 and bottom to the line y = 1. A curve
    // function that sets only one of them leaves the other at this default.
    m_top = TWACurve();
    m_bottom = TWACurve::Line({ 0, 1 }, { 1, 1 });
    // Handle 1's V is not passed; only the sine effects read the third value, w.
    m_description.curves(U(0), V(0), U(1), m_top, m_bottom);
    // The top curve cannot refer to itself.
    if (m_top.kind == TWACurve::TopMoved)
        m_top = TWACurve();
}

// A segment is not clamped and extrapolates outside [0, 1]. A polyline clamps through
// PolylinePoint.
TFloatPoint TWACurveTransform::CurvePoint(const TWACurve &curve, float x) const
{
    switch (curve.kind) {
    case TWACurve::Segment: {
        const TFloatPoint &p = curve.points[0];
        const TFloatPoint &q = curve.points[1];
        return { p.X + (q.X - p.X) * x, p.Y + (q.Y - p.Y) * x };
    }
    case TWACurve::Polyline:
        return PolylinePoint(curve.points, x);
    case TWACurve::TopMoved: {
        // A moved curve is the top curve's point plus the offset. This is why Build forbids the
        // top itself from being TopMoved, which would recurse without end.
        const TFloatPoint t = CurvePoint(m_top, x);
        return { t.X + curve.offset.X, t.Y + curve.offset.Y };
    }
    }
    return {};
}

TFloatPoint TWACurveTransform::Top(float x)
{
    if (Dirty)
        Build();
    return CurvePoint(m_top, x);
}

TFloatPoint TWACurveTransform::Bottom(float x)
{
    if (Dirty)
        Build();
    return CurvePoint(m_bottom, x);
}

void TWACurveTransform::MapPoint(float &x, float &y)
{
    // Top rebuilds the curves if needed, so Bottom always reads curves built from the same handle
    // values.
    const TFloatPoint t = Top(x);
    const TFloatPoint b = Bottom(x);
    // x is overwritten first, but neither line reads x, and both read the original y. Example for
    // TWAScherung with u = 0.1: (0, 1) maps to the point of the segment from (0,0) to (0.2,1) at
    // 1, which is (0.2, 1).
    x = t.X + (b.X - t.X) * y;
    y = t.Y + (b.Y - t.Y) * y;
}

// --- the catalogue -------------------------------------------------------------

namespace {

using Points = std::vector<TFloatPoint>;

double Rad(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

TFloatPoint Pt(double x, double y)
{
    return { float(x), float(y) };
}

// A handle-0 offset handle with U fixed at |u| and V in [vMin, vMax].
std::function<void(TWordartTransform &)> FixedU(float u, float v, float vMin, float vMax)
{
    // uMin == uMax == u pins the handle horizontally, so only V can be dragged.
    return [=](TWordartTransform &t) { t.AddOffsetHandle(u, u, u, v, vMin, vMax); };
}

Points Quadratic(TFloatPoint p0, TFloatPoint p1, TFloatPoint p2, double t0, double step, int count)
{
    Points points;
    for (int i = 0; i < count; ++i) {
        const double t = t0 + step * i;
        // These are the Bernstein weights of a quadratic Bézier; count points start at parameter
        // t0 and are spaced by step.
        const double a = (1 - t) * (1 - t), b = 2 * t * (1 - t), c = t * t;
        points.push_back(Pt(a * p0.X + b * p1.X + c * p2.X, a * p0.Y + b * p1.Y + c * p2.Y));
    }
    return points;
}

// The bottom curve of the two crooked effects.
TWACurve CrookedBottom(double h)
{
    // The first half runs over t = 0..1 in 11 points. The second half starts at t = 0.1 so that
    // the shared point (0.5, 1) is not repeated. The 21 points are then resampled to 20 pieces of
    // equal length.
    Points points = Quadratic(Pt(0, 1 - 0.4 * h), Pt(0.25, 1), Pt(0.5, 1), 0, 0.1, 11);
    const Points second = Quadratic(Pt(0.5, 1), Pt(0.75, 1), Pt(1, 1 - 0.4 * h), 0.1, 0.1, 10);
    points.insert(points.end(), second.begin(), second.end());
    return TWACurve::Poly(ArcResample(points, 20));
}

// 51 points (x, f(x)) for x = 0, 0.02, ..., 1, resampled to 50 pieces.
template <typename F> TWACurve Parabola(F f)
{
    Points points;
    for (int i = 0; i <= 50; ++i) {
        const double x = i / 50.0;
        points.push_back(Pt(x, f(x)));
    }
    // Resampling by arc length gives every piece an equal share of x as well as equal length.
    // Without it the steep edges of the parabola would stretch the text there.
    return TWACurve::Poly(ArcResample(points, 50));
}

// The sine effects: |count| + 1 points over the x range the second handle
// leaves, |periods| full waves, the bottom the top moved by (2w, 1 - 2h).
void Sine(float v, float w, int count, double degreesPerPoint, double sign, TWACurve &top, TWACurve &bottom)
{
    // Example with the default handles (v = -0.35, w = 0): h = 0.15, so the top swings between 0
    // and 0.3 and the bottom lies 0.7 lower. This keeps both curves inside the square.
    const double h = v + 0.5;
    // A positive w narrows the top to [0, 1 - 2w] and moves the bottom right by 2w. A negative w
    // does the mirror image. For w = 0.1 the top spans 0..0.8 and the bottom spans 0.2..1.
    const double c = w >= 0 ? 0.0 : -2.0 * w;
    const double b = w >= 0 ? 1.0 - 2.0 * w : 1.0;
    Points points;
    for (int i = 0; i <= count; ++i)
        points.push_back(Pt(c + (b - c) * i / count, (1 + sign * std::sin(Rad(degreesPerPoint * i))) * h));
    top = TWACurve::Poly(ArcResample(points, count));
    bottom = TWACurve::Moved(float(2 * w), float(1 - 2 * h));
}

void SineHandles(TWordartTransform &t)
{
    // Handle 0 is pinned at U = -0.5 and moves V in [-0.5, -0.2]. Handle 1 is pinned at V = 0.5
    // and moves U in [-0.2, 0.2], which becomes w.
    t.AddOffsetHandle(-0.5f, -0.5f, -0.5f, -0.35f, -0.5f, -0.2f);
    t.AddOffsetHandle(0, -0.2f, 0.2f, 0.5f, 0.5f, 0.5f);
}

// 73 points of a circle of radius r about the square's centre, from angle a
// to e.
Points CircleArc(double r, double a, double e)
{
    Points points;
    for (int i = 0; i <= 72; ++i) {
        // Angles grow with screen y pointing down, so angles between 0 and 180 give points below
        // the centre.
        const double phi = Rad(a + i * (e - a) / 72);
        points.push_back(Pt(0.5 + r * std::cos(phi), 0.5 + r * std::sin(phi)));
    }
    return points;
}

Points Ring(double a, double from, double to)
{
    Points points;
    for (int i = 0; i <= 72; ++i) {
        const double theta = Rad(from + (to - from) * i / 72);
        // This is an ellipse spanning the full width, with vertical centre and radius both equal
        // to a, so it touches y = 0 and y = 2a.
        points.push_back(Pt(0.5 + 0.5 * std::cos(theta), a + a * std::sin(theta)));
    }
    return points;
}

using D = TWACurveTransform::Description;

const std::vector<D> &Catalogue()
{
    static const std::vector<D> catalogue {
        { "TWAScherung", [](TWordartTransform &t) { t.AddOffsetHandle(0, -0.2f, 0.2f, 0.5f, 0.5f, 0.5f); },
            [](float u, float, float, TWACurve &top, TWACurve &bottom) {
                // Example with u = 0.1: the top runs from (0,0) to (0.8,0) and the bottom from
                // (0.2,1) to (1,1), shearing the text to the right at its foot. A negative u
                // mirrors this.
                top = TWACurve::Line(Pt(std::max(0.0f, -2 * u), 0), Pt(1 - std::max(0.0f, 2 * u), 0));
                bottom = TWACurve::Line(Pt(std::max(0.0f, 2 * u), 1), Pt(1 - std::max(0.0f, -2 * u), 1));
            } },
        { "TWAAchteck", FixedU(-0.5f, -0.25f, -0.5f, 0),
            [](float, float v, float, TWACurve &top, TWACurve &bottom) {
                const float h = v + 0.5f;
                // h = v + 0.5 is how far the corners drop at the edges. With the default v = -0.25
                // the top's ends sit at 0.25 and the bottom's at 0.75.
                top = TWACurve::Poly({ Pt(0, h), Pt(0.33, 0), Pt(0.67, 0), Pt(1, h) });
                bottom = TWACurve::Poly({ Pt(0, 1 - h), Pt(0.33, 1), Pt(0.67, 1), Pt(1, 1 - h) });
            } },
        { "TWADachOben", FixedU(-0.5f, 0, -0.5f, 0.5f),
            [](float, float v, float, TWACurve &top, TWACurve &bottom) {
                const float h = v + 0.5f;
                top = TWACurve::Poly({ Pt(0, h), Pt(0.5, 0), Pt(1, h) });
                bottom = TWACurve::Line(Pt(0, 1), Pt(1, 1));
            } },
        { "TWADachUnten", FixedU(-0.5f, 0, -0.5f, 0.5f),
            [](float, float v, float, TWACurve &top, TWACurve &bottom) {
                const float h = v + 0.5f;
                top = TWACurve::Line(Pt(0, 0), Pt(1, 0));
                bottom = TWACurve::Poly({ Pt(0, h), Pt(0.5, 1), Pt(1, h) });
            } },
        { "TWASchwalbenschwanzOben", FixedU(-0.5f, -0.25f, -0.5f, 0),
            [](float, float v, float, TWACurve &top, TWACurve &bottom) {
                const float h = v + 0.5f;
                top = TWACurve::Poly({ Pt(0, h), Pt(0.5, 0), Pt(1, h) });
                bottom = TWACurve::Poly({ Pt(0, 1), Pt(0.5, 1 - h), Pt(1, 1) });
            } },
        { "TWASchwalbenschwanzUnten", FixedU(-0.5f, 0.25f, 0, 0.5f),
            [](float, float v, float, TWACurve &top, TWACurve &bottom) {
                const float h = v + 0.5f;
                top = TWACurve::Poly({ Pt(0, 0), Pt(0.5, 1 - h), Pt(1, 0) });
                bottom = TWACurve::Poly({ Pt(0, h), Pt(0.5, 1), Pt(1, h) });
            } },
        { "TWARingRechts", FixedU(0, 0.25f, 0, 0.5f),
            [](float, float v, float, TWACurve &top, TWACurve &bottom) {
                // With the default v = 0.25, a = 0.375. The top ellipse spans y 0..0.75, and the
                // bottom is that ellipse 0.25 lower. The top runs through a full turn, so the text
                // goes around the ring.
                const double a = (v + 0.5) / 2;
                top = TWACurve::Poly(Ring(a, -180, 180));
                bottom = TWACurve::Moved(0, float(1 - 2 * a));
            } },
        { "TWARingLinks", FixedU(0, 0.25f, 0, 0.5f),
            [](float, float v, float, TWACurve &top, TWACurve &bottom) {
                const double a = (v + 0.5) / 2;
                top = TWACurve::Poly(Ring(a, 180, -180));
                bottom = TWACurve::Moved(0, float(1 - 2 * a));
            } },
        { "TWAKreisRingOben", [](TWordartTransform &t) { t.AddPolarHandle(0.3f, 0, 0.5f, 180, 0, 360); },
            [](float u, float v, float, TWACurve &top, TWACurve &bottom) {
                const double a = v;
                // e mirrors the start angle across the vertical axis and is raised by whole turns
                // until it is not below a. Example: a = 180 gives e = 360, the upper half circle.
                // a = 300 gives -120, then 240, then 600. The guard caps the loop at 8 turns.
                double e = (a < 90 || a >= 270) ? 180 - a : 540 - a;
                for (int guard = 0; e < a && guard < 8; ++guard)
                    e += 360;
                top = TWACurve::Poly(CircleArc(0.5, a, e));
                // The handle's U is the radius of the inner arc, so the text runs between radius u
                // and the outer radius 0.5.
                bottom = TWACurve::Poly(CircleArc(u, a, e));
            } },
        { "TWAKreisRingUnten", [](TWordartTransform &t) { t.AddPolarHandle(0.3f, 0, 0.5f, 0, 0, 360); },
            [](float u, float v, float, TWACurve &top, TWACurve &bottom) {
                // The mirrored angle c is the start. The handle's angle is lowered by whole turns
                // until it is not above c, so the arc runs with decreasing angle. The default v =
                // 0 gives 180 down to 0, the lower half circle.
                const double c = (v < 90 || v >= 270) ? 180 - v : 540 - v;
                double a = v;
                for (int guard = 0; a > c && guard < 8; ++guard)
                    a -= 360;
                top = TWACurve::Poly(CircleArc(u, c, a));
                bottom = TWACurve::Poly(CircleArc(0.5, c, a));
            } },
        { "TWAKrummNachOben", FixedU(-0.5f, 0.05f, -0.5f, 0.05f),
            [](float, float v, float, TWACurve &top, TWACurve &bottom) {
                const double h = v + 0.5;
                // 21 points at t = 0, 0.05, ..., 1 are resampled to 20 pieces. The control point
                // at 1.3h pulls the middle of the curve downwards.
                top = TWACurve::Poly(ArcResample(Quadratic(Pt(0, h), Pt(0.5, 1.3 * h), Pt(1, 0), 0, 0.05, 21), 20));
                bottom = CrookedBottom(h);
            } },
        { "TWAKrummNachUnten", FixedU(0.5f, 0.05f, -0.5f, 0.05f),
            [](float, float v, float, TWACurve &top, TWACurve &bottom) {
                const double h = v + 0.5;
                top = TWACurve::Poly(ArcResample(Quadratic(Pt(0, 0), Pt(0.5, 1.3 * h), Pt(1, h), 0, 0.05, 21), 20));
                bottom = CrookedBottom(h);
            } },
        { "TWAZylinderVonUnten", FixedU(0, 0.25f, 0, 0.5f),
            [](float, float v, float, TWACurve &top, TWACurve &bottom) {
                // g = 0.5 - v (0.25 by default). The angles run from 180° to 360° in 5° steps,
                // where the sine is never positive, so y falls from g at the edges to 0 in the
                // middle.
                const double g = 0.5 - v;
                Points points;
                for (int i = 0; i <= 36; ++i) {
                    const double theta = Rad(180 + 5 * i);
                    points.push_back(Pt(0.5 + 0.5 * std::cos(theta), g + g * std::sin(theta)));
                }
                top = TWACurve::Poly(ArcResample(points, 36));
                // The bottom is the arch moved down by 0.5 + v, which is 1 - g, so its ends meet y
                // = 1.
                bottom = TWACurve::Moved(0, 0.5f + v);
            } },
        { "TWAZylinderVonOben", FixedU(0, -0.25f, -0.5f, 0),
            [](float, float v, float, TWACurve &top, TWACurve &bottom) {
                const double h = v + 0.5;
                Points points;
                for (int i = 0; i <= 36; ++i) {
                    const double theta = Rad(180 - 5 * i);
                    // The angles run from 180° down to 0°, where the sine is never negative, so
                    // the top sags from 0 at the edges to h in the middle.
                    points.push_back(Pt(0.5 + 0.5 * std::cos(theta), h * std::sin(theta)));
                }
                top = TWACurve::Poly(ArcResample(points, 36));
                bottom = TWACurve::Moved(0, float(1 - h));
            } },
        { "TWASinusOben", SineHandles,
            [](float, float v, float w, TWACurve &top, TWACurve &bottom) { Sine(v, w, 36, 10, -1, top, bottom); } },
        { "TWASinusUnten", SineHandles,
            [](float, float v, float w, TWACurve &top, TWACurve &bottom) { Sine(v, w, 36, 10, 1, top, bottom); } },
        { "TWASinusDoppeltOben", SineHandles,
            [](float, float v, float w, TWACurve &top, TWACurve &bottom) { Sine(v, w, 144, 5, -1, top, bottom); } },
        { "TWASinusDoppeltUnten", SineHandles,
            [](float, float v, float w, TWACurve &top, TWACurve &bottom) { Sine(v, w, 144, 5, 1, top, bottom); } },
        { "TWAVergroessern", FixedU(-0.5f, -0.25f, -0.5f, 0),
            [](float, float v, float, TWACurve &top, TWACurve &bottom) {
                const double k = v + 0.5;
                // The top is 0 in the middle and k at the edges (0.25 by default). The bottom
                // mirrors it about y = 0.5, so the text grows towards both sides.
                top = Parabola([k](double x) { return 4 * (x - 0.5) * (x - 0.5) * k; });
                bottom = top;
                for (TFloatPoint &p : bottom.points)
                    p.Y = 1 - p.Y;
            } },
        { "TWAVerkleinern", FixedU(-0.5f, -0.25f, -0.5f, 0),
            [](float, float v, float, TWACurve &top, TWACurve &bottom) {
                const double k = v + 0.5;
                // This is the inverse of the parabola above: k in the middle and 0 at the edges,
                // so the text is tallest at the edges and shrinks towards the middle.
                top = Parabola([k](double x) { return k - 4 * (x - 0.5) * (x - 0.5) * k; });
                bottom = top;
                for (TFloatPoint &p : bottom.points)
                    p.Y = 1 - p.Y;
            } },
        { "TWAVergroessernUnten", FixedU(-0.5f, 0.25f, 0, 0.5f),
            [](float, float v, float, TWACurve &top, TWACurve &bottom) {
                // Here the handle sits in the lower half, so k = 0.5 - v. The bottom rises to 1 -
                // k at the edges, and the top stays straight.
                const double k = 0.5 - v;
                top = TWACurve::Line(Pt(0, 0), Pt(1, 0));
                bottom = Parabola([k](double x) { return 1 - 4 * (x - 0.5) * (x - 0.5) * k; });
            } },
        { "TWAVerkleinernUnten", FixedU(-0.5f, 0.25f, 0, 0.5f),
            [](float, float v, float, TWACurve &top, TWACurve &bottom) {
                const double k = 0.5 - v;
                top = TWACurve::Line(Pt(0, 0), Pt(1, 0));
                bottom = Parabola([k](double x) { return 1 - k + 4 * (x - 0.5) * (x - 0.5) * k; });
            } },
        { "TWAVergroessernOben", FixedU(-0.5f, -0.25f, -0.5f, 0),
            [](float, float v, float, TWACurve &top, TWACurve &bottom) {
                const double k = v + 0.5;
                top = Parabola([k](double x) { return 4 * (x - 0.5) * (x - 0.5) * k; });
                bottom = TWACurve::Line(Pt(0, 1), Pt(1, 1));
            } },
        { "TWAVerkleinernOben", FixedU(-0.5f, -0.25f, -0.5f, 0),
            [](float, float v, float, TWACurve &top, TWACurve &bottom) {
                const double k = v + 0.5;
                top = Parabola([k](double x) { return k - 4 * (x - 0.5) * (x - 0.5) * k; });
                bottom = TWACurve::Line(Pt(0, 1), Pt(1, 1));
            } },
        // Two straight lines each (A to B on top, C to D below).
        { "TWAAbnehmendRechts", FixedU(0.5f, -0.25f, -0.5f, 0),
            [](float, float v, float, TWACurve &top, TWACurve &bottom) {
                const float h = v + 0.5f;
                top = TWACurve::Line(Pt(0, 0), Pt(1, h));
                bottom = TWACurve::Line(Pt(0, 1), Pt(1, 1 - h));
            } },
        { "TWAAbnehmendLinks", FixedU(-0.5f, -0.25f, -0.5f, 0),
            [](float, float v, float, TWACurve &top, TWACurve &bottom) {
                const float h = v + 0.5f;
                top = TWACurve::Line(Pt(0, h), Pt(1, 0));
                bottom = TWACurve::Line(Pt(0, 1 - h), Pt(1, 1));
            } },
        { "TWAAbnehmendOben", [](TWordartTransform &t) { t.AddOffsetHandle(-0.25f, -0.5f, 0, -0.5f, -0.5f, -0.5f); },
            [](float u, float, float, TWACurve &top, TWACurve &bottom) {
                // Example: the default u = -0.25 runs the top from x = 0.25 to 0.75. u = -0.5
                // gives the full width, and u = 0 shrinks the top to the single point x = 0.5.
                top = TWACurve::Line(Pt(u + 0.5, 0), Pt(0.5 - u, 0));
                bottom = TWACurve::Line(Pt(0, 1), Pt(1, 1));
            } },
        { "TWAAbnehmendUnten", [](TWordartTransform &t) { t.AddOffsetHandle(-0.25f, -0.5f, 0, 0.5f, 0.5f, 0.5f); },
            [](float u, float, float, TWACurve &top, TWACurve &bottom) {
                top = TWACurve::Line(Pt(0, 0), Pt(1, 0));
                bottom = TWACurve::Line(Pt(u + 0.5, 1), Pt(0.5 - u, 1));
            } },
        { "TWASchraegOben", FixedU(-0.5f, -0.25f, -0.5f, 0.4f),
            [](float, float v, float, TWACurve &top, TWACurve &bottom) {
                const float h = v + 0.5f;
                top = TWACurve::Line(Pt(0, h), Pt(1, 0));
                bottom = TWACurve::Line(Pt(0, 1), Pt(1, 1 - h));
            } },
        { "TWASchraegUnten", FixedU(-0.5f, 0.25f, -0.4f, 0.5f),
            [](float, float v, float, TWACurve &top, TWACurve &bottom) {
                const float g = 0.5f - v;
                top = TWACurve::Line(Pt(0, 0), Pt(1, g));
                bottom = TWACurve::Line(Pt(0, 1 - g), Pt(1, 1));
            } },
        { "TWAUeberlappendOben", FixedU(0.5f, -0.2f, -0.4f, 0.5f),
            [](float, float v, float, TWACurve &top, TWACurve &bottom) {
                const float g = 0.5f - v;
                // g = 0.5 - v. The left end of the top drops only half as far as the bottom's
                // right end rises, so top and bottom lines are not parallel.
                top = TWACurve::Line(Pt(0, g / 2), Pt(1, 0));
                bottom = TWACurve::Line(Pt(0, 1), Pt(1, 1 - g));
            } },
        { "TWAUeberlappendUnten", FixedU(-0.5f, -0.2f, -0.4f, 0.5f),
            [](float, float v, float, TWACurve &top, TWACurve &bottom) {
                const float g = 0.5f - v;
                top = TWACurve::Line(Pt(0, 0), Pt(1, g / 2));
                bottom = TWACurve::Line(Pt(0, 1 - g), Pt(1, 1));
            } },
    };
    return catalogue;
}

struct Factory
{
    // Keys are upper-cased so that lookups ignore letter case; order keeps each name as it was
    // registered.
    QHash<QString, TWATransformFactory::Creator> byUpperName;
    QStringList order;
    std::function<void(const QString &)> sink;
    // loaded is set before the first registration. Register itself calls LoadedFactory, and
    // without this ordering that call would start loading again without end.
    bool loaded = false;
};

Factory &TheFactory()
{
    static Factory factory;
    return factory;
}

void Tell(const QString &text)
{
    // Without a sink, messages go to the Qt warning log.
    if (TheFactory().sink)
        TheFactory().sink(text);
    else
        qWarning().noquote() << text;
}

// The identity first, then the catalogue, on first use.
Factory &LoadedFactory()
{
    Factory &f = TheFactory();
    if (!f.loaded) {
        f.loaded = true;
        TWATransformFactory::Register(
            QStringLiteral("TWordartTransform"), [] { return std::make_unique<TWordartTransform>(); });
        for (const D &description : Catalogue()) {
            TWATransformFactory::Register(QString::fromLatin1(description.name),
                [&description] { return std::make_unique<TWACurveTransform>(description); });
        }
    }
    return f;
}

} // namespace

namespace TWATransformFactory {

void Register(const QString &name, Creator creator)
{
    Factory &f = LoadedFactory();
    const QString key = name.toUpper();
    // A duplicate name is only reported; the creator registered first stays in force.
    if (f.byUpperName.contains(key)) {
        Tell(FormatText(QStringLiteral("IDS_WATRANSFORMDUPLICATE"), { name }));
        return;
    }
    f.byUpperName.insert(key, std::move(creator));
    f.order.append(name);
}

std::unique_ptr<TWordartTransform> CreateTransform(const QString &name)
{
    const Factory &f = LoadedFactory();
    const auto found = f.byUpperName.constFind(name.toUpper());
    if (found == f.byUpperName.constEnd())
        return f.byUpperName.value(f.order.front().toUpper())();
    return found.value()();
}

bool IsRegistered(const QString &name)
{
    return LoadedFactory().byUpperName.contains(name.toUpper());
}

QStringList RegisteredNames()
{
    // Calling this fills the factory if it has not been filled yet, so the list always contains
    // the identity and the catalogue.
    return LoadedFactory().order;
}

void SetMessageSink(std::function<void(const QString &)> sink)
{
    // This uses TheFactory rather than LoadedFactory, so setting a sink does not trigger loading.
    // A sink set before first use also receives messages sent while the factory loads.
    TheFactory().sink = std::move(sink);
}

} // namespace TWATransformFactory

const QStringList &WordartGridNames()
{
    // These 32 names fill four grid rows of 8. Every entry is a catalogue name, listed in a
    // different order from the catalogue.
    static const QStringList names {
        QStringLiteral("TWAScherung"),
        QStringLiteral("TWAAchteck"),
        QStringLiteral("TWADachOben"),
        QStringLiteral("TWADachUnten"),
        QStringLiteral("TWASchwalbenschwanzOben"),
        QStringLiteral("TWASchwalbenschwanzUnten"),
        QStringLiteral("TWARingRechts"),
        QStringLiteral("TWARingLinks"),
        QStringLiteral("TWAVergroessern"),
        QStringLiteral("TWAVerkleinern"),
        QStringLiteral("TWAVergroessernUnten"),
        QStringLiteral("TWAVerkleinernUnten"),
        QStringLiteral("TWAVergroessernOben"),
        QStringLiteral("TWAVerkleinernOben"),
        QStringLiteral("TWAKreisRingOben"),
        QStringLiteral("TWAKreisRingUnten"),
        QStringLiteral("TWAKrummNachOben"),
        QStringLiteral("TWAKrummNachUnten"),
        QStringLiteral("TWAZylinderVonUnten"),
        QStringLiteral("TWAZylinderVonOben"),
        QStringLiteral("TWASinusOben"),
        QStringLiteral("TWASinusUnten"),
        QStringLiteral("TWASinusDoppeltOben"),
        QStringLiteral("TWASinusDoppeltUnten"),
        QStringLiteral("TWAAbnehmendRechts"),
        QStringLiteral("TWAAbnehmendLinks"),
        QStringLiteral("TWAAbnehmendOben"),
        QStringLiteral("TWAAbnehmendUnten"),
        QStringLiteral("TWASchraegOben"),
        QStringLiteral("TWASchraegUnten"),
        QStringLiteral("TWAUeberlappendOben"),
        QStringLiteral("TWAUeberlappendUnten"),
    };
    return names;
}
