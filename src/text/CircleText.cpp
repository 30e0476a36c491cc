/*
 * Lays text along a circle. DrawCircleText measures each character, derives the radius, the
 * angular span and the starting angle from the box, the placement and the spacing, and then places
 * each letter in turn. A letter is drawn either with the font turned by its escapement or, when
 * UseRotatedFonts answers false, by filling its glyph outline with DrawGlyphOutline.
 * DrawGlyphOutline turns each outline point and rounds it through 16.16 fixed point. It flattens
 * spline records into polylines with BezierPolyline and BezierPoint, flips y, and fills all
 * polygons in one call with the viewport shifted to the letter's origin. Pen, brush and viewport
 * origin are restored afterwards.
 */
#include "text/CircleText.h"

#include "core/Rounding.h"
#include "platform/Canvas.h"
#include "platform/GlyphOutline.h"
#include "platform/Settings.h"

#include <cmath>
#include <cstdint>

namespace {

// The degree-radian factor and quarter turn the circular layout has always
// used; the letters' places depend on them to the pixel.
constexpr double kRadiansPerDegree = 3.1415 / 180;
constexpr double kQuarter = 1.57075;

double toDegrees(double radians)
{
    return radians / kRadiansPerDegree;
}

// Outlines come as 16.16 fixed-point values, as the Windows outline call
// delivers them, so that the rounding of the outline path stays the same.
using Fixed = std::int64_t;

// std::llround rounds halves away from zero, so 1.5 pixels becomes 98304 and -1.5 becomes -98304.
Fixed toFixed(double v)
{
    return Fixed(std::llround(v * 65536.0));
}

// Adding half a unit before the arithmetic shift rounds halves upwards. For example, -98304 (-1.5)
// + 32768 = -65536, which shifts to -1, while 1.5 gives 2.
int fixedRounded(Fixed v)
{
    return int((v + 32768) >> 16);
}

// The shift floors rather than truncates, so -0.25 (-16384) gives -1.
int fixedIntegerPart(Fixed v)
{
    return int(v >> 16);
}

struct FixedPoint
{
    Fixed x = 0;
    Fixed y = 0;
};

QPoint rounded(FixedPoint p)
{
    return QPoint(fixedRounded(p.x), fixedRounded(p.y));
}

// thread_local gives each drawing thread its own outline source, created on its first use in that
// thread.
GlyphOutlineSource &outlineSource()
{
    thread_local GlyphOutlineSource source;
    return source;
}

// The limit is checked before each polygon, so the polygon that crosses it is still collected
// whole.
constexpr int kMaxOutlinePoints = 1000;

} // namespace

bool UseRotatedFonts(const TCanvas &canvas)
{
    if (!canvas.deviceCaps().printer)
        return true;
    // Screens always take the rotated-font path; a printer does too unless the value reads exactly
    // 1, with 0 passed as the default.
    return Settings().ReadInteger(QStringLiteral("Drucker"), QStringLiteral("NoRotate"), 0) != 1;
}

QPoint BezierPoint(std::span<const QPoint> points, double t)
{
    if (points.empty())
        return QPoint();
    // n is the degree. One control point (n == 0) returns that point unchanged after the setup
    // below.
    const int n = int(points.size()) - 1;
    // Horner's scheme over (1 - t), the binomial coefficients built up as
    // c = c * (n - k + 1) / k.
    const double s = 1 - t;
    double fact = 1;
    // c stays an exact integer because C(n, k - 1) * (n - k + 1) is always divisible by k. For n =
    // 3 the values run 3, then 3 * 2 / 2 = 3.
    std::int64_t c = 1;
    double bx = points[0].x() * s;
    double by = points[0].y() * s;
    if (n == 0)
        return points[0];
    // Each pass adds t^k * C(n, k) * P_k and multiplies everything so far by s. For n = 2 this
    // gives bx = P0*s*s + 2*t*s*P1 after the loop and + t*t*P2 below.
    for (int k = 1; k < n; ++k) {
        fact *= t;
        c = c * (n - k + 1) / k;
        bx = (bx + fact * double(c) * points[size_t(k)].x()) * s;
        by = (by + fact * double(c) * points[size_t(k)].y()) * s;
    }
    fact *= t;
    bx += fact * points[size_t(n)].x();
    by += fact * points[size_t(n)].y();
    return QPoint(RoundHalfEven(bx), RoundHalfEven(by));
}

std::vector<QPoint> BezierPolyline(std::span<const QPoint> points, int m)
{
    std::vector<QPoint> result;
    if (m < 1 || points.empty())
        return result;
    // m + 1 points: m steps plus the end point.
    result.reserve(size_t(m) + 1);
    const double step = 1.0 / m;
    double t = 0;
    // t is built by repeated addition, so it may drift slightly; the last point is therefore
    // evaluated at exactly 1.0 and lands on the last control point.
    for (int i = 0; i < m; ++i) {
        result.push_back(BezierPoint(points, t));
        t += step;
    }
    result.push_back(BezierPoint(points, 1.0));
    return result;
}

