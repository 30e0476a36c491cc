// The concrete auto-shape classes: their names, picker cells, handles with
// their defaults and bounds, and how each builds its outline. Coordinates in
// the builders are fractions of the box measured from its centre (x right,
// y down, -0.5 .. 0.5 on the box edges) unless they use the pixel box
// (L, T, R, B, cx, cy, w, h) directly; handle values are such fractions too.

#include "shapes/AutoShape.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using Pt = std::pair<float, float>;
using Desc = TAbstractAutoShape::Description;
constexpr double kPi = 3.14159265358979323846;

// --- building blocks --------------------------------------------------------

void Polygon(TShapeBuild &b, std::initializer_list<Pt> points)
{
    // The points pass through b.Fractions in one call and become a single body contour.
    b.AddBody(b.Fractions(points));
}

TFloatKontur PolygonOf(TShapeBuild &b, const std::vector<Pt> &points)
{
    // Unlike Polygon, the contour is returned rather than added, so callers can group it into a
    // set or add it as a side or a line.
    TFloatKontur k = b.NewKontur();
    for (const auto &[x, y] : points)
        k.AddPoint(b.P(x, y));
    return k;
}

// An ellipse of fraction radii about a fraction centre, as one contour.
TFloatKontur EllipseOf(TShapeBuild &b, float fx, float fy, float rx, float ry)
{
    TFloatKontur k = b.NewKontur();
    // A full turn from 0 to 360 degrees closes the ellipse as one contour.
    b.FractionArc(k, fx, fy, rx, ry, 0, 360);
    return k;
}

std::function<void(TShapeHandleBlock &)> Offset(float u, float u0, float u1, float v, float v0, float v1)
{
    // As the catalogue uses it, each value is followed by its lower and upper bound: Offset(0.25f,
    // -0.5f, 0.45f, ...) starts the handle at 0.25 within -0.5 .. 0.45 horizontally.
    return [=](TShapeHandleBlock &h) { h.AddOffsetHandle(u, u0, u1, v, v0, v1); };
}

struct H
{
    // Chooses between AddPolarHandle and AddOffsetHandle; in the polar entries below, u is used as
    // a radius and v as an angle in degrees within 0 .. 360.
    bool polar;
    float u, u0, u1, v, v0, v1;
};

std::function<void(TShapeHandleBlock &)> Handles(std::initializer_list<H> list)
{
    // Copied into a vector that is captured by value: the array behind an initializer_list lives
    // only until this call ends, while the returned function runs later.
    std::vector<H> handles(list);
    return [handles](TShapeHandleBlock &block) {
        for (const H &h : handles) {
            if (h.polar)
                block.AddPolarHandle(h.u, h.u0, h.u1, h.v, h.v0, h.v1);
            else
                block.AddOffsetHandle(h.u, h.u0, h.u1, h.v, h.v0, h.v1);
        }
    };
}

// A fixed polygon given in units of a 21600-square.
void Fixed21600(TShapeBuild &b, const std::vector<std::pair<int, int>> &points)
{
    TFloatKontur k = b.NewKontur();
    for (const auto &[x, y] : points)
        k.AddPoint(b.P(x / 21600.0f - 0.5f, y / 21600.0f - 0.5f));
    b.AddBody(k);
}

// --- families ---------------------------------------------------------------

// Star with |count| tips; inner radius |U|, first tip pointing right.
void Star(TShapeBuild &b, int count)
{
    TFloatKontur k = b.NewKontur();
    // Tips sit every c degrees on the box edge (radius 0.5), with valleys half-way between them at
    // the handle's radius. With 8 tips c is 45 and the valleys lie at 22.5, 67.5 and so on; the
    // default handle -0.25 gives an inner radius of 0.25, since the sign is dropped.
    const float c = 360.0f / float(count);
    const float inner = std::fabs(b.U(0));
    for (int i = 0; i < count; ++i) {
        k.AddPolar(c * float(i), 0.5f);
        k.AddPolar(c * float(i) + c / 2, inner);
    }
    // Repeats the first tip so the outline ends where it began.
    k.AddPolar(0, 0.5f);
    b.AddBody(k);
}

// The arc-shaped band with its arrowhead.
void ArcArrow(TShapeBuild &b)
{
    const float r0 = b.U(0);
    // V(1) is the start angle, V(0) the end angle and U(0) the inner radius; the band's outer edge
    // lies on the box edge.
    const float s = b.V(1);
    double e = b.V(0);
    // Raises e by whole turns until it is not below s, so the sweep is positive: the defaults s =
    // 180 and e = 60 give e = 420, a 240-degree band. Non-finite values are left as they are.
    if (std::isfinite(e) && std::isfinite(s) && e < s)
        e += std::ceil((double(s) - e) / 360.0) * 360.0;
    TFloatKontur k = b.NewKontur();
    k.AddPolar(s, 0.5f);
    // Steps of 5 degrees along the outer edge; a sweep of 5 degrees or less gets only its two end
    // points.
    for (int i = 1; s + 5.0 * i < e; ++i)
        k.AddPolar(float(s + 5.0 * i), 0.5f);
    k.AddPolar(float(e), 0.5f);
    // The head reaches 0.12 beyond the outer edge (radius 0.62) and 0.12 inside the inner edge (r0
    // - 0.12). Its tip lies at distance d from the band's middle line, perpendicular to the radius
    // at e; with r0 = 0.3 that middle line is at radius 0.4.
    const TFloatPoint outer = k.PolarPoint(float(e), 0.62f);
    const TFloatPoint middle = k.PolarPoint(float(e), (r0 + 0.5f) / 2);
    const double d = std::hypot(double(outer.X) - middle.X, double(outer.Y) - middle.Y);
    const double a = (e - 90) * kPi / 180;
    k.AddPoint(outer);
    k.AddPoint(float(middle.X - d * std::cos(a)), float(middle.Y - d * std::sin(a)));
    k.AddPolar(float(e), r0 - 0.12f);
    k.AddPolar(float(e), r0);
    // The inner edge runs back from e to s in the same 5-degree steps, and the outline then closes
    // at the outer start point.
    for (int i = 1; e - 5.0 * i > s; ++i)
        k.AddPolar(float(e - 5.0 * i), r0);
    k.AddPolar(s, r0);
    k.AddPolar(s, 0.5f);
    b.AddBody(k);
}

// Cube: body (front and top face), the edge between them, the dark right
// side face and its edge.
void Cube(TShapeBuild &b)
{
    // Depth d in pixels is (V(0) + 0.5) of the height but never more than the width; the default
    // -0.3 gives 0.2 of the height.
    const float d = std::min((b.V(0) + 0.5f) * b.h, b.w);
    const float L = b.L, T = b.T, R = b.R, B = b.B;
    TFloatKontur body = b.NewKontur();
    // The outline of the front and top faces together; the right face is the separate side
    // contour, and edge1 and edge2 draw the creases between the faces.
    for (const Pt &p : { Pt(R, T), Pt(L + d, T), Pt(L, T + d), Pt(L, B), Pt(R - d, B), Pt(R - d, T + d), Pt(R, T) })
        body.AddPoint(p.first, p.second);
    TFloatKontur side = b.NewKontur();
    for (const Pt &p : { Pt(R, T), Pt(R - d, T + d), Pt(R - d, B), Pt(R, B - d), Pt(R, T) })
        side.AddPoint(p.first, p.second);
    TFloatKontur edge1 = b.NewKontur();
    edge1.AddPoint(L, T + d);
    edge1.AddPoint(R - d, T + d);
    TFloatKontur edge2 = b.NewKontur();
    edge2.AddPoint(R, T);
    edge2.AddPoint(R - d, T + d);
    b.AddBody(body);
    b.AddSide(side, true);
    b.AddLine(edge1);
    b.AddLine(edge2);
}

bool LimitCube(TAbstractAutoShape &shape, int index)
{
    // Only the depth handle is limited; any other index answers false at once.
    if (index != 0)
        return false;
    // A copy, so changes reach the shape only through SetHandles below.
    TShapeHandleBlock block = shape.Handles();
    TShapeHandle &h = block.Handles[0];
    const float w = float(shape.Width());
    const float hgt = float(shape.Height());
    const float oldMax = h.MaxB;
    const float oldV = h.B;
    // In a box taller than wide the depth handle may reach width / height - 0.47. Width 50 and
    // height 100 give 0.03, a depth of at most 53 pixels, which Cube then cuts to the width of 50.
    // Otherwise the limit is 0.47.
    h.MaxB = (w < hgt && hgt > 0) ? w / hgt - 0.47f : 0.47f;
    if (h.B > h.MaxB)
        h.B = h.MaxB;
    // Answers false and writes nothing back when neither the limit nor the value moved.
    if (h.MaxB == oldMax && h.B == oldV)
        return false;
    shape.SetHandles(block);
    return true;
}

void Heart(TShapeBuild &b)
{
    const float L = b.L, T = b.T, cx = b.cx, cy = b.cy, w = b.w, h = b.h;
    TFloatKontur k = b.NewKontur();
    k.AddPoint(cx, b.B);
    // Only the left half is built: three quarter arcs run from the bottom point up the left side
    // to the dip in the middle of the top.
    k.QuarterArcTo({ L, cy + 0.1f * h }, { L, cy - 0.25f * h });
    k.QuarterArcTo({ L, T }, { cx - 0.26f * w, T });
    k.QuarterArcTo({ cx - 0.09f * w, T }, { cx, cy - 0.31f * h });
    const std::vector<TFloatPoint> left = k.Points();
    // Walks the left half backwards, skipping its last point (the dip on the axis), and adds each
    // point through MirrorX. The copy in |left| is taken first because the loop appends to k.
    for (auto it = left.rbegin() + 1; it != left.rend(); ++it)
        k.AddPoint(k.MirrorX(*it));
    b.AddBody(k);
}

