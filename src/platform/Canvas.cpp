#include "platform/Canvas.h"

#include "platform/RegionOutline.h"
#include "platform/TextFace.h"

#include <QBitArray>
#include <QMutex>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <optional>

// Geometry conventions of this file. Device pixel (x, y) is the unit square
// [x, x + 1) x [y, y + 1). Areas (Rectangle, Ellipse, regions) are built on
// those squares. Points of lines and polygons name pixels ("index space");
// on vector devices their geometry is shifted by half a pixel onto the pixel
// centres. On raster devices Qt's aliased drawing already lights the pixel a
// point names, for one-pixel lines and (see fillOffset) for fills.

namespace {

QList<qreal> dashPattern(TPenStyle style)
{
    switch (style) {
    case TPenStyle::Dash:
        return { 18, 6 };
    case TPenStyle::Dot:
        return { 3, 3 };
    case TPenStyle::DashDot:
        return { 9, 6, 3, 6 };
    case TPenStyle::DashDotDot:
        return { 9, 3, 3, 3, 3, 3 };
    default:
        return {};
    }
}

Qt::BrushStyle hatchStyle(TBrushStyle style)
{
    switch (style) {
    case TBrushStyle::Horizontal:
        return Qt::HorPattern;
    case TBrushStyle::Vertical:
        return Qt::VerPattern;
    case TBrushStyle::FDiagonal:
        return Qt::FDiagPattern;
    case TBrushStyle::BDiagonal:
        return Qt::BDiagPattern;
    case TBrushStyle::Cross:
        return Qt::CrossPattern;
    case TBrushStyle::DiagCross:
        return Qt::DiagCrossPattern;
    default:
        return Qt::SolidPattern;
    }
}

Qt::FillRule fillRule(TFillMode mode)
{
    return mode == TFillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill;
}

constexpr QPointF kPixelCentre(0.5, 0.5);

// A logical point on the device. Sums in floating point: coordinates from a
// file may be anywhere in the integer range.
QPointF at(QPoint p, QPoint origin)
{
    return QPointF(double(p.x()) + origin.x(), double(p.y()) + origin.y());
}

QPolygonF indexPolygon(std::span<const QPoint> points, QPoint origin)
{
    QPolygonF polygon;
    polygon.reserve(qsizetype(points.size()));
    for (const QPoint &p : points)
        polygon.append(at(p, origin));
    return polygon;
}

// The box of a figure given by two corners in any order.
QRectF figureBox(int left, int top, int right, int bottom, QPoint origin)
{
    const QPointF a = at(QPoint(left, top), origin);
    const QPointF b = at(QPoint(right, bottom), origin);
    return QRectF(a, b).normalized();
}

// Splits |points| by |counts|; stops at the first count that runs past the
// points, ignores negative counts.
template<typename F> void forEachPart(std::span<const QPoint> points, std::span<const int> counts, F &&f)
{
    std::size_t first = 0;
    for (const int count : counts) {
        const std::size_t n = std::size_t(std::max(0, count));
        if (first + n > points.size())
            return;
        f(points.subspan(first, n));
        first += n;
    }
}

// The direction from the centre of |box| through |p| as the parametric angle
// Qt's arc functions take, degrees counter-clockwise.
qreal arcAngle(const QRectF &box, QPointF p)
{
    const QPointF c = box.center();
    const qreal theta = std::atan2(-(p.y() - c.y()), p.x() - c.x());
    const qreal rx = std::max<qreal>(box.width() / 2, 1e-9);
    const qreal ry = std::max<qreal>(box.height() / 2, 1e-9);
    return qRadiansToDegrees(std::atan2(std::sin(theta) / ry, std::cos(theta) / rx));
}

} // namespace

struct TCanvas::PathState
{
    QPainterPath path; // index space, viewport origin applied
};

// ---------------------------------------------------------------- lifetime

TCanvas::TCanvas(QPaintDevice *device)
{
    if (!device)
        return;
    m_ownPainter = std::make_unique<QPainter>();
    if (!m_ownPainter->begin(device)) {
        m_ownPainter.reset();
        return;
    }
    m_painter = m_ownPainter.get();
    setUpPainter();
}

TCanvas::TCanvas(QPainter *activePainter)
{
    if (!activePainter || !activePainter->isActive())
        return;
    m_painter = activePainter;
    m_painter->save();
    m_hasBaseClip = m_painter->hasClipping();
    if (m_hasBaseClip)
        m_baseClip = m_painter->clipRegion();
    setUpPainter();
}

