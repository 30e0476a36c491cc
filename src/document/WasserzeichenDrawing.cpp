// Drawing of the label guide: shadow, paper, guide lines and the outline
// region. Kept apart from the guide's geometry so that the catalogue and the
// mapping can be used without a device.
#include "core/Rounding.h"
#include "document/Wasserzeichen.h"
#include "platform/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr TColor ShadowColor = 0xD0D0D0;
constexpr TColor Silver = 0xC0C0C0;
constexpr TColor GuideGrey = 0x808080;
constexpr TColor CuttingGreen = 0x008000;

// Control point distance of a quarter circle of radius 1 drawn as a cubic
// Bezier; halved for a diameter.
constexpr double QuarterArc = 0.5522847498308;
constexpr double QuarterArcOfDiameter = 0.2761423749154;

// Maps guide geometry (0.1 mm) into one label rectangle and emits the
// primitives on the canvas with its current pen and brush.
class GuidePainter
{
public:
    GuidePainter(const TWasserzeichen &guide, TCanvas &canvas, const QRect &rect)
        : m_guide(guide)
        , m_canvas(canvas)
        , m_matrix(guide.GuideMatrix(rect))
        , m_printer(canvas.deviceCaps().printer)
    { }

    TCanvas &canvas() { return m_canvas; }
    bool printer() const { return m_printer; }

    QPoint map(QPoint p) const { return MapGuidePoint(m_matrix, p); }

    // A circle stays round however the label is stretched: its device
    // diameter is the smaller extent of its mapped bounding square.
    std::array<QPoint, 13> circlePoints(QPoint centre, int diameter) const
    {
        // Measured before rounding, so the diameter is the nearest whole
        // number of pixels, not one less.
        const float half = diameter / 2.0f;
        const TFloatPoint a = MatrixApply(m_matrix, float(centre.x()) - half, float(centre.y()) - half);
        const TFloatPoint b = MatrixApply(m_matrix, float(centre.x()) + half, float(centre.y()) + half);
        const int d = RoundHalfEven(qMin(std::abs(b.X - a.X), std::abs(b.Y - a.Y)));
        const QPoint c = map(centre);
        // The curve runs through the pixels l .. r, a diameter of d - 1.
        const int k = RoundHalfEven((d - 1) * QuarterArcOfDiameter);
        const int l = c.x() - d / 2, r = c.x() + d / 2 - 1;
        const int t = c.y() - d / 2, btm = c.y() + d / 2 - 1;
        return { QPoint(r, c.y()), QPoint(r, c.y() + k), QPoint(c.x() + k, btm), QPoint(c.x(), btm),
            QPoint(c.x() - k, btm), QPoint(l, c.y() + k), QPoint(l, c.y()), QPoint(l, c.y() - k),
            QPoint(c.x() - k, t), QPoint(c.x(), t), QPoint(c.x() + k, t), QPoint(r, c.y() - k),
            QPoint(r, c.y()) };
    }

    void circle(QPoint centre, int diameter)
    {
        const auto points = circlePoints(centre, diameter);
        m_canvas.PolyBezier(points);
    }

    // Outer circle and hole as one path: filling it leaves the hole open.
    void ringPath(QPoint centre, int outer, int hole)
    {
        m_canvas.SetPolyFillMode(TFillMode::Alternate);
        m_canvas.BeginPath();
        circle(centre, outer);
        m_canvas.CloseFigure();
        if (hole > 0) {
            circle(centre, hole);
            m_canvas.CloseFigure();
        }
        m_canvas.EndPath();
    }

    QRect mappedBox(QPoint p1, QPoint p2) const
    {
        const QPoint a = map(p1), b = map(p2);
        return QRect(
            QPoint(qMin(a.x(), b.x()), qMin(a.y(), b.y())), QPoint(qMax(a.x(), b.x()), qMax(a.y(), b.y())));
    }