void DrawGlyphOutline(TCanvas &canvas, char32_t ch, int x, int y, double angle)
{
    TFont font = canvas.Font();
    // The escapement is cleared so the outline arrives unturned; the turn is applied below by
    // angle.
    font.setEscapement(0);
    const GlyphOutline outline = outlineSource().outlineInPixels(font, ch);
    if (outline.isEmpty())
        return;
    const double cosA = std::cos(angle);
    const double sinA = std::sin(angle);
    // This rotates counter-clockwise in the outline's y-up coordinates and converts to fixed point
    // before any rounding.
    auto transformed = [&](QPointF p) {
        return FixedPoint { toFixed(cosA * p.x() - sinA * p.y()), toFixed(sinA * p.x() + cosA * p.y()) };
    };

    std::vector<QPoint> points;
    std::vector<int> counts;
    int total = 0;
    for (const OutlinePolygon &polygon : outline.polygons) {
        if (total > kMaxOutlinePoints)
            break;
        const FixedPoint start = transformed(polygon.start);
        std::vector<QPoint> collected;
        FixedPoint last = start;
        for (const OutlineRecord &record : polygon.records) {
            std::vector<FixedPoint> p;
            p.reserve(size_t(record.points.size()));
            for (const QPointF &q : record.points)
                p.push_back(transformed(q));
            const int count = int(p.size());
            // Line records add each point as it is; the last one becomes the start of the next
            // record.
            if (record.kind == OutlineRecord::Line) {
                for (const FixedPoint &q : p)
                    collected.push_back(rounded(q));
                if (count > 0)
                    last = p.back();
            } else if (record.kind == OutlineRecord::QSpline) {
                // Quadratic records chain off-curve points. Between two of them the on-curve end
                // is their midpoint, and the final two points are off-curve plus end. With three
                // points p0, p1, p2 this gives the segments last-p0-mid(p0,p1) and
                // mid(p0,p1)-p1-p2.
                for (int j = 0; j < count;) {
                    const FixedPoint b = p[size_t(j)];
                    FixedPoint c;
                    if (j + 2 == count) {
                        c = p[size_t(j) + 1];
                        j += 2;
                    } else if (j + 1 < count) {
                        // Integer division of the fixed values truncates toward zero.
                        c = FixedPoint { (p[size_t(j)].x + p[size_t(j) + 1].x) / 2,
                            (p[size_t(j)].y + p[size_t(j) + 1].y) / 2 };
                        j += 1;
                    } else {
                        // A spline record of one point: a straight step.
                        c = b;
                        j += 1;
                    }
                    const QPoint control[3] = { rounded(last), rounded(b), rounded(c) };
                    // Control points are rounded to whole pixels before flattening into 6 segments
                    // (7 points).
                    const std::vector<QPoint> flat = BezierPolyline(control, 6);
                    // The first flattened point equals rounded(last), the end of the previous
                    // piece, so it is skipped and 6 points are added.
                    collected.insert(collected.end(), flat.begin() + 1, flat.end());
                    last = c;
                }
            } else {
                // Cubic records come in triples of two control points and an end point; points
                // after the last full triple are not used.
                for (int j = 0; j + 2 < count; j += 3) {
                    const QPoint control[4]
                        = { rounded(last), rounded(p[size_t(j)]), rounded(p[size_t(j) + 1]), rounded(p[size_t(j) + 2]) };
                    const std::vector<QPoint> flat = BezierPolyline(control, 6);
                    collected.insert(collected.end(), flat.begin() + 1, flat.end());
                    last = p[size_t(j) + 2];
                }
            }
        }
        // A polygon that collected nothing adds no count, so counts and points stay in step.
        if (collected.empty())
            continue;
        const QPoint first = collected.front();
        // The polygon is closed through its start point, taken as whole pixels by flooring, and
        // then back to its first collected point.
        collected.push_back(QPoint(fixedIntegerPart(start.x), fixedIntegerPart(start.y)));
        collected.push_back(first);
        total += int(collected.size());
        counts.push_back(int(collected.size()));
        for (const QPoint &q : collected)
            points.push_back(QPoint(q.x(), -q.y()));
    }
    if (points.empty())
        return;

    const TPen pen = canvas.Pen();
    const TBrush brush = canvas.Brush();
    const QPoint origin = canvas.viewportOrigin();
    // A clear pen and a solid brush in the font colour fill the glyph without an outline.
    canvas.Pen().setStyle(TPenStyle::Clear);
    canvas.setBrush(TBrush(canvas.Font().color(), TBrushStyle::Solid));
    // The points are relative to the letter's baseline origin, so the viewport is moved there for
    // the fill and then reset to the saved origin.
    canvas.OffsetViewportOrg(x, y);
    canvas.PolyPolygon(points, counts);
    canvas.SetViewportOrg(origin);
    canvas.setPen(pen);
    canvas.setBrush(brush);
}