TCanvas::~TCanvas()
{
    end();
}

void TCanvas::setUpPainter()
{
    FontLookup::addBundledFonts();
    m_caps = DeviceCaps::of(*m_painter->device());
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter->setRenderHint(QPainter::TextAntialiasing, true);
    m_painter->setBrushOrigin(0, 0);
}

bool TCanvas::isActive() const
{
    return m_painter != nullptr;
}

void TCanvas::end()
{
    if (!m_painter)
        return;
    if (m_ownPainter)
        m_ownPainter->end();
    else
        m_painter->restore();
    m_painter = nullptr;
}

QPaintDevice *TCanvas::device() const
{
    return m_painter ? m_painter->device() : nullptr;
}

DeviceCaps TCanvas::deviceCaps() const
{
    DeviceCaps caps = m_caps;
    if (m_resolutionX > 0)
        caps.logPixelsX = m_resolutionX;
    if (m_resolutionY > 0)
        caps.logPixelsY = m_resolutionY;
    return caps;
}

void TCanvas::setLogicalResolution(int pixelsPerInchX, int pixelsPerInchY)
{
    m_resolutionX = std::max(0, pixelsPerInchX);
    m_resolutionY = std::max(0, pixelsPerInchY);
}

bool TCanvas::newPage()
{
    auto *paged = dynamic_cast<QPagedPaintDevice *>(device());
    return paged && paged->newPage();
}

// ---------------------------------------------------------------- helpers

bool TCanvas::effectiveBackground(TColor *color) const
{
    switch (m_bkMode) {
    case TBackgroundMode::Transparent:
        return false;
    case TBackgroundMode::Opaque:
        *color = m_bkColor;
        return true;
    case TBackgroundMode::FromBrush:
        break;
    }
    // The VCL canvas makes the background opaque for solid brushes only.
    if (m_brush.style() != TBrushStyle::Solid)
        return false;
    *color = m_brush.color();
    return true;
}

QPointF TCanvas::strokeOffset() const
{
    return (m_caps.raster && m_pen.effectiveWidth() == 1) ? QPointF() : kPixelCentre;
}

// Qt's raster fill counts a pixel whose centre lies exactly on a left or top
// edge as outside and on a right or bottom edge as inside; unshifted index
// geometry therefore fills exactly the pixels whose points lie inside with
// the right and bottom edges excluded, as Windows fills polygons. Vector
// devices get the exact geometry through the pixel centres.
QPointF TCanvas::fillOffset() const
{
    return m_caps.raster ? QPointF() : kPixelCentre;
}

