/*
 * Builds parametric shapes from catalogue descriptions and keeps the process-wide factory that
 * creates them by name, ignoring letter case. Each Description supplies default handles, a builder
 * and an optional handle limiter. TAbstractAutoShape holds the frame and handles and sets Dirty
 * when they change. Parts() rebuilds lazily by handing a TShapeBuild to the builder, which turns
 * fraction-based contours into rotated, rounded pixel polygons tagged with a role. Draw,
 * DrawOutline, HitTest and GetBounds all read those parts and dispatch on the role. The factory
 * registers the default rectangle and then the catalogue on its first lookup.
 */
#include "shapes/AutoShape.h"

#include "core/Rounding.h"
#include "core/fill/FillData.h"
#include "core/localisation/Localizer.h"
#include "figures/Figure.h"
#include "platform/Canvas.h"

#include <QDebug>
#include <QMap>
#include <QPainterPath>
#include <QPolygonF>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <span>

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// Tests whether p lies within t of the line through a and b, restricted to the segment's box grown
// by t, so segment ends behave like square caps rather than round ones.
bool NearSegment(QPoint p, QPoint a, QPoint b, int t)
{
    const int left = std::min(a.x(), b.x()) - t;
    const int right = std::max(a.x(), b.x()) + t;
    const int top = std::min(a.y(), b.y()) - t;
    const int bottom = std::max(a.y(), b.y()) + t;
    if (p.x() < left || p.x() > right || p.y() < top || p.y() > bottom)
        return false;
    if (a == b)
        return std::abs(p.x() - a.x()) < t && std::abs(p.y() - a.y()) < t;
    const double dx = double(b.x()) - a.x();
    const double dy = double(b.y()) - a.y();
    const double cross = dx * (double(p.y()) - a.y()) - dy * (double(p.x()) - a.x());
    // Squared form of |cross| / length < t, which avoids a square root. With a=(0,0), b=(10,0) and
    // t=3, p=(5,2) gives cross 20 and 400 < 900, so it is near; p=(5,4) gives 1600, so it is not.
    return cross * cross < double(t) * t * (dx * dx + dy * dy);
}

// Closed polygons keep their first point again at the end.
void Close(std::vector<QPoint> &points)
{
    // An empty list stays empty, and an already closed list is not closed twice.
    if (!points.empty() && points.front() != points.back())
        points.push_back(points.front());
}

// Descriptions are kept by address, so each registered one must outlive the factory. The order
// list keeps the registered spelling, and the map key is upper case.
struct Factory
{
    QStringList order;
    QMap<QString, const TAbstractAutoShape::Description *> byUpperName;
    std::function<void(const QString &)> sink;
    bool catalogueLoaded = false;
};

// A function-local static, created on the first call.
Factory &TheFactory()
{
    static Factory factory;
    return factory;
}

void Tell(const QString &text)
{
    Factory &f = TheFactory();
    if (f.sink)
        f.sink(text);
    else
        qWarning().noquote() << text;
}

// Cell -1 keeps this class out of the picker. Corners at ±0.5 of the box make its body exactly the
// shape's frame.
const TAbstractAutoShape::Description kDefaultShape {
    "TDefaultShape",
    -1,
    nullptr,
    [](TShapeBuild &b) { b.AddBody(b.Fractions({ { -0.5f, -0.5f }, { 0.5f, -0.5f }, { 0.5f, 0.5f }, { -0.5f, 0.5f } })); },
    nullptr,
};

Factory &LoadedFactory()
{
    Factory &f = TheFactory();
    if (!f.catalogueLoaded) {
        // The flag is set before registering, so a lookup made while the catalogue registers does
        // not start loading again.
        f.catalogueLoaded = true;
        TAutoShapeFactory::RegisterShape(kDefaultShape);
        RegisterShapeCatalogue();
    }
    return f;
}

} // namespace

// --- the shape -------------------------------------------------------------