// A rectangle path (optionally with rounded corners of radius r pixels)
// whose edge nearest the pointer tip (tx, ty fractions) carries a wedge to
// the tip.
void CalloutBox(TShapeBuild &b, float radius)
{
    const float tx = b.U(0), ty = b.V(0);
    // The corner radius never exceeds half the shorter side.
    const float r = std::min({ radius, b.w / 2, b.h / 2 });
    // 0 top, 1 right, 2 bottom, 3 left
    int edge;
    // Compares pixel distances, not fractions: in a 200 by 100 box the default tip (-0.3, 0.8)
    // gives 80 against 60, so the wedge sits on the bottom edge.
    if (std::fabs(ty) * b.h >= std::fabs(tx) * b.w)
        edge = ty < 0 ? 0 : 2;
    else
        edge = tx > 0 ? 1 : 3;
    const TFloatPoint tip = b.P(tx, ty);
    TFloatKontur k = b.NewKontur();
    const auto wedge = [&](int e) {
        if (e != edge)
            return;
        const bool horizontal = e == 0 || e == 2;
        // The centre of the wedge's base follows half the tip's offset along the edge, clamped to
        // +-0.3, so with a half-width of 0.1 the base stays 0.1 from the corners. A tip x of -0.3
        // gives a base from -0.25 to -0.05.
        const float along = horizontal ? std::clamp(tx * 0.5f, -0.3f, 0.3f) : std::clamp(ty * 0.5f, -0.3f, 0.3f);
        const float half = 0.1f;
        // The path runs from top left to right, down the right, from bottom right to left and up
        // the left, so on the bottom and left edges the base points are swapped to follow it.
        const float a0 = (e == 0 || e == 1) ? along - half : along + half;
        const float a1 = (e == 0 || e == 1) ? along + half : along - half;
        const auto edgePoint = [&](float a) {
            switch (e) {
            case 0: return b.P(a, -0.5f);
            case 1: return b.P(0.5f, a);
            case 2: return b.P(a, 0.5f);
            default: return b.P(-0.5f, a);
            }
        };
        k.AddPoint(edgePoint(a0));
        k.AddPoint(tip);
        k.AddPoint(edgePoint(a1));
    };
    const float L = b.L, T = b.T, R = b.R, B = b.B;
    // Each edge's wedge is inserted between that edge's start and end points, and the last corner
    // arc ends at the first point, closing the outline.
    k.AddPoint(L + r, T);
    wedge(0);
    k.AddPoint(R - r, T);
    if (r > 0)
        k.QuarterArcTo({ R, T }, { R, T + r });
    wedge(1);
    k.AddPoint(R, B - r);
    if (r > 0)
        k.QuarterArcTo({ R, B }, { R - r, B });
    wedge(2);
    k.AddPoint(L + r, B);
    if (r > 0)
        k.QuarterArcTo({ L, B }, { L, B - r });
    wedge(3);
    k.AddPoint(L, T + r);
    if (r > 0)
        k.QuarterArcTo({ L, T }, { L + r, T });
    b.AddBody(k);
}

void CalloutOval(TShapeBuild &b)
{
    const float tx = b.U(0), ty = b.V(0);
    // The tip's direction in pixels: in a 200 by 100 box the default tip (-0.3, 0.8) lies at about
    // 126.9 degrees. The outline leaves the ellipse 12 degrees to one side of it, rejoins 12
    // degrees to the other, and the tip point closes the 24-degree gap.
    const float a = float(std::atan2(double(ty) * b.h, double(tx) * b.w) * 180 / kPi);
    TFloatKontur k = b.NewKontur();
    k.AddPolar(a + 12, 0.5f);
    k.EllipseArcForward(b.L, b.T, b.R, b.B, a + 12, a - 12);
    k.AddPoint(b.P(tx, ty));
    b.AddBody(k);
}

void CalloutCloud(TShapeBuild &b)
{
    std::vector<TFloatKontur> parts;
    // Each row holds centre x, centre y, radius x and radius y as fractions; the last row is the
    // large middle blob.
    const float blobs[][4] = { { -0.28f, -0.12f, 0.22f, 0.3f }, { -0.1f, -0.25f, 0.22f, 0.25f }, { 0.15f, -0.25f, 0.22f, 0.25f },
        { 0.3f, -0.05f, 0.2f, 0.28f }, { 0.18f, 0.22f, 0.25f, 0.25f }, { -0.08f, 0.25f, 0.25f, 0.23f },
        { -0.3f, 0.15f, 0.2f, 0.25f }, { 0.0f, 0.0f, 0.32f, 0.32f } };
    for (const auto &e : blobs)
        parts.push_back(EllipseOf(b, e[0], e[1], e[2], e[3]));
    // Three shrinking puffs towards the tip.
    const float tx = b.U(0), ty = b.V(0);
    const float len = std::hypot(tx, ty);
    // The puffs start 0.45 from the centre in the tip's direction; a tip at the centre makes them
    // start at the centre.
    const float sx = len > 0 ? tx / len * 0.45f : 0, sy = len > 0 ? ty / len * 0.45f : 0;
    for (int i = 1; i <= 3; ++i) {
        // Puffs are placed a third of the way, two thirds of the way and at the tip itself, with
        // radii 0.052, 0.034 and 0.016 of the width.
        const float t = float(i) / 3.0f;
        const float px = sx + (tx - sx) * t, py = sy + (ty - sy) * t;
        const float r = 0.07f - 0.018f * float(i);
        // A vertical radius of r * w / h makes each puff round in pixels; max(h, 1) keeps a zero
        // height from dividing by zero.
        parts.push_back(EllipseOf(b, px, py, r, r * b.w / std::max(b.h, 1.0f)));
    }
    b.AddSet(parts, true);
}

// A ribbon banner: a centre panel between x = xe and -xe (xe < 0) whose
// edges run at panelTop and panelBottom through the middle, with an end piece
// on each side reaching to the box edge, shifted by |fold| (down when
// positive, up when negative) and tucked under the panel, and a dark fold
// face between panel and end. |arch| lifts every point by arch * sin^2(pi x),
// so the ends rise by |arch| at the box edges and level out there (a ribbon
// curving upwards when positive). |mirror| flips everything top to bottom; the caller passes the
// values of the unmirrored form.
void Ribbon(TShapeBuild &b, bool mirror, float xe, float panelTop, float panelBottom, float fold, float arch)
{
    b.MapFractions = [mirror, arch](float &x, float &y) {
        // x = +-0.5 gives sin^2 = 1 and so the full |arch|, while x = 0 gives no lift. Mirroring
        // comes after the lift, so it flips the arched form.
        const float lift = float(std::sin(kPi * x));
        y -= arch * lift * lift;
        if (mirror)
            y = -y;
    };
    // Keeps each panel edge at least 0.04 from the box's side and 0.02 from the centre.
    xe = std::clamp(xe, -0.46f, -0.02f);
    // g, how far each end reaches under the panel, is 0.08 unless the end is shorter than that: xe
    // = -0.46 gives 0.04.
    const float g = std::min(0.08f, 0.5f + xe);
    // TBanderoleShape with handle 1 at 0.33 passes a panel from -0.5 to 0.33 and a fold of 0.17,
    // so its ends run from -0.33 to 0.5.
    const float endTop = panelTop + fold, endBottom = panelBottom + fold;
    // Bent edges are sampled; straight ones gain nothing from it.
    const int steps = arch != 0 ? 12 : 1;
    const auto poly = [&](std::initializer_list<Pt> points) {
        TFloatKontur k = b.NewKontur();
        const std::vector<Pt> list(points);
        k.AddPoint(b.P(list[0].first, list[0].second));
        // Visits every edge including the closing one (i = size wraps to the first point) and adds
        // |steps| points per edge, so the first point appears again at the end.
        for (size_t i = 1; i <= list.size(); ++i) {
            const Pt from = list[i - 1], to = list[i % list.size()];
            for (int j = 1; j <= steps; ++j) {
                const float t = float(j) / float(steps);
                k.AddPoint(b.P(from.first + (to.first - from.first) * t, from.second + (to.second - from.second) * t));
            }
        }
        return k;
    };
    for (const float side : { -1.0f, 1.0f }) {
        const float outer = 0.5f * side;
        const float xi = side * -(xe + g); // the end's inner edge, under the panel
        const float xf = side * -xe; // the panel's edge
        // The notch cuts into the end by 30 percent of its length. With xe = -0.24 the left end's
        // inner edge is at -0.16, the panel edge at -0.24 and the notch at -0.422.
        const float notch = outer - side * 0.3f * (0.5f + xe);
        b.AddBody(poly({ Pt(outer, endTop), Pt(xi, endTop), Pt(xi, endBottom), Pt(outer, endBottom), Pt(notch, (endTop + endBottom) / 2) }));
        // The fold face joins panel and end on the side the end is shifted to: below the panel
        // when fold is not negative, above it otherwise.
        if (fold >= 0)
            b.AddSide(poly({ Pt(xf, panelBottom), Pt(xi, panelBottom), Pt(xi, endBottom) }), true);
        else
            b.AddSide(poly({ Pt(xf, panelTop), Pt(xi, panelTop), Pt(xi, endTop) }), true);
    }
    b.AddBody(poly({ Pt(xe, panelTop), Pt(-xe, panelTop), Pt(-xe, panelBottom), Pt(xe, panelBottom) }));
}