QPen TCanvas::strokePen() const
{
    const int width = m_pen.effectiveWidth();
    QPen pen(toQColor(m_pen.color()));
    pen.setWidth(width);
    pen.setCosmetic(false);
    if (width == 1) {
        // A one-pixel line leaves its end pixel undrawn, as LineTo does.
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        const QList<qreal> dashes = dashPattern(m_pen.style());
        if (!dashes.isEmpty())
            pen.setDashPattern(dashes);
    } else {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

QBrush TCanvas::fillBrush(const TBrush &brush) const
{
    switch (brush.style()) {
    case TBrushStyle::Clear:
        return Qt::NoBrush;
    case TBrushStyle::Solid:
        return QBrush(toQColor(brush.color()));
    case TBrushStyle::Pattern:
        return brush.bitmap().isNull() ? QBrush(Qt::NoBrush) : QBrush(brush.bitmap());
    default:
        return QBrush(toQColor(brush.color()), hatchStyle(brush.style()));
    }
}

void TCanvas::applyMode(QPainter::CompositionMode copyMode) const
{
    QPainter::CompositionMode mode = copyMode;
    if (m_caps.raster) {
        switch (m_pen.mode()) {
        case TPenMode::Copy:
            break;
        case TPenMode::NotXor:
            mode = QPainter::RasterOp_NotSourceXorDestination;
            break;
        case TPenMode::Xor:
            mode = QPainter::RasterOp_SourceXorDestination;
            break;
        case TPenMode::Not:
            mode = QPainter::RasterOp_NotDestination;
            break;
        }
    }
    m_painter->setCompositionMode(mode);
    TColor background = clWhite;
    const bool opaque = effectiveBackground(&background);
    m_painter->setBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    m_painter->setBackground(QBrush(toQColor(background)));
}

void TCanvas::fillArea(const QPainterPath &area, const TBrush &brush)
{
    if (brush.isClear() || area.isEmpty())
        return;
    m_painter->fillPath(area, fillBrush(brush));
}

void TCanvas::strokeShape(const QPainterPath &indexPath)
{
    if (m_pen.isClear() || indexPath.isEmpty())
        return;
    // A painter asked for smooth drawing (a screen picture only) draws solid
    // lines antialiased through the pixel centres, where the pixel walk runs.
    if (m_painter->testRenderHint(QPainter::Antialiasing) && m_pen.mode() == TPenMode::Copy
        && m_pen.style() == TPenStyle::Solid) {
        // The raster operations do not combine with antialiasing.
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        m_painter->setPen(strokePen());
        m_painter->setBrush(Qt::NoBrush);
        m_painter->drawPath(indexPath.translated(kPixelCentre));
        return;
    }
    if (m_caps.raster && m_pen.effectiveWidth() == 1) {
        strokePixels(indexPath);
        return;
    }
    m_painter->setPen(strokePen());
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawPath(indexPath.translated(strokeOffset()));
}

namespace {

// The dash pattern of a one-pixel pen, pixel by pixel along a whole
// polyline, as the cosmetic pens of the Windows device context run.
class DashWalk
{
public:
    explicit DashWalk(QList<qreal> pattern)
        : m_pattern(std::move(pattern))
    {
        if (!m_pattern.isEmpty())
            m_left = int(m_pattern.front());
    }

    // Moves on by |pixels| without drawing them.
    void skip(qint64 pixels)
    {
        qint64 period = 0;
        for (const qreal length : m_pattern)
            period += qint64(length);
        if (period <= 0)
            return;
        for (qint64 i = pixels % period; i > 0; --i)
            next();
    }

    // True when the next pixel is a dash, false for a gap.
    bool next()
    {
        if (m_pattern.isEmpty())
            return true;
        while (m_left == 0) {
            m_index = (m_index + 1) % m_pattern.size();
            m_left = int(m_pattern.at(m_index));
        }
        --m_left;
        return m_index % 2 == 0;
    }

private:
    QList<qreal> m_pattern;
    qsizetype m_index = 0;
    int m_left = 0;
};

// Bresenham from |a| towards |b|, without |b| itself.
template<typename Plot> void linePixels(QPoint a, QPoint b, Plot plot)
{
    const qint64 dx = std::abs(qint64(b.x()) - a.x());
    const qint64 dy = -std::abs(qint64(b.y()) - a.y());
    const int sx = a.x() < b.x() ? 1 : -1;
    const int sy = a.y() < b.y() ? 1 : -1;
    qint64 error = dx + dy;
    QPoint p = a;
    while (p != b) {
        plot(p);
        const qint64 twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.rx() += sx;
        }
        if (twice <= dx) {
            error += dx;
            p.ry() += sy;
        }
    }
}

// Pixels gathered into rectangles: runs along a row or down a column, as
// Bresenham lines produce them, so the painter fills few rectangles instead
// of many points.
class PixelRuns
{
public:
    void add(QPoint p)
    {
        if (!m_runs.isEmpty()) {
            QRect &last = m_runs.last();
            if (last.height() == 1 && p.y() == last.y()
                && (p.x() == last.right() + 1 || p.x() == last.left() - 1)) {
                last |= QRect(p, QSize(1, 1));
                return;
            }
            if (last.width() == 1 && p.x() == last.x()
                && (p.y() == last.bottom() + 1 || p.y() == last.top() - 1)) {
                last |= QRect(p, QSize(1, 1));
                return;
            }
        }
        m_runs.append(QRect(p, QSize(1, 1)));
    }

    bool isEmpty() const { return m_runs.isEmpty(); }
    const QList<QRect> &runs() const { return m_runs; }

private:
    QList<QRect> m_runs;
};

// The part of segment a-b inside |box| (Liang-Barsky); false when none.
bool clipSegment(QPointF &a, QPointF &b, const QRectF &box)
{
    const QPointF d = b - a;
    double t0 = 0;
    double t1 = 1;
    const double p[4] = { -d.x(), d.x(), -d.y(), d.y() };
    const double q[4] = { a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y() };
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1)
        return false;
    const QPointF start = a;
    a = start + t0 * d;
    b = start + t1 * d;
    return true;
}

} // namespace