TAbstractAutoShape::TAbstractAutoShape(const Description &description)
    : m_description(description)
{
    // Without a handle initialiser, the block keeps its default state.
    if (description.handles)
        description.handles(m_handles);
}

TAbstractAutoShape::~TAbstractAutoShape() = default;

QString TAbstractAutoShape::ClassName() const
{
    return QString::fromLatin1(m_description.name);
}

void TAbstractAutoShape::SetCenterX(int value)
{
    if (value != m_centerX) {
        m_centerX = value;
        Dirty = true;
    }
}

void TAbstractAutoShape::SetCenterY(int value)
{
    if (value != m_centerY) {
        m_centerY = value;
        Dirty = true;
    }
}

void TAbstractAutoShape::SetWidth(int value)
{
    if (value != m_width) {
        m_width = value;
        Dirty = true;
    }
}

void TAbstractAutoShape::SetHeight(int value)
{
    if (value != m_height) {
        m_height = value;
        Dirty = true;
    }
}

void TAbstractAutoShape::SetAngle(float value)
{
    if (value != m_angle) {
        m_angle = value;
        Dirty = true;
    }
}

// Unchanged values leave Dirty as it is, so reapplying the same frame before each draw causes no
// rebuild.
void TAbstractAutoShape::SetFrame(int centerX, int centerY, int width, int height, float angle)
{
    SetCenterX(centerX);
    SetCenterY(centerY);
    SetWidth(width);
    SetHeight(height);
    SetAngle(angle);
}

void TAbstractAutoShape::SetHandles(const TShapeHandleBlock &block)
{
    m_handles = block;
    // Always marks the outline dirty, even for an identical block, and runs no limiter.
    Dirty = true;
}

void TAbstractAutoShape::SetHandle(int index, const TShapeHandle &handle)
{
    // An index out of range is ignored without marking anything dirty.
    if (index < 0 || index >= kMaxAdjustHandles)
        return;
    m_handles.Handles[size_t(index)] = handle;
    Dirty = true;
    // OnChange fires only when a limiter exists, it reports a correction and a listener is
    // attached.
    if (m_description.limitHandle && m_description.limitHandle(*this, index) && OnChange)
        OnChange();
}

void TAbstractAutoShape::Rebuild()
{
    // A description without a builder leaves no parts, so GetBounds then falls back to the centre.
    m_parts.clear();
    Dirty = false;
    TShapeBuild build(*this, m_parts);
    if (m_description.build)
        m_description.build(build);
}

const std::vector<TShapePart> &TAbstractAutoShape::Parts()
{
    if (Dirty)
        Rebuild();
    return m_parts;
}

QRect TAbstractAutoShape::GetBounds()
{
    QRect bounds;
    for (const TShapePart &part : Parts()) {
        const QRect b = PolyBounds(part.points);
        // Starts from the first non-null part box; empty parts give null boxes and do not widen
        // the union.
        bounds = bounds.isNull() ? b : bounds.united(b);
    }
    if (bounds.isNull())
        return QRect(m_centerX, m_centerY, 0, 0);
    return bounds;
}

void TAbstractAutoShape::StrokePart(TCanvas &canvas, const TShapePart &part)
{
    if (part.points.size() < 2)
        return;
    if (part.role == TShapePart::UnionSet)
        return; // its border follows as lines
    // Each polygon of a set is stroked on its own through counts, so no line joins one polygon to
    // the next.
    if (part.role == TShapePart::PolySet)
        canvas.PolyPolyline(part.points, part.counts);
    else
        canvas.Polyline(part.points);
}

void TAbstractAutoShape::DrawOutline(TCanvas &canvas)
{
    for (const TShapePart &part : Parts())
        StrokePart(canvas, part);
}