// The curved ribbon: the panel lies along the bottom with its top edge at
// |panelTop| in the middle and its edges at +-|panelEdge|; the ends rise so
// that their top edge meets the box's side at |endTop|. The ends sit behind
// the panel, shifted up by a third of the panel's thickness.
void CurvedRibbon(TShapeBuild &b, bool mirror, float endTop, float panelTop, float panelEdge)
{
    // TBandOGekrShape's defaults (endTop -0.47, panelTop 0.25, panelEdge 0.25) give a fold of
    // about -0.083 and an arch of about 0.637, so the ends' top edge, at 0.167 before lifting,
    // reaches -0.47 at the box's sides.
    const float fold = -(0.5f - panelTop) / 3;
    // The end's top edge at x = 0.5 lies at panelTop + fold - arch.
    const float arch = panelTop + fold - endTop;
    // The panel's bottom is always the box's bottom at 0.5; TBandUGekrShape gets the downward form
    // by passing negated values with mirror set.
    Ribbon(b, mirror, -std::fabs(panelEdge), panelTop, 0.5f, fold, arch);
}

// The paper scroll: rolls along two opposite edges, each curling at one end
// into a dark face. |vertical| puts the rolls left and right.
void Scroll(TShapeBuild &b, bool vertical, float roll)
{
    if (vertical)
        b.MapFractions = [](float &x, float &y) { std::swap(x, y); };
    // The roll diameter r is kept within 0.02 .. 0.25; the default handle of TPapierrolleShape
    // gives 0.25.
    const float r = std::clamp(roll, 0.02f, 0.25f);
    // The sheet's edge between the rolls, under the body: its outline there
    // is the body's own.
    b.AddBody(PolygonOf(b, { { -0.5f, -0.5f + r / 2 }, { -0.5f + r / 2, -0.5f + r / 2 }, { -0.5f + r / 2, 0.5f - r / 2 },
                               { -0.5f, 0.5f - r / 2 } }));
    TFloatKontur body = b.NewKontur();
    // The outline wraps the top roll from its left curl along the top edge to the right curl, runs
    // down the right, goes round the bottom roll and back up the left, using arcs of radius r / 2.
    b.FractionArc(body, -0.5f + r / 2, -0.5f + r / 2, r / 2, r / 2, 180, 270);
    body.AddPoint(b.P(0.5f - r / 2, -0.5f));
    b.FractionArc(body, 0.5f - r / 2, -0.5f + r / 2, r / 2, r / 2, 270, 450);
    body.AddPoint(b.P(0.5f - r / 2, 0.5f - r));
    b.FractionArc(body, 0.5f - r / 2, 0.5f - r / 2, r / 2, r / 2, 270, 450);
    body.AddPoint(b.P(-0.5f + r / 2, 0.5f));
    b.FractionArc(body, -0.5f + r / 2, 0.5f - r / 2, r / 2, r / 2, 90, 270);
    body.AddPoint(b.P(-0.5f + r / 2, -0.5f + r));
    b.AddBody(body);
    // Small circles of radius r / 4 mark the curls at the top right and bottom left.
    b.AddSide(EllipseOf(b, 0.5f - r / 2, -0.5f + r / 2, r / 4, r / 4), true);
    b.AddSide(EllipseOf(b, -0.5f + r / 2, 0.5f - r / 2, r / 4, r / 4), true);
    // roll1 is the left edge between the rolls; roll2 is the line under the top roll where the
    // sheet leaves it.
    TFloatKontur roll1 = b.NewKontur();
    roll1.AddPoint(b.P(-0.5f, -0.5f + r / 2));
    roll1.AddPoint(b.P(-0.5f, 0.5f - r / 2));
    b.AddLine(roll1);
    TFloatKontur roll2 = b.NewKontur();
    roll2.AddPoint(b.P(-0.5f + r / 2, -0.5f + r));
    roll2.AddPoint(b.P(0.5f - r / 2, -0.5f + r));
    b.AddLine(roll2);
}

// The curved arrow in its canonical form, bending to the right: a band along
// the left half of an ellipse, from the top edge round the left edge to the
// head at the lower right, which points right with its tip on the right edge.
// |headBase| is the x of the head's back edge, |cornerA| and |cornerB| the y
// of its two back corners; the band is half as thick as the head is wide and
// its upper half is the dark back face. |map| turns the canonical form into
// the class's direction.
void CurvedArrow(TShapeBuild &b, float headBase, float cornerA, float cornerB, std::function<void(float &, float &)> map)
{
    b.MapFractions = std::move(map);
    // tip is the head's middle row and t is half the head's width, at least 0.01; the band is t
    // thick.
    const float tip = (cornerA + cornerB) / 2;
    const float t = std::max(std::fabs(cornerA - cornerB) / 2, 0.01f);
    // Outer edge: the ellipse through (-0.5, ecy), (headBase, tip + t/2) and
    // the top edge.
    const float rx = std::max(headBase + 0.5f, t + 0.01f);
    // The outer ellipse spans from the left edge to headBase and from the top edge down to tip + t
    // / 2, and the inner one is t smaller, so the band is centred on the tip's row.
    // TRundPfeilRShape's defaults (headBase 0.1, corners 0.4 and 0.05) give tip 0.225, t 0.175, rx
    // 0.6 and ry about 0.406, so the band spans 0.1375 .. 0.3125 at the bottom.
    const float ry = std::max((tip + t / 2 + 0.5f) / 2, t + 0.01f);
    const float ecx = headBase, ecy = -0.5f + ry;
    TFloatKontur back = b.NewKontur();
    // The back face is the band's quarter from 270 degrees (top) to 180 (left): the outer arc runs
    // one way and the inner arc comes back.
    b.FractionArc(back, ecx, ecy, rx, ry, 270, 180);
    b.FractionArc(back, ecx, ecy, rx - t, ry - t, 180, 270);
    b.AddSide(back, true);
    TFloatKontur k = b.NewKontur();
    // The body follows the outer arc from the left edge down to the bottom, goes out to the head's
    // lower back corner, to the tip on the right edge and back to the other corner, then returns
    // along the inner arc to the left.
    b.FractionArc(k, ecx, ecy, rx, ry, 180, 90);
    k.AddPoint(b.P(headBase, std::max(cornerA, cornerB)));
    k.AddPoint(b.P(0.5f, tip));
    k.AddPoint(b.P(headBase, std::min(cornerA, cornerB)));
    b.FractionArc(k, ecx, ecy, rx - t, ry - t, 90, 180);
    b.AddBody(k);
}

// A flag whose top and bottom edges are sine waves of |periods| periods,
// amplitude from handle 0; handle 1 shifts the bottom edge sideways.
void Wave(TShapeBuild &b, int periods)
{
    // Amplitude a: the default handle -0.4 gives 0.1, and 0.4 is the most.
    const float a = std::clamp(b.V(0) + 0.5f, 0.0f, 0.4f);
    const float shift = b.U(1);
    // A shift of 0.1 gives a span of 0.8, with the top edge from -0.5 to 0.3 and the bottom edge
    // from -0.3 to 0.5; positive shifts move the bottom edge to the right, negative ones the top
    // edge.
    const float span = 1 - std::fabs(shift) * 2;
    const float topStart = -0.5f + (shift < 0 ? -2 * shift : 0);
    const float bottomStart = -0.5f + (shift > 0 ? 2 * shift : 0);
    const auto top = [&](double t) {
        // The top edge swings between -0.5 and -0.5 + 2a and the bottom edge between 0.5 - 2a and
        // 0.5, so neither leaves the box.
        return Pt(float(topStart + t * span), float(-0.5 + a - a * std::sin(2 * kPi * periods * t)));
    };
    const auto bottom = [&](double t) {
        return Pt(float(bottomStart + t * span), float(0.5 - a - a * std::sin(2 * kPi * periods * t)));
    };
    // Quarter periods: a whole period's middle lies on its chord.
    const int pieces = 4 * periods;
    TFloatKontur k = b.NewKontur();
    k.AddPoint(b.P(top(0).first, top(0).second));
    // The top edge runs left to right; then the bottom edge runs from its right end back to its
    // left.
    for (int i = 0; i < pieces; ++i)
        b.FractionCurve(k, top, double(i) / pieces, double(i + 1) / pieces);
    k.AddPoint(b.P(bottom(1).first, bottom(1).second));
    for (int i = pieces; i > 0; --i)
        b.FractionCurve(k, bottom, double(i) / pieces, double(i - 1) / pieces);
    b.AddBody(k);
}

// --- the catalogue ------------------------------------------------------------

const auto kRect = [](TShapeBuild &b) { Polygon(b, { { -0.5f, -0.5f }, { 0.5f, -0.5f }, { 0.5f, 0.5f }, { -0.5f, 0.5f } }); };

void BlockArrowRight(TShapeBuild &b)
{
    // u is the head's back and v the shaft's upper edge: the defaults 0.25 and -0.25 give a shaft
    // from -0.25 to 0.25 and a head from 0.25 to the tip at (0.5, 0).
    const float u = b.U(0), v = b.V(0);
    Polygon(b, { { -0.5f, v }, { u, v }, { u, -0.5f }, { 0.5f, 0 }, { u, 0.5f }, { u, -v }, { -0.5f, -v } });
}

void NotchedArrow(TShapeBuild &b)
{
    const float u = b.U(0), v = b.V(0);
    // The tail notch at x = -0.5 - v / 2 cuts in by half the shaft's half-width: the default -0.25
    // cuts 0.125 deep, and v = 0 leaves no notch.
    Polygon(b, { { -0.5f, v }, { u, v }, { u, -0.5f }, { 0.5f, 0 }, { u, 0.5f }, { u, -v }, { -0.5f, -v },
                   { -0.5f - v * 0.5f, 0 } });
}