    void rectangle(QPoint p1, QPoint p2)
    {
        const QRect r = mappedBox(p1, p2);
        m_canvas.Rectangle(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    }

    // The rounded rectangle as one Bezier chain (straight sides are Beziers
    // whose controls sit on the side), so it is one closed figure in a path.
    QList<QPoint> roundRectPoints(QPoint p1, QPoint p2, int radius) const
    {
        const QRect box = mappedBox(p1, p2);
        const int x1 = box.left(), y1 = box.top(), x2 = box.right(), y2 = box.bottom();
        int r = std::abs(map(QPoint(radius, radius)).x() - map(QPoint(0, 0)).x());
        r = qMin(r, qMin(x2 - x1, y2 - y1) / 2);
        const int k = RoundHalfEven(r * QuarterArc);
        QList<QPoint> p { QPoint(x1 + r, y1) };
        auto straight = [&p](QPoint to) {
            p << p.last() << to << to;
        };
        straight(QPoint(x2 - r, y1));
        p << QPoint(x2 - r + k, y1) << QPoint(x2, y1 + r - k) << QPoint(x2, y1 + r);
        straight(QPoint(x2, y2 - r));
        p << QPoint(x2, y2 - r + k) << QPoint(x2 - r + k, y2) << QPoint(x2 - r, y2);
        straight(QPoint(x1 + r, y2));
        p << QPoint(x1 + r - k, y2) << QPoint(x1, y2 - r + k) << QPoint(x1, y2 - r);
        straight(QPoint(x1, y1 + r));
        p << QPoint(x1, y1 + r - k) << QPoint(x1 + r - k, y1) << QPoint(x1 + r, y1);
        return p;
    }

    void roundRect(QPoint p1, QPoint p2, int radius, bool filled)
    {
        const QList<QPoint> points = roundRectPoints(p1, p2, radius);
        if (!filled) {
            m_canvas.PolyBezier(points);
            return;
        }
        m_canvas.BeginPath();
        m_canvas.PolyBezier(points);
        m_canvas.CloseFigure();
        m_canvas.EndPath();
        m_canvas.StrokeAndFillPath();
    }

    QList<QPoint> mapped(const QPolygon &poly) const
    {
        QList<QPoint> out;
        out.reserve(poly.size());
        for (const QPoint &p : poly)
            out << map(p);
        return out;
    }

    void line(QPoint from, QPoint to)
    {
        const QPoint a = map(from), b = map(to);
        m_canvas.MoveTo(a.x(), a.y());
        m_canvas.LineTo(b.x(), b.y());
    }

    // The outline polygons filled with the current brush; circles and
    // ellipses among them as curves.
    void outlineShape()
    {
        const QList<QPolygon> &outline = m_guide.Outline();
        if (outline.isEmpty())
            return;
        m_canvas.SetPolyFillMode(TFillMode::Alternate);
        m_canvas.BeginPath();
        for (const QPolygon &poly : outline) {
            outlineCurve(poly);
            m_canvas.CloseFigure();
        }
        m_canvas.EndPath();
        m_canvas.StrokeAndFillPath();
    }

    // One outline polygon as a line: a polygon that runs round an ellipse
    // (as the catalogue's circles and the shapes of templates do) is drawn
    // as the ellipse itself, so it stays round at every scale.
    void outlineCurve(const QPolygon &poly)
    {
        const QRect box = poly.boundingRect();
        if (!isEllipse(poly, box)) {
            m_canvas.Polyline(mapped(poly));
            return;
        }
        const int w = box.right() - box.left(), h = box.bottom() - box.top();
        if (std::abs(w - h) <= 2) {
            m_canvas.PolyBezier(circlePoints(box.center(), (w + h) / 2));
            return;
        }
        const QRect device = mappedBox(box.topLeft(), box.bottomRight());
        const int x1 = device.left(), y1 = device.top(), x2 = device.right(), y2 = device.bottom();
        const int cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
        const int kx = RoundHalfEven((x2 - x1) * QuarterArcOfDiameter);
        const int ky = RoundHalfEven((y2 - y1) * QuarterArcOfDiameter);
        const std::array<QPoint, 13> points { QPoint(x2, cy), QPoint(x2, cy + ky), QPoint(cx + kx, y2),
            QPoint(cx, y2), QPoint(cx - kx, y2), QPoint(x1, cy + ky), QPoint(x1, cy), QPoint(x1, cy - ky),
            QPoint(cx - kx, y1), QPoint(cx, y1), QPoint(cx + kx, y1), QPoint(x2, cy - ky), QPoint(x2, cy) };
        m_canvas.PolyBezier(points);
    }

    // Whether every corner of |poly| lies on the ellipse filling |box|, to
    // the rounding of guide units, with enough corners to mean a curve.
    static bool isEllipse(const QPolygon &poly, const QRect &box)
    {
        constexpr int MinimumCorners = 24;
        const double a = (box.right() - box.left()) / 2.0, b = (box.bottom() - box.top()) / 2.0;
        if (poly.size() < MinimumCorners || a < 5 || b < 5)
            return false;
        const double cx = (box.left() + box.right()) / 2.0, cy = (box.top() + box.bottom()) / 2.0;
        // One guide unit off the curve, measured along the radius.
        const double tolerance = 1.0 / std::min(a, b);
        for (const QPoint &p : poly) {
            const double u = (p.x() - cx) / a, v = (p.y() - cy) / b;
            if (std::abs(std::sqrt(u * u + v * v) - 1) > tolerance)
                return false;
        }
        return true;
    }

    void faceElement(const GuideElement &e);
    void guideElement(const GuideElement &e);
    void colorArea(const GuideElement &e, TColor paper);

private:
    void cornerMarks(const GuideElement &e);
    void grid(const GuideElement &e);
    void spine(const GuideElement &e);

    const TWasserzeichen &m_guide;
    TCanvas &m_canvas;
    TMatrix3 m_matrix;
    bool m_printer;
};

// A label shape, stroked and filled with the canvas's pen and brush.
void GuidePainter::faceElement(const GuideElement &e)
{
    switch (e.type) {
    case GuideElement::Type::Ring:
        ringPath(e.centre, e.outer, e.hole);
        m_canvas.StrokeAndFillPath();
        break;
    case GuideElement::Type::RoundRect:
        roundRect(e.p1, e.p2, e.radius, true);
        break;
    case GuideElement::Type::Polygon:
        m_canvas.Polygon(mapped(e.points));
        break;
    default:
        rectangle(e.p1, e.p2);
        break;
    }
}

void GuidePainter::colorArea(const GuideElement &e, TColor paper)
{
    if (e.type == GuideElement::Type::CornerMarks) {
        cornerMarks(e);
        return;
    }
    m_canvas.setPen(TPen(paper, 1, TPenStyle::Clear));
    m_canvas.setBrush(TBrush(e.colour.value_or(paper)));
    if (e.type == GuideElement::Type::Ring) {
        ringPath(e.centre, e.outer, e.hole);
        m_canvas.FillPath();
    } else {
        faceElement(e);
    }
}

void GuidePainter::cornerMarks(const GuideElement &e)
{
    m_canvas.setPen(TPen(e.colour.value_or(clBlack)));
    m_canvas.setBrush(TBrush(clWhite, TBrushStyle::Clear));
    const int l = qMin(e.p1.x(), e.p2.x()) - e.gap, r = qMax(e.p1.x(), e.p2.x()) + e.gap;
    const int t = qMin(e.p1.y(), e.p2.y()) - e.gap, b = qMax(e.p1.y(), e.p2.y()) + e.gap;
    const int a = e.arm;
    const std::array<std::array<QPoint, 3>, 4> marks { {
        { QPoint(l, t + a), QPoint(l, t), QPoint(l + a, t) },
        { QPoint(r - a, t), QPoint(r, t), QPoint(r, t + a) },
        { QPoint(r, b - a), QPoint(r, b), QPoint(r - a, b) },
        { QPoint(l + a, b), QPoint(l, b), QPoint(l, b - a) },
    } };
    for (const auto &mark : marks) {
        const std::array<QPoint, 3> points { map(mark[0]), map(mark[1]), map(mark[2]) };
        m_canvas.Polyline(points);
        // Polyline leaves the end pixel out, as LineTo does; close the arm.
        m_canvas.SetPixel(points[2].x(), points[2].y(), m_canvas.Pen().color());
    }
}

void GuidePainter::grid(const GuideElement &e)
{
    m_canvas.setPen(TPen(CuttingGreen, 1, TPenStyle::Dot));
    rectangle(e.p1, e.p2);
    for (int x : e.xs)
        line(QPoint(x, e.p1.y()), QPoint(x, e.p2.y()));
    for (int y : e.ys)
        line(QPoint(e.p1.x(), y), QPoint(e.p2.x(), y));
}

// A spine is the strip between two solid lines along its long sides.
void GuidePainter::spine(const GuideElement &e)
{
    const bool upright = std::abs(e.p2.y() - e.p1.y()) > std::abs(e.p2.x() - e.p1.x());
    if (upright) {
        line(QPoint(e.p1.x(), e.p1.y()), QPoint(e.p1.x(), e.p2.y()));
        line(QPoint(e.p2.x(), e.p1.y()), QPoint(e.p2.x(), e.p2.y()));
    } else {
        line(QPoint(e.p1.x(), e.p1.y()), QPoint(e.p2.x(), e.p1.y()));
        line(QPoint(e.p1.x(), e.p2.y()), QPoint(e.p2.x(), e.p2.y()));
    }
}

void GuidePainter::guideElement(const GuideElement &e)
{
    if (e.inner && m_guide.SkipInnerGuides())
        return;
    const TColor grey = m_printer ? clBlack : GuideGrey;
    m_canvas.setBrush(TBrush(clWhite, TBrushStyle::Clear));
    m_canvas.setPen(
        TPen(e.colour.value_or(clBlack), e.penWidth, e.dotted ? TPenStyle::Dot : TPenStyle::Solid));
    const int w = m_guide.GuideWidth(), h = m_guide.GuideHeight();
    switch (e.type) {
    case GuideElement::Type::Ring:
        m_canvas.setPen(TPen(e.colour.value_or(grey)));
        circle(e.centre, e.outer);
        if (e.hole > 0 && !m_guide.SkipInnerGuides())
            circle(e.centre, e.hole);
        break;
    case GuideElement::Type::Rect:
        m_canvas.setPen(TPen(e.colour.value_or(grey)));
        rectangle(e.p1, e.p2);
        break;
    case GuideElement::Type::RoundRect:
        m_canvas.setPen(TPen(e.colour.value_or(grey)));
        roundRect(e.p1, e.p2, e.radius, false);
        break;
    case GuideElement::Type::Polygon:
        m_canvas.Polyline(mapped(e.points));
        break;
    case GuideElement::Type::Line:
        line(e.p1, e.p2);
        break;
    case GuideElement::Type::FoldH:
    case GuideElement::Type::FoldV:
        m_canvas.setPen(TPen(Silver));
        m_canvas.setBrush(TBrush(Silver));
        if (e.type == GuideElement::Type::FoldH)
            rectangle(QPoint(0, e.at - 5), QPoint(w, e.at + 5));
        else
            rectangle(QPoint(e.at - 5, 0), QPoint(e.at + 5, h));
        break;
    case GuideElement::Type::Spine:
        spine(e);
        break;
    case GuideElement::Type::Reserved:
        m_canvas.setPen(TPen(Silver, 1, TPenStyle::Clear));
        m_canvas.setBrush(TBrush(Silver));
        if (e.points.isEmpty())
            rectangle(e.p1, e.p2);
        else
            m_canvas.Polygon(mapped(e.points));
        break;
    case GuideElement::Type::Grid:
        grid(e);
        break;
    case GuideElement::Type::CornerMarks:
        cornerMarks(e);
        break;
    }
}

void resetPenAndBrush(TCanvas &canvas)
{
    canvas.setPen(TPen(clBlack));
    canvas.setBrush(TBrush(clWhite));
}

} // namespace