// One-pixel lines on raster devices, pixel for pixel as Windows draws them:
// every segment from its start up to, not including, its end, so the
// vertices of a closed figure are drawn once and an open line's last point
// not at all. Curves are flattened first.
void TCanvas::strokePixels(const QPainterPath &indexPath)
{
    const QRect device(QPoint(0, 0), m_caps.printableSize);
    DashWalk dashes(dashPattern(m_pen.style()));
    PixelRuns on;
    PixelRuns off;
    // Segments longer than this are cut to the device first, so that
    // coordinates far outside cost no time.
    const qint64 longest = 4 * (qint64(device.width()) + device.height()) + 1024;
    const QRectF margin = QRectF(device).adjusted(-2, -2, 2, 2);
    const auto plot = [&](QPoint p) {
        (dashes.next() ? on : off).add(p);
    };
    // Curves are flattened to an eighth of a pixel (Qt flattens to half a
    // unit of the space it flattens in), so a circle stays round however
    // large it is drawn. Powers of two scale back exactly.
    constexpr qreal Finer = 8;
    const QTransform back = QTransform::fromScale(1 / Finer, 1 / Finer);
    // The short pieces of a flattened curve are walked from their exact
    // ends, each pixel the nearest to the curve, once; straight lines keep
    // the pixels of the line between their rounded ends.
    bool curved = false;
    for (int i = 0; i < indexPath.elementCount() && !curved; ++i)
        curved = indexPath.elementAt(i).type == QPainterPath::CurveToElement;
    for (const QPolygonF &finePolygon : indexPath.toSubpathPolygons(QTransform::fromScale(Finer, Finer))) {
        const QPolygonF polygon = back.map(finePolygon);
        std::optional<QPoint> last;
        for (qsizetype i = 0; i + 1 < polygon.size(); ++i) {
            QPointF a = polygon.at(i);
            QPointF b = polygon.at(i + 1);
            const double steps = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
            if (curved && steps <= longest) {
                const int n = std::max(1, int(std::ceil(steps)));
                for (int k = 0; k < n; ++k) {
                    const QPointF at = a + (b - a) * (double(k) / n);
                    const QPoint pixel(qFloor(at.x() + 0.5), qFloor(at.y() + 0.5));
                    if (last != pixel)
                        plot(pixel);
                    last = pixel;
                }
                continue;
            }
            if (steps <= longest) {
                linePixels(a.toPoint(), b.toPoint(), plot);
                continue;
            }
            const QPointF from = a;
            if (!clipSegment(a, b, margin)) {
                dashes.skip(qint64(steps));
                continue;
            }
            dashes.skip(qint64(std::max(std::abs(a.x() - from.x()), std::abs(a.y() - from.y()))));
            linePixels(a.toPoint(), b.toPoint(), plot);
        }
    }
    m_painter->setPen(Qt::NoPen);
    m_painter->setBrush(toQColor(m_pen.color()));
    m_painter->drawRects(on.runs());
    TColor background = clWhite;
    if (!off.isEmpty() && effectiveBackground(&background)) {
        m_painter->setBrush(toQColor(background));
        m_painter->drawRects(off.runs());
    }
    m_painter->setBrush(Qt::NoBrush);
}

// Closed figures: |outer| is the figure's area, |inner| the area inside the
// pen, |frameLine| the index-space line a one-pixel styled pen follows.
void TCanvas::drawFramedArea(
    const QPainterPath &outer, const QPainterPath &inner, const QPainterPath &frameLine)
{
    applyMode(QPainter::CompositionMode_SourceOver);
    const bool styled = m_pen.effectiveWidth() == 1 && !dashPattern(m_pen.style()).isEmpty();
    if (styled) {
        fillArea(inner, m_brush);
        strokeShape(frameLine);
        return;
    }
    // In copy mode the brush goes under the pen as well, so vector output
    // shows no seam between the two; raster modes must not touch a pixel
    // twice.
    fillArea(m_pen.mode() == TPenMode::Copy ? outer : inner, m_brush);
    QPainterPath ring = outer;
    ring.addPath(inner);
    ring.setFillRule(Qt::OddEvenFill);
    m_painter->fillPath(ring, QBrush(toQColor(m_pen.color())));
}

// Figures given by points (polygons, chords, pies): the brush fills the area
// inside the line through the pixel centres, the pen draws that line.
void TCanvas::drawIndexShape(const QPainterPath &indexPath, bool closed)
{
    applyMode(QPainter::CompositionMode_SourceOver);
    if (closed) {
        QPainterPath area = indexPath.translated(fillOffset());
        area.setFillRule(fillRule(m_fillMode));
        fillArea(area, m_brush);
    }
    strokeShape(indexPath);
}