// The upward head of the bent arrows, whose right corner touches the box's
// right edge: handle 0 is the head's left back corner on the top edge, handle
// 1 the corner where the shaft's right edge meets the head's back. Gives the
// column of the tip, the head's and the shaft's half-widths and the head's
// length.
struct HeadShape
{
    float xc, a, s, hl;
};
HeadShape UpHead(const TShapeBuild &b)
{
    // The head's left corner sits at U(0) and its right corner on the right edge, so the tip's
    // column is their middle. U(0) = 0.1 gives xc 0.3 and half-width 0.2; U(1) = 0.4 gives a shaft
    // half-width of 0.1, and V(1) = -0.1 a head length of 0.4.
    const float xc = std::clamp((0.5f + b.U(0)) / 2, 0.0f, 0.49f);
    const float a = 0.5f - xc;
    return { xc, a, std::clamp(b.U(1) - xc, 0.01f, a), std::max(b.V(1) + 0.5f, 0.02f) };
}

// The L-shaped double-headed arrow: one head up at column xc, one left at row
// yc; shaft half-width s, head half-width a, head length hl.
std::vector<Pt> ArmTurn(float xc, float yc, float s, float a, float hl)
{
    // Starts at the upper head's tip and runs clockwise on screen: down the head's right side,
    // along the shaft to the turn, out to the left head, round its tip and back along the shaft's
    // other side.
    return { { xc, -0.5f }, { xc + a, -0.5f + hl }, { xc + s, -0.5f + hl }, { xc + s, yc + s }, { -0.5f + hl, yc + s },
        { -0.5f + hl, yc + a }, { -0.5f, yc }, { -0.5f + hl, yc - a }, { -0.5f + hl, yc - s }, { xc - s, yc - s },
        { xc - s, -0.5f + hl }, { xc - a, -0.5f + hl } };
}

// The callout box with block arrows; |pattern| lists the arm directions.
void CalloutCross(TShapeBuild &b)
{
    // a is the head's half-width, k the distance from the centre to the head's back, s the shaft's
    // half-width and bx the box's half-size; the defaults are 0.2, 0.33, 0.13 and 0.2.
    const float a = b.U(0), k = b.U(1), s = std::fabs(b.V(1)), bx = std::fabs(b.V(2));
    std::vector<Pt> quarter = { { -s, -bx }, { -s, -k }, { -a, -k }, { 0, -0.5f }, { a, -k }, { s, -k }, { s, -bx },
        { bx, -bx } };
    std::vector<Pt> all;
    for (int turn = 0; turn < 4; ++turn) {
        for (auto [x, y] : quarter) {
            // (x, y) -> (-y, x) turns a quarter each time, so the upper tip (0, -0.5) becomes
            // (0.5, 0), then (0, 0.5), then (-0.5, 0). The loop variables are copies, so |quarter|
            // keeps its unturned points.
            for (int i = 0; i < turn; ++i)
                std::tie(x, y) = std::pair(-y, x);
            all.emplace_back(x, y);
        }
    }
    b.AddBody(PolygonOf(b, all));
}