void TAbstractAutoShape::Draw(TCanvas &canvas, TFillData &fill)
{
    for (const TShapePart &part : Parts()) {
        if (part.points.size() < 2)
            continue;
        switch (part.role) {
        case TShapePart::Body:
            fill.FillPolygon(canvas, part.points);
            break;
        case TShapePart::SideDark:
            fill.FillSideDark(canvas, part.points);
            break;
        case TShapePart::SideLight:
            fill.FillSideLight(canvas, part.points);
            break;
        case TShapePart::PolySet:
            fill.FillPolyPolygon(canvas, part.points, part.counts, PolyBounds(part.points));
            break;
        // The polygons are ORed into one region so overlaps are painted once. With counts {5, 4},
        // points 0–4 form the first polygon and points 5–8 the second.
        case TShapePart::UnionSet: {
            Region area;
            size_t start = 0;
            for (const int count : part.counts) {
                area = area.combined(
                    Region::polygon(std::span<const QPoint>(part.points.data() + start, size_t(count))),
                    TRegionCombine::Or);
                start += size_t(count);
            }
            fill.FillRegion(canvas, area);
            break;
        }
        // Line parts are never filled; they are only stroked below.
        case TShapePart::Line:
            break;
        }
        // Each part is stroked right after it is painted, so parts lying
        // over others (ribbon panels over their ends) hide what is beneath.
        const TBrush saved = canvas.Brush();
        // The canvas brush is cleared in place and then replaced by the saved copy, so the stroke
        // fills nothing and later parts keep the caller's brush.
        canvas.Brush().setStyle(TBrushStyle::Clear);
        StrokePart(canvas, part);
        canvas.setBrush(saved);
    }
}

bool TAbstractAutoShape::HitTest(int x, int y, int tolerance, bool outlineOnly)
{
    const QPoint p(x, y);
    for (const TShapePart &part : Parts()) {
        if (outlineOnly) {
            if (part.role == TShapePart::UnionSet)
                continue; // its border follows as lines
            if (part.role == TShapePart::PolySet) {
                size_t start = 0;
                for (const int count : part.counts) {
                    // Each polygon is tested as its own polyline, so the jump from one polygon's
                    // last point to the next polygon's first point does not count as an edge.
                    const std::vector<QPoint> piece(part.points.begin() + long(start), part.points.begin() + long(start + size_t(count)));
                    if (NearPolyline(piece, tolerance, x, y))
                        return true;
                    start += size_t(count);
                }
            } else if (NearPolyline(part.points, tolerance, x, y)) {
                return true;
            }
            continue;
        }
        switch (part.role) {
        case TShapePart::Body:
        case TShapePart::SideDark:
        case TShapePart::SideLight:
            // Fewer than three points enclose no area and cannot be hit.
            if (part.points.size() >= 3 && Region::polygon(part.points).contains(p))
                return true;
            break;
        case TShapePart::PolySet:
            if (Region::polyPolygon(part.points, part.counts).contains(p))
                return true;
            break;
        case TShapePart::UnionSet: {
            size_t start = 0;
            for (const int count : part.counts) {
                if (Region::polygon(std::span<const QPoint>(part.points.data() + start, size_t(count))).contains(p))
                    return true;
                start += size_t(count);
            }
            break;
        }
        // Line parts can only be hit in outline mode.
        case TShapePart::Line:
            break;
        }
    }
    return false;
}

QPoint TAbstractAutoShape::RotateAroundCenter(QPoint p, float angleDeg) const
{
    const double a = angleDeg * kDegToRad;
    const double dx = p.x() - m_centerX;
    const double dy = p.y() - m_centerY;
    // With y pointing down, positive angles turn clockwise on screen. For example, centre (0,0),
    // p=(10,0) and 90° give (0,10).
    return QPoint(RoundHalfEven(m_centerX + std::cos(a) * dx - std::sin(a) * dy),
        RoundHalfEven(m_centerY + std::sin(a) * dx + std::cos(a) * dy));
}

float TAbstractAutoShape::ClampValue(float value, float lo, float hi)
{
    return TrackMath::ClampAdjust(value, lo, hi);
}