// ---------------------------------------------------------------- lines

void TCanvas::MoveTo(int x, int y)
{
    m_position = QPoint(x, y);
    if (m_pathOpen)
        m_path->path.moveTo(at(m_position, m_origin));
}

void TCanvas::LineTo(int x, int y)
{
    const QPoint from = m_position;
    m_position = QPoint(x, y);
    if (m_pathOpen) {
        if (m_path->path.elementCount() == 0)
            m_path->path.moveTo(at(from, m_origin));
        m_path->path.lineTo(at(m_position, m_origin));
        return;
    }
    if (!m_painter || m_pen.isClear())
        return;
    applyMode(QPainter::CompositionMode_SourceOver);
    QPainterPath line(at(from, m_origin));
    line.lineTo(at(m_position, m_origin));
    strokeShape(line);
}

void TCanvas::Polyline(std::span<const QPoint> points)
{
    if (points.size() < 2)
        return;
    const QPolygonF polygon = indexPolygon(points, m_origin);
    if (m_pathOpen) {
        m_path->path.addPolygon(polygon);
        return;
    }
    if (!m_painter || m_pen.isClear())
        return;
    applyMode(QPainter::CompositionMode_SourceOver);
    QPainterPath line;
    line.addPolygon(polygon);
    strokeShape(line);
}

void TCanvas::PolyPolyline(std::span<const QPoint> points, std::span<const int> counts)
{
    forEachPart(points, counts, [this](std::span<const QPoint> part) { Polyline(part); });
}

void TCanvas::PolyBezier(std::span<const QPoint> points)
{
    if (points.size() < 4)
        return;
    QPainterPath path(at(points[0], m_origin));
    for (std::size_t i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(at(points[i], m_origin), at(points[i + 1], m_origin), at(points[i + 2], m_origin));
    if (m_pathOpen) {
        m_path->path.addPath(path);
        return;
    }
    if (!m_painter)
        return;
    applyMode(QPainter::CompositionMode_SourceOver);
    strokeShape(path);
}

// ---------------------------------------------------------------- shapes

// Rectangle, Ellipse and RoundRect. |shape| adds the figure's outline for a
// rectangle to a path; |inset| says how far that rectangle lies inside the
// figure's box.
void TCanvas::drawBoxFigure(int left, int top, int right, int bottom, const BoxShape &shape)
{
    const QRectF area = figureBox(left, top, right, bottom, m_origin);
    QPainterPath frameLine;
    shape(frameLine, QRectF(area.topLeft(), area.size() - QSizeF(1, 1)), 0);
    if (m_pathOpen) {
        m_path->path.addPath(frameLine);
        return;
    }
    if (!m_painter || area.isEmpty())
        return;
    if (m_pen.isClear()) {
        // As on Windows, a figure without pen loses its right and bottom edge.
        applyMode(QPainter::CompositionMode_SourceOver);
        QPainterPath fill;
        shape(fill, area.adjusted(0, 0, -1, -1), 0);
        fillArea(fill, m_brush);
        return;
    }
    const int w = m_pen.effectiveWidth();
    const int inset = (w == 1 && !dashPattern(m_pen.style()).isEmpty()) ? 1 : w;
    QPainterPath outer;
    shape(outer, area, 0);
    QPainterPath inner;
    if (area.width() > 2 * inset && area.height() > 2 * inset)
        shape(inner, area.adjusted(inset, inset, -inset, -inset), inset);
    drawFramedArea(outer, inner, frameLine);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    drawBoxFigure(
        left, top, right, bottom, [](QPainterPath &path, const QRectF &r, qreal) { path.addRect(r); });
}

void TCanvas::Ellipse(int left, int top, int right, int bottom)
{
    drawBoxFigure(
        left, top, right, bottom, [](QPainterPath &path, const QRectF &r, qreal) { path.addEllipse(r); });
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
    const qreal rx = std::abs(cornerWidth) / 2.0;
    const qreal ry = std::abs(cornerHeight) / 2.0;
    drawBoxFigure(left, top, right, bottom, [rx, ry](QPainterPath &path, const QRectF &r, qreal inset) {
        path.addRoundedRect(r, std::max<qreal>(0, rx - inset), std::max<qreal>(0, ry - inset));
    });
}

namespace {

enum class ArcKind { Open, Chord, Pie };

// Windows draws arcs counter-clockwise from the start direction to the end
// direction; equal directions give the whole ellipse. |line| is the box of
// the ellipse through the pixel centres.
QPainterPath arcPath(const QRectF &line, QPointF start, QPointF end, ArcKind kind)
{
    const qreal a0 = arcAngle(line, start);
    const qreal a1 = arcAngle(line, end);
    qreal sweep = a1 - a0;
    while (sweep <= 0)
        sweep += 360;
    QPainterPath path;
    if (kind == ArcKind::Pie)
        path.moveTo(line.center());
    else
        path.arcMoveTo(line, a0);
    path.arcTo(line, a0, sweep);
    if (kind != ArcKind::Open)
        path.closeSubpath();
    return path;
}

} // namespace

void TCanvas::drawArcFigure(int kind, const QRect &box, QPoint start, QPoint end)
{
    const QRectF area = figureBox(box.left(), box.top(), box.right(), box.bottom(), m_origin);
    const QRectF line(area.topLeft(), area.size() - QSizeF(1, 1));
    const auto arcKind = ArcKind(kind);
    const QPainterPath path = arcPath(line, at(start, m_origin), at(end, m_origin), arcKind);
    if (m_pathOpen) {
        m_path->path.addPath(path);
        return;
    }
    if (m_painter)
        drawIndexShape(path, arcKind != ArcKind::Open);
}

void TCanvas::Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4)
{
    drawArcFigure(
        int(ArcKind::Open), QRect(QPoint(left, top), QPoint(right, bottom)), QPoint(x3, y3), QPoint(x4, y4));
}