const std::vector<Desc> &Catalogue()
{
    // Built once, on the first call. Each entry gives the class name, its picker cell, a handle
    // setup or none, the outline builder and an optional handle limiter such as LimitCube.
    static const std::vector<Desc> list = {
        { "TPfeilShape", 4, Offset(0.25f, -0.5f, 0.45f, -0.25f, -0.5f, -0.05f), BlockArrowRight, nullptr },
        { "TRundPfeilShape", 55, Handles({ { true, 0.3f, 0, 0.45f, 60, 0, 360 }, { true, 0.5f, 0.5f, 0.5f, 180, 0, 360 } }),
            ArcArrow, nullptr },
        { "TPfeilKerbeShape", 37, Offset(0.25f, -0.5f, 0.5f, -0.25f, -0.5f, 0), NotchedArrow, nullptr },
        { "TBanderoleShape", 56, Handles({ { false, -0.24f, -0.36f, -0.12f, -0.5f, -0.5f, -0.5f }, { false, 0, 0, 0, 0.33f, 0.17f, 0.5f } }),
            [](TShapeBuild &b) { Ribbon(b, false, b.U(0), -0.5f, b.V(1), 0.5f - b.V(1), 0); }, nullptr },
        { "TSternShape", -1, Offset(-0.25f, -0.5f, 0, 0, 0, 0), [](TShapeBuild &b) { Star(b, 4); }, nullptr },
        { "TSternShape8", 68, Offset(-0.25f, -0.5f, 0, 0, 0, 0), [](TShapeBuild &b) { Star(b, 8); }, nullptr },
        { "TSternShape16", 69, Offset(-0.25f, -0.5f, 0, 0, 0, 0), [](TShapeBuild &b) { Star(b, 16); }, nullptr },
        { "TSternShape24", 70, Offset(-0.25f, -0.5f, 0, 0, 0, 0), [](TShapeBuild &b) { Star(b, 24); }, nullptr },
        { "TSternShape32", 71, Offset(-0.25f, -0.5f, 0, 0, 0, 0), [](TShapeBuild &b) { Star(b, 32); }, nullptr },
        { "THerzShape", 40, nullptr, Heart, nullptr },
        { "TPapierrolleShape", 64, Offset(-0.5f, -0.5f, -0.5f, -0.25f, -0.5f, -0.25f),
            [](TShapeBuild &b) { Scroll(b, false, b.V(0) + 0.5f); }, nullptr },
        { "TRoundRectShape", 8, Offset(-0.25f, -0.5f, 0, -0.5f, -0.5f, -0.5f),
            [](TShapeBuild &b) {
                // The radius is (U(0) + 0.5) of the width, at most half the shorter side; the
                // default -0.25 gives a quarter of the width.
                const float r = std::min((b.U(0) + 0.5f) * b.w, std::min(b.w, b.h) / 2);
                TFloatKontur k = b.NewKontur();
                k.AddPoint(b.L + r, b.T);
                k.AddPoint(b.R - r, b.T);
                k.QuarterArcTo({ b.R, b.T }, { b.R, b.T + r });
                k.AddPoint(b.R, b.B - r);
                k.QuarterArcTo({ b.R, b.B }, { b.R - r, b.B });
                k.AddPoint(b.L + r, b.B);
                k.QuarterArcTo({ b.L, b.B }, { b.L, b.B - r });
                k.AddPoint(b.L, b.T + r);
                k.QuarterArcTo({ b.L, b.T }, { b.L + r, b.T });
                b.AddBody(k);
            },
            nullptr },
        { "TEllipseShape", 16, Handles({ { true, 0.5f, 0.5f, 0.5f, 0, 0, 360 }, { true, 0.5f, 0.5f, 0.5f, 0, 0, 360 } }),
            [](TShapeBuild &b) {
                // Two handles on the rim: together the whole ellipse; apart, the
                // pie from the first clockwise to the second.
                const double a0 = b.V(0);
                // fmod keeps the sign of its first operand, hence the correction: from 300 to 30
                // gives -270, corrected to 90. A sweep of 0 (both handles together) or a
                // non-finite one draws the full ellipse.
                double sweep = std::fmod(double(b.V(1)) - a0, 360.0);
                if (sweep < 0)
                    sweep += 360;
                TFloatKontur k = b.NewKontur();
                if (!(sweep > 0 && sweep < 360)) {
                    k.AddPolar(0, 0.5f);
                    k.EllipseArc(b.L, b.T, b.R, b.B, 0, 360);
                } else {
                    k.AddPoint(b.cx, b.cy);
                    k.AddPolar(float(a0), 0.5f);
                    k.EllipseArc(b.L, b.T, b.R, b.B, float(a0), float(a0 + sweep));
                }
                b.AddBody(k);
            },
            nullptr },
        { "TRechteckShape", 0, nullptr, kRect, nullptr },
        { "TRundPfeilRShape", 28,
            Handles({ { false, 0.1f, -0.5f, 0.5f, 0.5f, 0.5f, 0.5f }, { false, 0.5f, 0.5f, 0.5f, 0.4f, -0.5f, 0.5f },
                { false, 0.5f, 0.5f, 0.5f, 0.05f, -0.5f, 0.5f } }),
            [](TShapeBuild &b) { CurvedArrow(b, b.U(0), b.V(1), b.V(2), nullptr); }, nullptr },
        { "TSextettShape", 17, Offset(-0.25f, -0.5f, 0, -0.5f, -0.5f, -0.5f),
            [](TShapeBuild &b) {
                const float u = b.U(0);
                // u is the top edge's left end, mirrored to the right; the default -0.25 makes the
                // top and bottom edges half the width.
                Polygon(b, { { u, -0.5f }, { -u, -0.5f }, { 0.5f, 0 }, { -u, 0.5f }, { u, 0.5f }, { -0.5f, 0 } });
            },
            nullptr },
        { "TParalleloGrammShape", 1, Offset(-0.25f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f),
            [](TShapeBuild &b) {
                const float u = b.U(0);
                // The top edge starts at u and the bottom edge ends at -u, so the slant is 0.5 + u
                // of the width, a quarter with the default -0.25.
                Polygon(b, { { u, -0.5f }, { 0.5f, -0.5f }, { -u, 0.5f }, { -0.5f, 0.5f } });
            },
            nullptr },
        { "TDreieckGleichSeitigShape", 10, Offset(0.5f, 0.5f, 0.5f, 0, -0.5f, 0.5f),
            [](TShapeBuild &b) { Polygon(b, { { -0.5f, -0.5f }, { 0.5f, b.V(0) }, { -0.5f, 0.5f } }); }, nullptr },
        { "TTrapezShape", 2, Offset(-0.25f, -0.5f, 0, 0.5f, 0.5f, 0.5f),
            [](TShapeBuild &b) {
                const float u = b.U(0);
                // The bottom edge spans between u and -u, which is -0.25 .. 0.25 by default, under
                // a full-width top edge.
                Polygon(b, { { -0.5f, -0.5f }, { 0.5f, -0.5f }, { -u, 0.5f }, { u, 0.5f } });
            },
            nullptr },
        { "TDirectionArrowShape", 38, Offset(0.2f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f),
            [](TShapeBuild &b) {
                const float u = b.U(0);
                // u is where the point begins; the default 0.2 makes the point 0.3 of the width
                // long.
                Polygon(b, { { -0.5f, -0.5f }, { u, -0.5f }, { 0.5f, 0 }, { u, 0.5f }, { -0.5f, 0.5f } });
            },
            nullptr },
        { "TDirectionArrowNotchShape", 39, Offset(0.2f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f),
            [](TShapeBuild &b) {
                const float u = b.U(0);
                // The notch at (-u, 0) is exactly as deep as the point is long (0.5 - u).
                Polygon(b, { { -0.5f, -0.5f }, { u, -0.5f }, { 0.5f, 0 }, { u, 0.5f }, { -0.5f, 0.5f }, { -u, 0 } });
            },
            nullptr },
        { "TPfeilNotchShape", -1, Offset(0.25f, -0.5f, 0.5f, -0.25f, -0.5f, 0), NotchedArrow, nullptr },
        { "TSternShape4", 62, Offset(-0.1f, -0.5f, 0, 0, 0, 0),
            [](TShapeBuild &b) {
                // The inner corners lie on the diagonals, as far from the
                // centre sideways as the handle: (+-|U|, +-|U|) of the box.
                const float u = std::fabs(b.U(0));
                // The default -0.1 puts the inner corners at (+-0.1, +-0.1).
                Polygon(b, { { 0.5f, 0 }, { u, u }, { 0, 0.5f }, { -u, u }, { -0.5f, 0 }, { -u, -u }, { 0, -0.5f }, { u, -u } });
            },
            nullptr },
        { "TWelleShape", 66, Handles({ { false, -0.5f, -0.5f, -0.5f, -0.4f, -0.5f, -0.1f }, { false, 0, -0.1f, 0.1f, 0.5f, 0.5f, 0.5f } }),
            [](TShapeBuild &b) { Wave(b, 1); }, nullptr },
        { "TDoppelWelleShape", 67, Handles({ { false, -0.5f, -0.5f, -0.5f, -0.4f, -0.5f, -0.1f }, { false, 0, -0.1f, 0.1f, 0.5f, 0.5f, 0.5f } }),
            [](TShapeBuild &b) { Wave(b, 2); }, nullptr },
        { "TMondShape", 43, Offset(-0.2f, -0.5f, 0.5f, 0, 0, 0),
            [](TShapeBuild &b) {
                TFloatKontur k = b.NewKontur();
                // The left half of the ellipse runs from the bottom (90 degrees) round the left to
                // the top (270). The inner edge then returns from top to bottom, bulging by u at
                // mid-height, so the default -0.2 leaves a crescent 0.3 wide there.
                k.AddPolar(90, 0.5f);
                k.EllipseArc(b.L, b.T, b.R, b.B, 90, 270);
                const float u = b.U(0);
                b.FractionCurve(k, [u](double t) { return Pt(float(u * std::sin(kPi * t)), float(-0.5 + t)); }, 0, 1);
                b.AddBody(k);
            },
            nullptr },
        { "TSonneShape", 42, Offset(-0.25f, -0.35f, -0.05f, 0, 0, 0),
            [](TShapeBuild &b) {
                // The disk's radius is |U(0)|, 0.25 by default. Eight rays sit at 45-degree steps,
                // each a triangle from its tip on the box edge to two points 9 degrees to either
                // side, 0.05 beyond the disk.
                const float r = std::fabs(b.U(0));
                std::vector<TFloatKontur> parts { EllipseOf(b, 0, 0, r, r) };
                for (int i = 0; i < 8; ++i) {
                    TFloatKontur ray = b.NewKontur();
                    const float a = 45.0f * float(i);
                    ray.AddPolar(a, 0.5f);
                    ray.AddPolar(a + 9, r + 0.05f);
                    ray.AddPolar(a - 9, r + 0.05f);
                    parts.push_back(ray);
                }
                b.AddSet(parts, false);
            },
            nullptr },
        { "TGefalteteEckeShape", 27, Offset(0.3f, 0, 0.5f, 0.5f, 0.5f, 0.5f),
            [](TShapeBuild &b) {
                // The fold size f in pixels is 0.5 - U(0) of the width, at most the height; the
                // default 0.3 gives 0.2 of the width. The fold's inner corner lies 0.8 f in from
                // the box's corner on each axis.
                const float f = std::min((0.5f - b.U(0)) * b.w, b.h);
                TFloatKontur body = b.NewKontur();
                for (const Pt &p : { Pt(b.L, b.T), Pt(b.R, b.T), Pt(b.R, b.B - f), Pt(b.R - f, b.B), Pt(b.L, b.B) })
                    body.AddPoint(p.first, p.second);
                TFloatKontur fold = b.NewKontur();
                for (const Pt &p : { Pt(b.R, b.B - f), Pt(b.R - f, b.B), Pt(b.R - f * 0.8f, b.B - f * 0.8f) })
                    fold.AddPoint(p.first, p.second);
                b.AddBody(body);
                b.AddSide(fold, true);
            },
            nullptr },
        { "TPfeilZebraShape", 36, Offset(0.25f, -0.35f, 0.45f, -0.25f, -0.5f, -0.05f),
            [](TShapeBuild &b) {
                const float u = b.U(0), v = b.V(0);
                std::vector<TFloatKontur> parts;
                // The arrow's tail starts at -0.3, leaving room for the two stripes at -0.5 ..
                // -0.46 and -0.42 .. -0.35, all as high as the shaft.
                parts.push_back(PolygonOf(b, { { -0.3f, v }, { u, v }, { u, -0.5f }, { 0.5f, 0 }, { u, 0.5f }, { u, -v }, { -0.3f, -v } }));
                parts.push_back(PolygonOf(b, { { -0.5f, v }, { -0.46f, v }, { -0.46f, -v }, { -0.5f, -v } }));
                parts.push_back(PolygonOf(b, { { -0.42f, v }, { -0.35f, v }, { -0.35f, -v }, { -0.42f, -v } }));
                b.AddSet(parts, false);
            },
            nullptr },
        { "TSmileyShape", 32, Offset(0, 0, 0, 0.2f, 0.1f, 0.3f),
            [](TShapeBuild &b) {
                b.AddBody(EllipseOf(b, 0, 0, 0.5f, 0.5f));
                b.AddSide(EllipseOf(b, -0.17f, -0.15f, 0.06f, 0.08f), true);
                b.AddSide(EllipseOf(b, 0.17f, -0.15f, 0.06f, 0.08f), true);
                // The mouth passes through the handle.
                const float mid = b.V(0);
                TFloatKontur mouth = b.NewKontur();
                mouth.AddPoint(b.P(-0.25f, 0.15f));
                mouth.BezierTo({ b.P(-0.25f, 0.15f), b.P(0, 2 * mid - 0.15f), b.P(0.25f, 0.15f) });
                b.AddLine(mouth);
            },
            nullptr },
        { "TExplosionShape1", 60, nullptr,
            [](TShapeBuild &b) {
                Fixed21600(b, { { 10800, 5800 }, { 14522, 0 }, { 14155, 5325 }, { 18380, 4457 }, { 16702, 7315 }, { 21097, 8137 },
                                  { 17607, 10475 }, { 21600, 13290 }, { 16837, 12942 }, { 18145, 18095 }, { 14020, 14457 },
                                  { 13247, 19737 }, { 10532, 14935 }, { 8485, 21600 }, { 7715, 15627 }, { 4762, 17617 },
                                  { 5667, 13937 }, { 135, 14587 }, { 3722, 11775 }, { 0, 8615 }, { 4627, 7617 }, { 370, 2295 },
                                  { 7312, 6320 }, { 8352, 2295 } });
            },
            nullptr },
        { "TDreieckRechtWShape", 11, nullptr, [](TShapeBuild &b) { Polygon(b, { { -0.5f, -0.5f }, { 0.5f, 0.5f }, { -0.5f, 0.5f } }); }, nullptr },
        { "TRauteShape", 3, nullptr, [](TShapeBuild &b) { Polygon(b, { { 0, -0.5f }, { 0.5f, 0 }, { 0, 0.5f }, { -0.5f, 0 } }); }, nullptr },
        { "TZylinderShape", 24, Offset(0, 0, 0, -0.25f, -0.5f, 0),
            [](TShapeBuild &b) {
                // ry, the lid's vertical radius, is half of V(0) + 0.5, so the default -0.25 gives
                // 0.125. The body joins the top ellipse's upper half to the bottom ellipse's lower
                // half, and the whole top ellipse is the lid face.
                const float ry = (b.V(0) + 0.5f) / 2;
                TFloatKontur body = b.NewKontur();
                b.FractionArc(body, 0, -0.5f + ry, 0.5f, ry, 180, 360);
                b.FractionArc(body, 0, 0.5f - ry, 0.5f, ry, 0, 180);
                b.AddBody(body);
                b.AddSide(EllipseOf(b, 0, -0.5f + ry, 0.5f, ry), true);
            },
            nullptr },
        { "TSchmuckrahmenShape", 34, Offset(-0.3f, -0.5f, 0, -0.5f, -0.5f, -0.5f),
            [](TShapeBuild &b) {
                // The radius works as in TRoundRectShape, but each corner arc's control point is
                // the inner corner (R - r, T + r and so on), so the corners curve inwards.
                const float r = std::min((b.U(0) + 0.5f) * b.w, std::min(b.w, b.h) / 2);
                TFloatKontur k = b.NewKontur();
                k.AddPoint(b.L + r, b.T);
                k.AddPoint(b.R - r, b.T);
                k.QuarterArcTo({ b.R - r, b.T + r }, { b.R, b.T + r });
                k.AddPoint(b.R, b.B - r);
                k.QuarterArcTo({ b.R - r, b.B - r }, { b.R - r, b.B });
                k.AddPoint(b.L + r, b.B);
                k.QuarterArcTo({ b.L + r, b.B - r }, { b.L, b.B - r });
                k.AddPoint(b.L, b.T + r);
                k.QuarterArcTo({ b.L + r, b.T + r }, { b.L + r, b.T });
                b.AddBody(k);
            },
            nullptr },
        { "TRadShape", 33, Offset(-0.3f, -0.47f, -0.03f, 0, 0, 0),
            [](TShapeBuild &b) {
                const float r = std::fabs(b.U(0));
                // The inner radius is |U(0)|, 0.3 by default; the two circles form one set.
                b.AddSet({ EllipseOf(b, 0, 0, 0.5f, 0.5f), EllipseOf(b, 0, 0, r, r) }, false);
            },
            nullptr },
        { "THalbbogenShape", 35, Handles({ { true, 0.3f, 0.03f, 0.47f, 180, 0, 360 } }),
            [](TShapeBuild &b) {
                const float r = b.U(0);
                const double a = b.V(0);
                // e mirrors a across the vertical axis and is then raised by whole turns until it
                // is not below a. The default a = 180 gives 360, the upper half; a = 0 gives 180;
                // a = 300 gives -120, raised to 600, a 300-degree arc.
                double e = (a < 90 || a >= 270) ? 180 - a : 540 - a;
                if (std::isfinite(e) && e < a)
                    e += std::ceil((a - e) / 360.0) * 360.0;
                TFloatKontur k = b.NewKontur();
                b.FractionArc(k, 0, 0, 0.5f, 0.5f, a, e);
                // The outer arc runs from a to e at radius 0.5, and the inner arc comes back at
                // radius r.
                b.FractionArc(k, 0, 0, r, r, e, a);
                b.AddBody(k);
            },
            nullptr },
        { "TRegelQuintettShape", 19, nullptr,
            [](TShapeBuild &b) {
                TFloatKontur k = b.NewKontur();
                // Scaled to fill the box: the pentagon spans 0.5 + 0.5 sin 54 deg of the radius vertically.
                const float span = 0.5f + 0.5f * float(std::sin(54 * kPi / 180));
                for (int i = 0; i < 5; ++i) {
                    const double a = (-90 + 72 * i) * kPi / 180;
                    // The top vertex lands at -0.5 and the two lower ones at 0.5; the width is not
                    // stretched and reaches about +-0.476.
                    k.AddPoint(b.P(0.5f * float(std::cos(a)), (0.5f * float(std::sin(a)) + 0.5f) / span - 0.5f));
                }
                b.AddBody(k);
            },
            nullptr },
        { "TSternZackShape5", 63, nullptr,
            [](TShapeBuild &b) {
                TFloatKontur k = b.NewKontur();
                for (int i = 0; i < 10; ++i) {
                    const double a = (-90 + 36 * i) * kPi / 180;
                    const float r = i % 2 == 0 ? 0.5f : 0.19f;
                    // Tips sit at radius 0.5 and inner corners at 0.19, 36 degrees apart starting
                    // from the top; the 0.05 shift puts the top tip at -0.45 and the two lower
                    // tips at about 0.454.
                    k.AddPoint(b.P(float(r * std::cos(a)), float(r * std::sin(a)) + 0.05f));
                }
                b.AddBody(k);
            },
            nullptr },
        { "TRechteckPfeilShape", 20, Offset(0.2f, 0.04f, 0.5f, -0.37f, -0.5f, -0.22f),
            [](TShapeBuild &b) {
                const float u = b.U(0), v = b.V(0);
                // The head's tip row yh is -0.25; ab mirrors the shaft's top v about it, and th is
                // the shaft's thickness. The defaults v = -0.37 and u = 0.2 give ab = -0.13, th =
                // 0.24, an inner radius of 0.02 and a head from x 0.2 to the tip at 0.5.
                const float yh = -0.25f, ab = 2 * yh - v, th = ab - v;
                const float ro = 0.2f, ri = std::max(0.02f, ro - th);
                TFloatKontur k = b.NewKontur();
                // The outline goes up the left edge from the bottom, round the outer corner, right
                // along the shaft's top to the head and round the tip, back along the shaft's
                // underside, round the inner corner and down to the bottom at x = -0.5 + th.
                k.AddPoint(b.P(-0.5f, 0.5f));
                k.AddPoint(b.P(-0.5f, v + ro));
                k.QuarterArcTo(b.P(-0.5f, v), b.P(-0.5f + ro, v));
                for (const Pt &p : { Pt(u, v), Pt(u, -0.5f), Pt(0.5f, yh), Pt(u, 0), Pt(u, ab), Pt(-0.5f + th + ri, ab) })
                    k.AddPoint(b.P(p.first, p.second));
                k.QuarterArcTo(b.P(-0.5f + th, ab), b.P(-0.5f + th, ab + ri));
                k.AddPoint(b.P(-0.5f + th, 0.5f));
                b.AddBody(k);
            },
            nullptr },
        { "TGewitterblitzShape", 41, nullptr,
            [](TShapeBuild &b) {
                Fixed21600(b, { { 8458, 0 }, { 12722, 6246 }, { 11148, 7112 }, { 15872, 12166 }, { 14396, 12874 }, { 21600, 21600 },
                                  { 10538, 14366 }, { 12132, 13538 }, { 5894, 8714 }, { 7546, 7962 }, { 0, 3594 } });
            },
            nullptr },
        { "TWuerfelShape", 25, Offset(-0.5f, -0.5f, -0.5f, -0.3f, -0.47f, 0.47f), Cube, LimitCube },
        { "TRechtsGekrPfeilShape", -1,
            Handles({ { false, 0.5f, 0.5f, 0.5f, 0.1f, 0, 0.5f }, { false, 0.5f, 0.5f, 0.5f, 0.4f, 0, 0.5f },
                { false, 0.1f, -0.5f, 0.5f, 0.5f, 0.5f, 0.5f } }),
            [](TShapeBuild &b) { CurvedArrow(b, b.U(2), b.V(1), b.V(0), nullptr); }, nullptr },
        { "TPfeilLRShape", 12, Offset(-0.25f, -0.5f, 0, -0.25f, -0.5f, 0),
            [](TShapeBuild &b) {
                const float u = b.U(0), v = b.V(0);
                // There is a head at each end: u is the left head's back and -u the right one's,
                // and v is the shaft's top; the defaults of -0.25 give heads 0.25 long and a shaft
                // half the height.
                Polygon(b, { { -0.5f, 0 }, { u, -0.5f }, { u, v }, { -u, v }, { -u, -0.5f }, { 0.5f, 0 }, { -u, 0.5f }, { -u, -v },
                               { u, -v }, { u, 0.5f } });
            },
            nullptr },
        { "TPfeilRechtWOShape", 23, Handles({ { false, 0.1f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f }, { false, 0.4f, 0, 0.5f, -0.1f, -0.5f, 0.5f } }),
            [](TShapeBuild &b) {
                const auto [xc, a, s, hl] = UpHead(b);
                // An upward head and a shaft down to the bottom edge, then a bar 2s high along the
                // bottom to the left edge. The defaults give a shaft from 0.2 to 0.4 and a bar
                // from y 0.3 to 0.5.
                b.AddBody(PolygonOf(b, { { xc, -0.5f }, { xc + a, -0.5f + hl }, { xc + s, -0.5f + hl }, { xc + s, 0.5f }, { -0.5f, 0.5f },
                                           { -0.5f, 0.5f - 2 * s }, { xc - s, 0.5f - 2 * s }, { xc - s, -0.5f + hl }, { xc - a, -0.5f + hl } }));
            },
            nullptr },
        { "TKreuzShape", 18, Handles({ { false, -0.25f, -0.5f, 0, -0.5f, -0.5f, -0.5f }, { false, -0.5f, -0.5f, -0.5f, -0.25f, -0.5f, 0 } }),
            [](TShapeBuild &b) {
                // a is the vertical bar's half-width and c the horizontal bar's half-height; the
                // signs of the handles do not matter.
                const float a = std::fabs(b.U(0)), c = std::fabs(b.V(1));
                Polygon(b, { { -a, -0.5f }, { a, -0.5f }, { a, -c }, { 0.5f, -c }, { 0.5f, c }, { a, c }, { a, 0.5f }, { -a, 0.5f },
                               { -a, c }, { -0.5f, c }, { -0.5f, -c }, { -a, -c } });
            },
            nullptr },
        { "TRahmenShape", 26, Handles({ { false, -0.4f, -0.47f, 0, -0.5f, -0.5f, -0.5f }, { false, -0.5f, -0.5f, -0.5f, -0.4f, -0.47f, 0 } }),
            [](TShapeBuild &b) {
                const float ix = std::fabs(b.U(0)), iy = std::fabs(b.V(1));
                // The bevels lie inside the opening and are 0.4 of the frame's width deep: ix =
                // 0.4 gives bx = 0.04 and an inner bevel edge at 0.36.
                const float bx = (0.5f - ix) * 0.4f, by = (0.5f - iy) * 0.4f;
                const float jx = std::max(0.0f, ix - bx), jy = std::max(0.0f, iy - by);
                b.AddSet({ PolygonOf(b, { { -0.5f, -0.5f }, { 0.5f, -0.5f }, { 0.5f, 0.5f }, { -0.5f, 0.5f } }),
                             PolygonOf(b, { { -ix, -iy }, { ix, -iy }, { ix, iy }, { -ix, iy } }) },
                    false);
                b.AddSide(PolygonOf(b, { { -ix, -iy }, { ix, -iy }, { jx, -jy }, { -jx, -jy } }), true);
                b.AddSide(PolygonOf(b, { { -ix, -iy }, { -jx, -jy }, { -jx, jy }, { -ix, iy } }), true);
                b.AddSide(PolygonOf(b, { { ix, -iy }, { ix, iy }, { jx, jy }, { jx, -jy } }), false);
                b.AddSide(PolygonOf(b, { { -ix, iy }, { -jx, jy }, { jx, jy }, { ix, iy } }), false);
            },
            nullptr },
        { "TPfeilLOShape", 22, Handles({ { false, 0.1f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f }, { false, 0.4f, 0, 0.5f, -0.1f, -0.5f, 0.5f } }),
            [](TShapeBuild &b) {
                // The left head is the upper one mirrored about the diagonal.
                const auto [xc, a, s, hl] = UpHead(b);
                b.AddBody(PolygonOf(b, ArmTurn(xc, xc, s, a, hl)));
            },
            nullptr },
        { "TLegendePfeilRShape", 44,
            Handles({ { false, 0.15f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f }, { false, 0.33f, -0.5f, 0.5f, -0.13f, -0.5f, 0 },
                { false, 0.5f, 0.5f, 0.5f, -0.25f, -0.5f, 0 } }),
            [](TShapeBuild &b) {
                const float u0 = b.U(0), u1 = b.U(1), v1 = b.V(1), v2 = b.V(2);
                // The box spans -0.5 .. u0. From it an arm with shaft edges at +-v1 runs to head
                // corners at +-v2 and the tip at (0.5, 0), with the head's back at u1.
                Polygon(b, { { -0.5f, -0.5f }, { u0, -0.5f }, { u0, v1 }, { u1, v1 }, { u1, v2 }, { 0.5f, 0 }, { u1, -v2 }, { u1, -v1 },
                               { u0, -v1 }, { u0, 0.5f }, { -0.5f, 0.5f } });
            },
            nullptr },
        { "TLegendePfeilLRShape", 52,
            Handles({ { false, 0.15f, 0, 0.5f, -0.5f, -0.5f, -0.5f }, { false, 0.33f, -0.5f, 0.5f, -0.13f, -0.5f, 0 },
                { false, 0.5f, 0.5f, 0.5f, -0.25f, -0.5f, 0 } }),
            [](TShapeBuild &b) {
                const float u0 = b.U(0), u1 = b.U(1), v1 = b.V(1), v2 = b.V(2);
                // The same arm appears on both sides of a box spanning -u0 .. u0, the left one
                // mirrored.
                Polygon(b, { { -u0, -0.5f }, { u0, -0.5f }, { u0, v1 }, { u1, v1 }, { u1, v2 }, { 0.5f, 0 }, { u1, -v2 }, { u1, -v1 },
                               { u0, -v1 }, { u0, 0.5f }, { -u0, 0.5f }, { -u0, -v1 }, { -u1, -v1 }, { -u1, -v2 }, { -0.5f, 0 },
                               { -u1, v2 }, { -u1, v1 }, { -u0, v1 } });
            },
            nullptr },
        { "TLegendePfeilOUShape", 53,
            Handles({ { false, 0.25f, 0, 0.5f, -0.5f, -0.5f, -0.5f }, { false, 0.125f, 0, 0.5f, -0.37f, -0.5f, 0 },
                { false, 0.5f, 0.5f, 0.5f, -0.25f, -0.5f, 0 } }),
            [](TShapeBuild &b) {
                const float u0 = b.U(0), u1 = b.U(1), v1 = b.V(1), v2 = b.V(2);
                // The arms point up and down from a box between v2 and -v2; u values measure
                // across the arms and v values along them.
                Polygon(b, { { -0.5f, v2 }, { -u1, v2 }, { -u1, v1 }, { -u0, v1 }, { 0, -0.5f }, { u0, v1 }, { u1, v1 }, { u1, v2 },
                               { 0.5f, v2 }, { 0.5f, -v2 }, { u1, -v2 }, { u1, -v1 }, { u0, -v1 }, { 0, 0.5f }, { -u0, -v1 },
                               { -u1, -v1 }, { -u1, -v2 }, { -0.5f, -v2 } });
            },
            nullptr },
        { "TLegendePfeilLROUShape", 54,
            Handles({ { false, 0.2f, 0, 0.5f, -0.5f, -0.5f, -0.5f }, { false, 0.33f, -0.5f, 0.5f, -0.13f, -0.5f, 0 },
                { false, 0.5f, 0.5f, 0.5f, -0.2f, -0.5f, 0 } }),
            CalloutCross, nullptr },
        { "TPfeilLShape", 5, Offset(-0.25f, -0.5f, 0.5f, -0.25f, -0.5f, 0),
            [](TShapeBuild &b) {
                const float u = b.U(0), v = b.V(0);
                Polygon(b, { { 0.5f, v }, { u, v }, { u, -0.5f }, { -0.5f, 0 }, { u, 0.5f }, { u, -v }, { 0.5f, -v } });
            },
            nullptr },
        { "TPfeilOShape", 6, Offset(-0.25f, -0.5f, 0, -0.25f, -0.5f, 0.5f),
            [](TShapeBuild &b) {
                const float u = b.U(0), v = b.V(0);
                Polygon(b, { { u, 0.5f }, { u, v }, { -0.5f, v }, { 0, -0.5f }, { 0.5f, v }, { -u, v }, { -u, 0.5f } });
            },
            nullptr },
        { "TPfeilUShape", 7, Offset(-0.25f, -0.5f, 0, 0.25f, -0.5f, 0.5f),
            [](TShapeBuild &b) {
                const float u = b.U(0), v = b.V(0);
                Polygon(b, { { u, -0.5f }, { u, v }, { -0.5f, v }, { 0, 0.5f }, { 0.5f, v }, { -u, v }, { -u, -0.5f } });
            },
            nullptr },
        { "TLegendeRechteckShape", 48, Offset(-0.3f, -100, 100, 0.8f, -100, 100), [](TShapeBuild &b) { CalloutBox(b, 0); }, nullptr },
        { "TLegendeRechteckAbgerundetShape", 49, Offset(-0.3f, -100, 100, 0.8f, -100, 100),
            [](TShapeBuild &b) { CalloutBox(b, std::min(b.w, b.h) * 0.2f); }, nullptr },
        { "TLegendeOvalShape", 50, Offset(-0.3f, -100, 100, 0.8f, -100, 100), CalloutOval, nullptr },
        { "TLegendeWolkeShape", 51, Offset(-0.3f, -100, 100, 0.8f, -100, 100), CalloutCloud, nullptr },
        { "TPfeilOUShape", 13, Offset(-0.25f, -0.5f, 0, -0.25f, -0.5f, 0),
            [](TShapeBuild &b) {
                const float u = b.U(0), v = b.V(0);
                Polygon(b, { { 0, -0.5f }, { 0.5f, v }, { -u, v }, { -u, -v }, { 0.5f, -v }, { 0, 0.5f }, { -0.5f, -v }, { u, -v },
                               { u, v }, { -0.5f, v } });
            },
            nullptr },
        { "TPfeilLROUShape", 14, Handles({ { false, 0.5f, 0.5f, 0.5f, -0.2f, -0.5f, 0 }, { false, 0.3f, 0, 0.5f, -0.1f, -0.5f, 0 } }),
            [](TShapeBuild &b) {
                // a is the head's half-width, k the distance from the centre to the head's back
                // and s the shaft's half-width, never wider than the head; the defaults are 0.2,
                // 0.3 and 0.1. The quarter is turned as in CalloutCross, starting at the shaft's
                // inner corner.
                const float a = std::fabs(b.V(0)), k = b.U(1), s = std::min(std::fabs(b.V(1)), a);
                std::vector<Pt> quarter = { { -s, -s }, { -s, -k }, { -a, -k }, { 0, -0.5f }, { a, -k }, { s, -k } };
                std::vector<Pt> all;
                for (int turn = 0; turn < 4; ++turn) {
                    for (auto [x, y] : quarter) {
                        for (int i = 0; i < turn; ++i)
                            std::tie(x, y) = std::pair(-y, x);
                        all.emplace_back(x, y);
                    }
                }
                b.AddBody(PolygonOf(b, all));
            },
            nullptr },
        { "TPfeilLROShape", 15, Handles({ { false, 0.2f, 0, 0.5f, -0.5f, -0.5f, -0.5f }, { false, 0.1f, 0, 0.5f, -0.22f, -0.5f, 0.5f } }),
            [](TShapeBuild &b) {
                const float a = std::clamp(b.U(0), 0.02f, 0.45f), s = std::min(b.U(1), a), v1 = b.V(1);
                // yc places the side arms' row so that their lower head corners touch the bottom
                // edge (yc + a = 0.5); the defaults give a = 0.2, s = 0.1, a head length of 0.28
                // and yc = 0.3.
                const float hl = std::clamp(v1 + 0.5f, 0.02f, 0.5f), yc = 0.5f - a;
                b.AddBody(PolygonOf(b, { { 0, -0.5f }, { a, -0.5f + hl }, { s, -0.5f + hl }, { s, yc - s }, { 0.5f - hl, yc - s },
                                           { 0.5f - hl, yc - a }, { 0.5f, yc }, { 0.5f - hl, yc + a }, { 0.5f - hl, yc + s },
                                           { -0.5f + hl, yc + s }, { -0.5f + hl, yc + a }, { -0.5f, yc }, { -0.5f + hl, yc - a },
                                           { -0.5f + hl, yc - s }, { -s, yc - s }, { -s, -0.5f + hl }, { -a, -0.5f + hl } }));
            },
            nullptr },
        { "TExplosionShape2", 61, nullptr,
            [](TShapeBuild &b) {
                Fixed21600(b, { { 11462, 4342 }, { 14790, 0 }, { 14525, 5777 }, { 18007, 3172 }, { 16380, 6532 }, { 21600, 6645 },
                                  { 16985, 9402 }, { 18270, 11290 }, { 16380, 12310 }, { 18877, 15632 }, { 14640, 14350 },
                                  { 14942, 17370 }, { 12180, 15935 }, { 11612, 18842 }, { 9872, 17370 }, { 8700, 19712 },
                                  { 7527, 18125 }, { 4917, 21600 }, { 4805, 18240 }, { 1285, 17825 }, { 3330, 15370 },
                                  { 0, 12877 }, { 3935, 11592 }, { 1172, 8270 }, { 5372, 7817 }, { 4502, 3625 }, { 8550, 6382 },
                                  { 9722, 1887 } });
            },
            nullptr },
        { "TPfeilShape180", 21, nullptr,
            [](TShapeBuild &b) {
                TFloatKontur k = b.NewKontur();
                k.AddPoint(b.P(-0.5f, 0.5f));
                // The left leg rises from the bottom, and an outer arc of radius 0.4 about (-0.1,
                // -0.1) runs over the top to (0.3, -0.1). Then comes the downward head with its
                // tip at (0.15, 0.5), the inner arc of radius 0.1 back to (-0.2, -0.1), and the
                // line down; both legs are 0.3 wide.
                b.FractionArc(k, -0.1f, -0.1f, 0.4f, 0.4f, 180, 360);
                for (const Pt &p : { Pt(0.3f, 0.1f), Pt(0.5f, 0.1f), Pt(0.15f, 0.5f), Pt(-0.2f, 0.1f), Pt(0, 0.1f) })
                    k.AddPoint(b.P(p.first, p.second));
                b.FractionArc(k, -0.1f, -0.1f, 0.1f, 0.1f, 360, 180);
                k.AddPoint(b.P(-0.2f, 0.5f));
                b.AddBody(k);
            },
            nullptr },
        { "TLegendePfeilLShape", 45,
            Handles({ { false, -0.12f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f }, { false, -0.5f, -0.5f, -0.5f, -0.25f, -0.5f, 0 },
                { false, -0.33f, -0.5f, 0.5f, -0.125f, -0.5f, 0 } }),
            [](TShapeBuild &b) {
                const float u0 = b.U(0), v1 = b.V(1), u2 = b.U(2), v2 = b.V(2);
                // The box spans u0 .. 0.5 with an arm to the left: u2 is the head's back, v1 its
                // corners, v2 the shaft's edges, and the tip is at (-0.5, 0).
                Polygon(b, { { 0.5f, -0.5f }, { 0.5f, 0.5f }, { u0, 0.5f }, { u0, -v2 }, { u2, -v2 }, { u2, -v1 }, { -0.5f, 0 }, { u2, v1 },
                               { u2, v2 }, { u0, v2 }, { u0, -0.5f } });
            },
            nullptr },
        { "TLegendePfeilOShape", 46,
            Handles({ { false, 0.25f, 0, 0.5f, -0.5f, -0.5f, -0.5f }, { false, 0.125f, 0, 0.5f, -0.385f, -0.5f, 0.5f },
                { false, 0.5f, 0.5f, 0.5f, -0.17f, -0.5f, 0.5f } }),
            [](TShapeBuild &b) {
                const float u0 = b.U(0), u1 = b.U(1), v1 = b.V(1), v2 = b.V(2);
                // The box lies from v2 to the bottom, and the arm points up to (0, -0.5).
                Polygon(b, { { -0.5f, v2 }, { -u1, v2 }, { -u1, v1 }, { -u0, v1 }, { 0, -0.5f }, { u0, v1 }, { u1, v1 }, { u1, v2 },
                               { 0.5f, v2 }, { 0.5f, 0.5f }, { -0.5f, 0.5f } });
            },
            nullptr },
        { "TLegendePfeilUShape", 47,
            Handles({ { false, 0.5f, 0.5f, 0.5f, 0.17f, -0.5f, 0.5f }, { false, 0.125f, 0, 0.5f, 0.385f, -0.5f, 0.5f },
                { false, 0.25f, 0, 0.5f, 0.5f, 0.5f, 0.5f } }),
            [](TShapeBuild &b) {
                const float v0 = b.V(0), u1 = b.U(1), v1 = b.V(1), u2 = b.U(2);
                // The box lies from the top to v0, and the arm points down to (0, 0.5).
                Polygon(b, { { -0.5f, -0.5f }, { 0.5f, -0.5f }, { 0.5f, v0 }, { u1, v0 }, { u1, v1 }, { u2, v1 }, { 0, 0.5f }, { -u2, v1 },
                               { -u1, v1 }, { -u1, v0 }, { -0.5f, v0 } });
            },
            nullptr },
        { "TBanderoleShape1", 57, Handles({ { false, -0.24f, -0.36f, -0.12f, 0.5f, 0.5f, 0.5f }, { false, 0, 0, 0, -0.33f, -0.5f, -0.17f } }),
            [](TShapeBuild &b) {
                // The handles are those of TBanderoleShape mirrored top to bottom.
                Ribbon(b, true, b.U(0), -0.5f, -b.V(1), 0.5f + b.V(1), 0);
            },
            nullptr },
        { "TOctettShape", 9, Offset(-0.3f, -0.5f, 0, -0.5f, -0.5f, -0.5f),
            [](TShapeBuild &b) {
                const float cxp = (b.U(0) + 0.5f) * b.w;
                // The vertical cut equals the horizontal one in pixels, so corners are cut at 45
                // degrees unless half the height is smaller; the default -0.3 cuts 0.2 of the
                // width.
                const float cyp = std::min(cxp, b.h / 2);
                TFloatKontur k = b.NewKontur();
                for (const Pt &p : { Pt(b.L + cxp, b.T), Pt(b.R - cxp, b.T), Pt(b.R, b.T + cyp), Pt(b.R, b.B - cyp), Pt(b.R - cxp, b.B),
                         Pt(b.L + cxp, b.B), Pt(b.L, b.B - cyp), Pt(b.L, b.T + cyp) })
                    k.AddPoint(p.first, p.second);
                b.AddBody(k);
            },
            nullptr },
        { "TPapierrolleShape1", 65, Offset(-0.25f, -0.5f, -0.25f, -0.5f, -0.5f, -0.5f),
            [](TShapeBuild &b) { Scroll(b, true, b.U(0) + 0.5f); }, nullptr },
        { "TBandOGekrShape", 58,
            Handles({ { false, 0.5f, 0.5f, 0.5f, -0.47f, -0.47f, 0.5f }, { false, 0, 0, 0, 0.25f, -0.5f, 0.5f },
                { false, 0.25f, 0.125f, 0.373f, -0.5f, -0.5f, -0.5f } }),
            [](TShapeBuild &b) { CurvedRibbon(b, false, b.V(0), b.V(1), b.U(2)); }, nullptr },
        { "TBandUGekrShape", 59,
            Handles({ { false, 0.5f, 0.5f, 0.5f, 0.47f, -0.5f, 0.47f }, { false, 0, 0, 0, -0.25f, -0.5f, 0.5f },
                { false, 0.25f, 0.125f, 0.373f, 0.5f, 0.5f, 0.5f } }),
            [](TShapeBuild &b) { CurvedRibbon(b, true, -b.V(0), -b.V(1), b.U(2)); }, nullptr },
        { "TRundPfeilLShape", 29,
            Handles({ { false, -0.1f, -0.5f, 0.47f, 0.5f, 0.5f, 0.5f }, { false, -0.5f, -0.5f, -0.5f, 0.4f, -0.5f, 0.5f },
                { false, -0.5f, -0.5f, -0.5f, 0.05f, -0.5f, 0.5f } }),
            [](TShapeBuild &b) { CurvedArrow(b, -b.U(0), b.V(1), b.V(2), [](float &x, float &) { x = -x; }); }, nullptr },
        { "TRundPfeilOShape", 30,
            Handles({ { false, 0.5f, 0.5f, 0.5f, -0.1f, -0.5f, 0.5f }, { false, 0.4f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f },
                { false, 0.05f, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f } }),
            [](TShapeBuild &b) {
                // (x, y) -> (y, -x) turns the canonical tip on the right edge, (0.5, tip), into
                // (tip, -0.5) on the top edge. The head's corners therefore come from the x
                // handles U(1) and U(2), and its back from -V(0).
                CurvedArrow(b, -b.V(0), b.U(1), b.U(2), [](float &x, float &y) { std::tie(x, y) = std::pair(y, -x); });
            },
            nullptr },
        { "TRundPfeilUShape", 31,
            Handles({ { false, 0.5f, 0.5f, 0.5f, 0.1f, -0.5f, 0.5f }, { false, 0.4f, -0.5f, 0.5f, 0.5f, 0.5f, 0.5f },
                { false, 0.05f, -0.5f, 0.5f, 0.5f, 0.5f, 0.5f } }),
            [](TShapeBuild &b) { CurvedArrow(b, b.V(0), b.U(1), b.U(2), [](float &x, float &y) { std::swap(x, y); }); }, nullptr },
    };
    return list;
}

} // namespace

void RegisterShapeCatalogue()
{
    // Registers every entry with the factory, in catalogue order.
    for (const Desc &description : Catalogue())
        TAutoShapeFactory::RegisterShape(description);
}