// The label shape: the generic rounded rectangle, the program's own face, or
// the outline polygons; drawn with the canvas's pen and brush.
static void drawShape(const TWasserzeichen &guide, GuidePainter &painter)
{
    if (guide.Generic()) {
        painter.roundRect(
            QPoint(0, 0), QPoint(guide.GuideWidth(), guide.GuideHeight()), guide.GenericRadius(), true);
        return;
    }
    const GuideProgram *program = guide.Program();
    if (program && !program->face.isEmpty()) {
        for (const GuideElement &e : program->face)
            painter.faceElement(e);
        return;
    }
    painter.outlineShape();
}

void TWasserzeichen::DrawShadow(TCanvas &canvas, const QRect &rect) const
{
    GuidePainter painter(*this, canvas, rect);
    canvas.setPen(TPen(ShadowColor));
    canvas.setBrush(TBrush(ShadowColor));
    drawShape(*this, painter);
    resetPenAndBrush(canvas);
}

void TWasserzeichen::DrawLabel(TCanvas &canvas, const QRect &rect) const
{
    GuidePainter painter(*this, canvas, rect);
    canvas.setPen(TPen(clBlack, 1));
    canvas.setBrush(TBrush(clWhite));
    drawShape(*this, painter);
    if (!m_generic && m_program) {
        for (const GuideElement &e : m_program->colorAreas)
            painter.colorArea(e, m_paperColor);
    }
    resetPenAndBrush(canvas);
}