QRect TAbstractAutoShape::PolyBounds(const std::vector<QPoint> &points)
{
    if (points.empty())
        return QRect();
    int left = points.front().x(), right = left, top = points.front().y(), bottom = top;
    for (const QPoint &p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    // The extra pixel makes right and bottom exclusive. Points (2,3) and (5,7) give edges 2, 3, 6
    // and 8.
    return RectFromEdges(left, top, right + 1, bottom + 1);
}

bool TAbstractAutoShape::NearPolyline(const std::vector<QPoint> &points, int tolerance, int x, int y)
{
    // Lists with fewer than two points are never near. Closed parts carry their closing edge only
    // because they repeat their first point.
    for (size_t i = 1; i < points.size(); ++i) {
        if (NearSegment(QPoint(x, y), points[i - 1], points[i], tolerance))
            return true;
    }
    return false;
}

QPoint TAbstractAutoShape::PolarPoint(float angleDeg, float r) const
{
    const double a = angleDeg * kDegToRad;
    // r is a fraction of width and height, so r=0.5 reaches the inscribed ellipse. Width 100,
    // angle 0 and r 0.5 give x = centre + 50. The shape's angle is not applied here.
    return QPoint(m_centerX + RoundHalfEven(std::cos(a) * r * m_width), m_centerY + RoundHalfEven(std::sin(a) * r * m_height));
}

// --- building ----------------------------------------------------------------

TShapeBuild::TShapeBuild(const TAbstractAutoShape &shape, std::vector<TShapePart> &parts)
    : cx(float(shape.CenterX()))
    , cy(float(shape.CenterY()))
    , w(float(shape.Width()))
    , h(float(shape.Height()))
    , L(shape.Left())
    , T(shape.Top())
    , R(shape.Right())
    , B(shape.Bottom())
    , m_shape(shape)
    , m_parts(parts)
{ }

float TShapeBuild::U(int index) const
{
    const TShapeHandle *handle = m_shape.Handles().Handle(index);
    // A handle index the block lacks reads as 0.
    return handle ? handle->A : 0.0f;
}

float TShapeBuild::V(int index) const
{
    const TShapeHandle *handle = m_shape.Handles().Handle(index);
    return handle ? handle->B : 0.0f;
}

TFloatPoint TShapeBuild::P(float fx, float fy) const
{
    // The mapping runs on the fractions before scaling, so mirroring means negating fx or fy. With
    // cx=100 and w=50, fx=0.5 gives 125. Rotation is applied only when a contour is added.
    if (MapFractions)
        MapFractions(fx, fy);
    return TFloatPoint { cx + fx * w, cy + fy * h };
}

TFloatKontur TShapeBuild::Fractions(std::initializer_list<std::pair<float, float>> points) const
{
    TFloatKontur k = NewKontur();
    for (const auto &[fx, fy] : points)
        k.AddPoint(P(fx, fy));
    return k;
}

void TShapeBuild::FractionCurve(
    TFloatKontur &k, const std::function<std::pair<float, float>(double)> &f, double t0, double t1) const
{
    k.FunctionCurve(
        [&](double t) {
            const auto [fx, fy] = f(t);
            return P(fx, fy);
        },
        t0, t1);
}

void TShapeBuild::FractionArc(TFloatKontur &k, float fx, float fy, float rx, float ry, double a0, double a1) const
{
    const auto point = [=](double a) {
        const double r = a * kDegToRad;
        return std::pair<float, float>(float(fx + rx * std::cos(r)), float(fy + ry * std::sin(r)));
    };
    // The start point is added here because FractionCurve leaves it out. With fx=0, rx=0.5 and
    // a0=0, it is P(0.5, 0), the middle of the right edge.
    const auto [sx, sy] = point(a0);
    k.AddPoint(P(sx, sy));
    FractionCurve(k, point, a0, a1);
}

void TShapeBuild::Add(TShapePart::Role role, const TFloatKontur &k)
{
    TShapePart part;
    part.role = role;
    // Rotated by the shape's angle. Line parts stay open; every other role is closed by repeating
    // its first point.
    part.points = k.Polygon(m_shape.Angle());
    if (role != TShapePart::Line)
        Close(part.points);
    m_parts.push_back(std::move(part));
}

void TShapeBuild::AddSet(const std::vector<TFloatKontur> &polygons, bool unite)
{
    TShapePart part;
    part.role = unite ? TShapePart::UnionSet : TShapePart::PolySet;
    QPainterPath area;
    for (const TFloatKontur &k : polygons) {
        std::vector<QPoint> points = k.Polygon(m_shape.Angle());
        // Empty polygons are skipped, so counts and points stay in step.
        if (points.empty())
            continue;
        Close(points);
        part.counts.push_back(int(points.size()));
        part.points.insert(part.points.end(), points.begin(), points.end());
        if (unite) {
            QPainterPath piece;
            piece.addPolygon(QPolygonF(QPolygon(QList<QPoint>(points.begin(), points.end()))));
            area = area.united(piece);
        }
    }
    m_parts.push_back(std::move(part));
    if (!unite)
        return;
    // A united set is stroked along the border of its area only: the pieces'
    // own outlines inside the area would show as seams.
    for (const QPolygonF &border : area.simplified().toSubpathPolygons()) {
        TShapePart line;
        line.role = TShapePart::Line;
        for (const QPointF &p : border)
            line.points.emplace_back(RoundHalfEven(p.x()), RoundHalfEven(p.y()));
        Close(line.points);
        m_parts.push_back(std::move(line));
    }
}

// --- the factory ---------------------------------------------------------------

namespace TAutoShapeFactory {

void RegisterShape(const TAbstractAutoShape::Description &description)
{
    Factory &f = TheFactory();
    const QString name = QString::fromLatin1(description.name);
    const QString key = name.toUpper();
    // Comparing upper-case keys means a name that differs only in case also counts as a duplicate;
    // the first registration is kept.
    if (f.byUpperName.contains(key)) {
        Tell(FormatText(QStringLiteral("IDS_AUTOSHAPEDUPLICATE"), { name }));
        return;
    }
    f.byUpperName.insert(key, &description);
    f.order.append(name);
}

std::unique_ptr<TAbstractAutoShape> TryCreateShape(const QString &name)
{
    const Factory &f = LoadedFactory();
    const auto *description = f.byUpperName.value(name.toUpper());
    if (!description)
        return nullptr;
    // The new shape refers to the registered description and does not copy it.
    return std::make_unique<TAbstractAutoShape>(*description);
}

std::unique_ptr<TAbstractAutoShape> CreateShape(const QString &name)
{
    if (auto shape = TryCreateShape(name))
        return shape;
    Tell(FormatText(QStringLiteral("IDS_AUTOSHAPEUNKNOWN"), { name }));
    // The fallback reports "TDefaultShape" from ClassName, not the requested name.
    return std::make_unique<TAbstractAutoShape>(kDefaultShape);
}

bool IsRegistered(const QString &name)
{
    return LoadedFactory().byUpperName.contains(name.toUpper());
}

QStringList RegisteredNames()
{
    return LoadedFactory().order;
}

QStringList PickerNames()
{
    const Factory &f = LoadedFactory();
    QStringList cells;
    for (const QString &name : f.order) {
        // Every name in order was inserted into the map at the same time, so the lookup finds it.
        const int cell = f.byUpperName.value(name.toUpper())->cell;
        if (cell < 0)
            continue;
        // Gaps are filled with empty strings, and the list length is the highest cell plus one.
        // Cells 0 and 3 give ["A", "", "", "D"]. A later class with the same cell replaces the
        // earlier one.
        while (cells.size() <= cell)
            cells.append(QString());
        cells[cell] = name;
    }
    return cells;
}

void SetMessageSink(std::function<void(const QString &)> sink)
{
    // Passing an empty function restores logging through qWarning.
    TheFactory().sink = std::move(sink);
}

} // namespace TAutoShapeFactory