void DrawCircleText(TCanvas &canvas, QRect box, int placement, TCircleTextInfo &info, double spacing,
    const QString &text, double angle)
{
    // Integer half of the width: a box 1 pixel wide gives R = 0 and returns before info is
    // touched.
    const int R = box.width() / 2;
    if (R == 0 || text.isEmpty())
        return;
    // toUcs4 keeps a surrogate pair as one letter. Each letter is measured on its own, and Wt is
    // the sum of those widths.
    const QList<uint> characters = text.toUcs4();
    std::vector<QString> letters;
    std::vector<int> widths;
    letters.reserve(size_t(characters.size()));
    widths.reserve(size_t(characters.size()));
    int Wt = 0;
    for (const uint c : characters) {
        const char32_t ch = char32_t(c);
        letters.push_back(QString::fromUcs4(&ch, 1));
        widths.push_back(canvas.TextWidth(letters.back()));
        Wt += widths.back();
    }

    const bool rotate = UseRotatedFonts(canvas);
    const TTextMetric tm = canvas.GetTextMetrics();
    const int H = tm.height;
    const int A = tm.ascent;
    const int D = tm.descent;
    const int Wa = tm.aveCharWidth;

    // The reference radius r sets where the text cells sit. Example: R = 100, ascent 14, height 18
    // gives r = 85 over the top (cell bottom on the circle) and r = 82 along the bottom (cell top
    // on the circle).
    int r = 0;
    if (placement == kCircleTextTop) {
        r = R - A - 1;
        canvas.SetTextAlign(taLeft | taBottom);
    } else {
        r = R - H;
        canvas.SetTextAlign(taLeft | taTop);
    }
    info.InnerRadius = r;
    info.OuterRadius = R;
    if (!rotate)
        r = placement == kCircleTextTop ? R - A + D : R - D;

    const QPoint c(box.x() + R, box.y() + R);
    const int Wl = widths.back();
    const int Wf = widths.front();
    // Every letter but the last takes its width stretched by spacing, and the last adds its plain
    // width. Widths 10, 10, 10 with spacing 1.2 give L = 34, and with R = 100 a span of 0.34
    // radians.
    const double L = (Wt - Wl) * spacing + Wl;
    const double span = L / R;
    info.Span = span;
    double base = 0;
    if (placement == kCircleTextTop) {
        // Over the top, with angle 0, base is minus a quarter turn minus half the span, so the
        // first letter's phi below starts left of the top and later letters move clockwise.
        base = (angle - 90) * kRadiansPerDegree - span / 2;
        info.StartAngle = base + Wf / (2.0 * R);
        info.EndAngle = base + span;
    } else {
        // Along the bottom the letters sit at -phi, which grows with each offset, so the text runs
        // counter-clockwise, left to right under the circle.
        base = (angle + 90) * kRadiansPerDegree + span / 2;
        info.StartAngle = base;
        info.EndAngle = base - span;
    }

    canvas.SetBkMode(TBackgroundMode::Transparent);
    TFont font = canvas.Font();
    // Each reference point is moved by d, half the average character width, along the tangent a
    // quarter turn ahead of the letter's angle.
    const double d = Wa / 2.0;
    int prefix = 0;
    for (size_t i = 0; i < letters.size(); ++i) {
        // A letter's offset is the width of all earlier letters times spacing; prefix is updated
        // only after it is used.
        const double off = i == 0 ? 0 : prefix * spacing;
        prefix += widths[i];
        int x = 0;
        int y = 0;
        double turn = 0; // radians, counter-clockwise: the letter's upright
        if (placement == kCircleTextTop) {
            const double phi = -off / R - base - Wf / (2.0 * R);
            x = c.x() + TruncToInt(r * std::cos(phi) + d * std::cos(phi + kQuarter));
            y = c.y() - TruncToInt(r * std::sin(phi) + d * std::sin(phi + kQuarter));
            turn = (phi - d / (2 * R)) - kQuarter;
        } else {
            const double phi = Wf / (2.0 * R) + base - off / R;
            x = c.x() + TruncToInt(r * std::cos(-phi) + d * std::cos(-phi + kQuarter));
            y = c.y() - TruncToInt(r * std::sin(-phi) + d * std::sin(-phi + kQuarter));
            turn = 2.5 * d / R - phi + kQuarter;
        }
        if (rotate) {
            // The escapement is in tenths of a degree. A turn of 0.1 radians gives about 5.73
            // degrees, so 57.
            font.setEscapement(RoundHalfEven(10 * toDegrees(turn)));
            canvas.setFont(font);
            canvas.TextOut(x, y, letters[i]);
        } else {
            DrawGlyphOutline(canvas, char32_t(characters[qsizetype(i)]), x, y, turn);
        }
    }
    // The alignment and an unturned font are put back so later drawing on this canvas is not
    // affected.
    canvas.SetTextAlign(taLeft | taTop);
    font.setEscapement(0);
    canvas.setFont(font);
}