void TWasserzeichen::DrawOutline(TCanvas &canvas, const QRect &rect) const
{
    GuidePainter painter(*this, canvas, rect);
    canvas.setPen(TPen(clBlack, 1));
    canvas.setBrush(TBrush(clWhite, TBrushStyle::Clear));
    drawShape(*this, painter);
    resetPenAndBrush(canvas);
}

void TWasserzeichen::DrawGuides(TCanvas &canvas, const QRect &rect) const
{
    GuidePainter painter(*this, canvas, rect);
    canvas.setPen(TPen(clBlack, 1, TPenStyle::Solid));
    canvas.setBrush(TBrush(clWhite, TBrushStyle::Clear));
    if (m_generic) {
        painter.roundRect(QPoint(0, 0), QPoint(m_width, m_height), m_genericRadius, false);
    } else {
        for (const QPolygon &poly : m_polygons)
            painter.outlineCurve(poly);
        if (m_program) {
            for (const GuideElement &e : m_program->guides)
                painter.guideElement(e);
        }
    }
    resetPenAndBrush(canvas);
}

std::optional<Region> TWasserzeichen::OutlineRegion(const QRect &rect) const
{
    if (m_polygons.isEmpty())
        return std::nullopt;
    const TMatrix3 m = GuideMatrix(rect);
    QList<QPoint> points;
    for (const QPolygon &poly : m_polygons) {
        for (const QPoint &p : poly)
            points << MapGuidePoint(m, p);
    }
    if (m_polygons.size() == 1)
        return Region::polygon(points, TFillMode::Alternate);
    return Region::polyPolygon(points, PolygonCounts(), TFillMode::Alternate);
}