void TCanvas::Chord(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4)
{
    drawArcFigure(
        int(ArcKind::Chord), QRect(QPoint(left, top), QPoint(right, bottom)), QPoint(x3, y3), QPoint(x4, y4));
}

void TCanvas::Pie(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4)
{
    drawArcFigure(
        int(ArcKind::Pie), QRect(QPoint(left, top), QPoint(right, bottom)), QPoint(x3, y3), QPoint(x4, y4));
}

void TCanvas::Polygon(std::span<const QPoint> points)
{
    if (points.size() < 2)
        return;
    QPainterPath path;
    path.addPolygon(indexPolygon(points, m_origin));
    path.closeSubpath();
    if (m_pathOpen) {
        m_path->path.addPath(path);
        return;
    }
    if (m_painter)
        drawIndexShape(path, true);
}

void TCanvas::PolyPolygon(std::span<const QPoint> points, std::span<const int> counts)
{
    QPainterPath path;
    forEachPart(points, counts, [&](std::span<const QPoint> part) {
        if (part.size() < 2)
            return;
        path.addPolygon(indexPolygon(part, m_origin));
        path.closeSubpath();
    });
    if (m_pathOpen) {
        m_path->path.addPath(path);
        return;
    }
    if (m_painter)
        drawIndexShape(path, true);
}

void TCanvas::FillRect(const QRect &r, const TBrush &brush)
{
    if (!m_painter || brush.isClear())
        return;
    const QRectF box = QRectF(r.normalized()).translated(m_origin);
    const TPenMode mode = m_pen.mode();
    m_pen.setMode(TPenMode::Copy);
    applyMode(QPainter::CompositionMode_SourceOver);
    m_pen.setMode(mode);
    m_painter->fillRect(box, fillBrush(brush));
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    if (!m_painter)
        return;
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter->fillRect(QRectF(at(QPoint(x, y), m_origin), QSizeF(1, 1)), toQColor(color));
}

namespace {

// The pixel of |image| at a device point; false outside the image.
bool pixelOf(const QImage *image, QPointF point, QPoint *pixel)
{
    if (!image || point.x() < 0 || point.y() < 0 || point.x() >= image->width()
        || point.y() >= image->height())
        return false;
    *pixel = QPoint(int(point.x()), int(point.y()));
    return true;
}

// The pixels 4-connected to |start| for which |inside| holds, as one bit per
// pixel, row by row. A scanline fill: each row run is marked at once, and
// only the first pixel of each run of the rows above and below is queued.
template<typename Inside> QBitArray floodMask(QSize size, QPoint start, Inside inside)
{
    const int width = size.width();
    QBitArray mask(qsizetype(width) * size.height());
    const auto open = [&](int px, int py) {
        return !mask.testBit(qsizetype(py) * width + px) && inside(px, py);
    };
    QList<QPoint> seeds { start };
    while (!seeds.isEmpty()) {
        const QPoint p = seeds.takeLast();
        if (!open(p.x(), p.y()))
            continue;
        int x0 = p.x();
        while (x0 > 0 && open(x0 - 1, p.y()))
            --x0;
        int x1 = p.x();
        while (x1 + 1 < width && open(x1 + 1, p.y()))
            ++x1;
        mask.fill(true, qsizetype(p.y()) * width + x0, qsizetype(p.y()) * width + x1 + 1);
        for (const int ny : { p.y() - 1, p.y() + 1 }) {
            if (ny < 0 || ny >= size.height())
                continue;
            bool inRun = false;
            for (int px = x0; px <= x1; ++px) {
                const bool here = open(px, ny);
                if (here && !inRun)
                    seeds.append(QPoint(px, ny));
                inRun = here;
            }
        }
    }
    return mask;
}

QRegion maskRegion(const QBitArray &mask, QSize size)
{
    QList<QRect> runs;
    for (int py = 0; py < size.height(); ++py) {
        const qsizetype row = qsizetype(py) * size.width();
        for (int px = 0; px < size.width();) {
            if (!mask.testBit(row + px)) {
                ++px;
                continue;
            }
            const int first = px;
            while (px < size.width() && mask.testBit(row + px))
                ++px;
            runs.append(QRect(first, py, px - first, 1));
        }
    }
    QRegion region;
    region.setRects(runs.constData(), int(runs.size()));
    return region;
}

} // namespace

TColor TCanvas::GetPixel(int x, int y) const
{
    const auto *image = dynamic_cast<const QImage *>(device());
    QPoint p;
    if (!pixelOf(image, at(QPoint(x, y), m_origin), &p))
        return kInvalidColor;
    return fromQColor(image->pixelColor(p));
}

bool TCanvas::ExtFloodFill(int x, int y, TColor color, TFloodFill type)
{
    const auto *image = dynamic_cast<const QImage *>(device());
    QPoint start;
    if (!pixelOf(image, at(QPoint(x, y), m_origin), &start) || m_brush.isClear())
        return false;
    const QRgb target = toQColor(color).rgb() & RGB_MASK;
    const auto inside = [&](int px, int py) {
        const bool same = (image->pixel(px, py) & RGB_MASK) == target;
        return type == TFloodFill::Surface ? same : !same;
    };
    if (!inside(start.x(), start.y()))
        return false;
    const QBitArray mask = floodMask(image->size(), start, inside);
    FillRgn(Region(maskRegion(mask, image->size())), m_brush);
    return true;
}

// ---------------------------------------------------------------- regions

void TCanvas::FillRgn(const Region &region, const TBrush &brush)
{
    if (!m_painter || brush.isClear())
        return;
    applyMode(QPainter::CompositionMode_SourceOver);
    const QBrush qbrush = fillBrush(brush);
    for (const QRect &r : region.toQRegion())
        m_painter->fillRect(r, qbrush);
}

void TCanvas::InvertRgn(const Region &region)
{
    if (!m_painter || !m_caps.raster)
        return;
    m_painter->setCompositionMode(QPainter::RasterOp_NotDestination);
    for (const QRect &r : region.toQRegion())
        m_painter->fillRect(r, Qt::white);
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

namespace {

// A PDF page keeps its clip as a path and writes it out at every change: a
// curved region as its outline instead of a rectangle per band of rows. A
// print job sets the same few label and shape clips on every label and page,
// so the last outlines made are kept.
QPainterPath pageClipOutline(const QRegion &region)
{
    constexpr qsizetype Kept = 8;
    static QMutex mutex;
    static QList<std::pair<QRegion, QPainterPath>> recent; // most recent first
    const QMutexLocker lock(&mutex);
    for (qsizetype i = 0; i < recent.size(); ++i) {
        if (recent[i].first == region) {
            recent.move(i, 0);
            return recent.front().second;
        }
    }
    recent.prepend({ region, RegionOutline(region) });
    if (recent.size() > Kept)
        recent.removeLast();
    return recent.front().second;
}

} // namespace

void TCanvas::applyClip()
{
    if (!m_painter)
        return;
    if (!m_hasClip && !m_hasBaseClip) {
        // Not setClipping(false): Qt 6.4's raster engine then ignores the
        // next non-rectangular clip region set on the same painter.
        m_painter->setClipRegion(QRegion(), Qt::NoClip);
        return;
    }
    QRegion region = m_hasClip ? m_clip : m_baseClip;
    if (m_hasClip && m_hasBaseClip)
        region &= m_baseClip;
    const QPaintEngine *engine = m_painter->paintEngine();
    if (engine && engine->type() == QPaintEngine::Pdf && region.rectCount() > 1)
        m_painter->setClipPath(pageClipOutline(region));
    else
        m_painter->setClipRegion(region);
}

void TCanvas::SelectClipRgn(const Region &region)
{
    m_clip = region.toQRegion();
    m_hasClip = true;
    applyClip();
}

void TCanvas::SelectClipRgn(std::nullptr_t)
{
    m_clip = QRegion();
    m_hasClip = false;
    applyClip();
}

Region TCanvas::clipRegion() const
{
    if (m_hasClip)
        return Region(m_clip);
    return Region(QRegion(QRect(QPoint(0, 0), m_caps.printableSize)));
}

void TCanvas::ExtSelectClipRgn(const Region &region, TRegionCombine how)
{
    SelectClipRgn(clipRegion().combined(region, how));
}

void TCanvas::IntersectClipRect(int left, int top, int right, int bottom)
{
    ExtSelectClipRgn(Region::rectangle(left, top, right, bottom).translated(m_origin.x(), m_origin.y()),
        TRegionCombine::And);
}

QRect TCanvas::GetClipBox() const
{
    QRegion region = clipRegion().toQRegion();
    if (m_hasBaseClip)
        region &= m_baseClip;
    return region.boundingRect().translated(-m_origin);
}

// ---------------------------------------------------------------- paths

void TCanvas::BeginPath()
{
    m_path = std::make_unique<PathState>();
    m_pathOpen = true;
}

void TCanvas::EndPath()
{
    m_pathOpen = false;
}

void TCanvas::CloseFigure()
{
    if (m_pathOpen)
        m_path->path.closeSubpath();
}

void TCanvas::AbortPath()
{
    m_path.reset();
    m_pathOpen = false;
}

void TCanvas::FillPath()
{
    if (!m_path || m_pathOpen)
        return;
    if (m_painter) {
        applyMode(QPainter::CompositionMode_SourceOver);
        QPainterPath area = m_path->path.translated(fillOffset());
        area.setFillRule(fillRule(m_fillMode));
        fillArea(area, m_brush);
    }
    m_path.reset();
}

void TCanvas::StrokePath()
{
    if (!m_path || m_pathOpen)
        return;
    if (m_painter) {
        applyMode(QPainter::CompositionMode_SourceOver);
        strokeShape(m_path->path);
    }
    m_path.reset();
}

void TCanvas::StrokeAndFillPath()
{
    if (!m_path || m_pathOpen)
        return;
    if (m_painter)
        drawIndexShape(m_path->path, true);
    m_path.reset();
}

Region TCanvas::PathToRegion()
{
    if (!m_path || m_pathOpen)
        return {};
    QList<QPoint> points;
    QList<int> counts;
    for (const QPolygonF &polygon : m_path->path.toSubpathPolygons()) {
        const QPolygon rounded = polygon.toPolygon();
        points.append(rounded);
        counts.append(int(rounded.size()));
    }
    m_path.reset();
    return Region::polyPolygon(points, counts, m_fillMode);
}

void TCanvas::SelectClipPath(TRegionCombine how)
{
    if (!m_path || m_pathOpen)
        return;
    ExtSelectClipRgn(PathToRegion(), how);
}

// ---------------------------------------------------------------- pictures

void TCanvas::StretchDIBits(const QRect &target, const QImage &source, const QRect &sourceRect)
{
    if (!m_painter || source.isNull())
        return;
    int tx = target.x(), ty = target.y(), tw = target.width(), th = target.height();
    QRect src = sourceRect.isNull() ? source.rect() : sourceRect;
    bool mirrorX = false;
    bool mirrorY = false;
    if (tw < 0) {
        tx += tw;
        tw = -tw;
        mirrorX = !mirrorX;
    }
    if (th < 0) {
        ty += th;
        th = -th;
        mirrorY = !mirrorY;
    }
    if (src.width() < 0 || src.height() < 0) {
        mirrorX = mirrorX != (src.width() < 0);
        mirrorY = mirrorY != (src.height() < 0);
        src = src.normalized();
    }
    src &= source.rect();
    if (tw == 0 || th == 0 || src.isEmpty())
        return;
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRectF to(at(QPoint(tx, ty), m_origin), QSizeF(tw, th));
    if (mirrorX || mirrorY)
        m_painter->drawImage(to, source.copy(src).mirrored(mirrorX, mirrorY));
    else
        m_painter->drawImage(to, source, src);
}
