/*
 * Holds a label's guide outline in tenths of a millimetre and maps it into a device rectangle.
 * SetKey looks the outline up in a catalogue, while SetGeneric and SetShape build it from
 * millimetre sizes. A generic guide has no polygons, only a size and a corner radius. Ellipses and
 * discs become polygons. GuideMatrix combines the stored size with the mirror and turn flags, and
 * MapPoint or MapGuidePoint apply it to single points.
 */
#include "document/Wasserzeichen.h"

#include "core/Rounding.h"

#include <QRectF>

#include <cmath>
#include <QtMath>

TWasserzeichen::TWasserzeichen(const StockCatalogue &catalogue)
    : m_catalogue(&catalogue)
{ }

// The first catalogue entry whose key occurs anywhere in |key| wins, so catalogue order decides
// overlaps. Without a match the paper stays white and inner guides are kept.
QString TWasserzeichen::ResolveGuideId(const QString &key)
{
    m_paperColor = clWhite;
    m_skipInnerGuides = false;
    for (const GuideKey &k : m_catalogue->guideKeys()) {
        if (key.contains(k.key)) {
            m_paperColor = k.paperColor;
            m_skipInnerGuides = k.skipInnerGuides;
            return k.guideId;
        }
    }
    return NoGuide;
}

// Without a guide the outline is a closed rectangle of 2100 × 2970 tenths. A guide with a generic
// radius of 0 or more drops its outline and is drawn generically.
void TWasserzeichen::SetKey(const QString &key)
{
    m_guideId = ResolveGuideId(key);
    m_program = m_catalogue->guide(m_guideId);
    m_width = 2100;
    m_height = 2970;
    m_polygons = { QPolygon({ { 0, 0 }, { 2100, 0 }, { 2100, 2970 }, { 0, 2970 }, { 0, 0 } }) };
    m_generic = false;
    m_genericRadius = 0;
    if (!m_program)
        return;
    m_width = m_program->width;
    m_height = m_program->height;
    m_polygons = m_program->outline;
    if (m_program->genericRadius >= 0) {
        m_generic = true;
        m_genericRadius = m_program->genericRadius;
        m_polygons.clear();
    }
}

// Sizes come from design files; anything beyond ten metres (or not a number)
// is clamped so the conversion to 0.1 mm cannot overflow.
static int toTenths(double mm)
{
    // 100000 tenths is ten metres; a value that is not finite becomes 0.
    constexpr double Limit = 100000;
    const double v = std::isfinite(mm) ? mm * 10 : 0;
    return RoundHalfEven(qBound(-Limit, v, Limit));
}

void TWasserzeichen::SetGeneric(double widthMm, double heightMm, double radiusMm)
{
    m_width = toTenths(widthMm);
    m_height = toTenths(heightMm);
    // A negative radius becomes 0.
    m_genericRadius = qMax(0, toTenths(radiusMm));
    m_polygons.clear();
    m_generic = true;
}

namespace {

// A closed polygon around an ellipse of |w| x |h| tenths of a millimetre
// centred at |centre|, a corner about every millimetre of its circumference,
// every point moved into |clip|.
QPolygon ellipsePolygon(QPointF centre, double w, double h, const QRectF &clip)
{
    // π(w + h)/2 approximates the circumference in tenths, and dividing by 10 gives mm. The count
    // is rounded down to a multiple of 4 and kept within 24 to 4096. A 70 × 50 mm ellipse gives π
    // × 600 / 10 ≈ 188.5, so 188 corners. Point n repeats point 0 through i % n, which closes the
    // polygon.
    const double circumference = M_PI * (w + h) / 2 / 10;
    const int n = qBound(24, int(circumference) / 4 * 4, 4096);
    QPolygon p;
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * M_PI * (i % n) / n;
        const double x = qBound(clip.left(), centre.x() + w / 2 * std::cos(a), clip.right());
        const double y = qBound(clip.top(), centre.y() + h / 2 * std::sin(a), clip.bottom());
        p << QPoint(RoundHalfEven(x), RoundHalfEven(y));
    }
    return p;
}

} // namespace

void TWasserzeichen::SetShape(double widthMm, double heightMm, LabelShape shape, double discMm, double holeMm)
{
    SetGeneric(widthMm, heightMm, 0);
    // Rectangles and empty sizes stay generic with a corner radius of 0.
    if (shape == LabelShape::Rectangle || m_width <= 0 || m_height <= 0)
        return;
    const QRectF box(0, 0, m_width, m_height);
    const QPointF centre = box.center();
    m_generic = false;
    if (shape == LabelShape::Ellipse) {
        m_polygons = { ellipsePolygon(centre, m_width, m_height, box) };
        return;
    }
    const double disc = toTenths(discMm), hole = toTenths(holeMm);
    m_polygons = { ellipsePolygon(centre, disc, disc, box) };
    // The hole is drawn only when it is larger than 0 and smaller than the disc.
    if (hole > 0 && hole < disc)
        m_polygons << ellipsePolygon(centre, hole, hole, box);
}

int TWasserzeichen::PointCount() const
{
    int n = 0;
    for (const QPolygon &p : m_polygons)
        n += int(p.size());
    return n;
}

QList<int> TWasserzeichen::PolygonCounts() const
{
    QList<int> counts;
    for (const QPolygon &p : m_polygons)
        counts << int(p.size());
    return counts;
}

TMatrix3 TWasserzeichen::GuideMatrix(const QRect &rect) const
{
    // Each helper multiplies on the left, so the steps act on a point in the
    // order they are listed.
    const float w = float(qMax(1, m_width));
    const float h = float(qMax(1, m_height));
    TMatrix3 m = MatrixIdentity();
    MatrixTranslate(m, -w / 2, -h / 2);
    MatrixScale(m, 1 / w, 1 / h);
    if (m_mirrored)
        MatrixScale(m, 1, -1);
    if (m_halfTurn)
        MatrixRotate(m, 180);
    if (m_quarterTurn)
        MatrixRotate(m, 90);
    MatrixScale(m, float(rect.width()), float(rect.height()));
    MatrixTranslate(m, rect.left() + rect.width() / 2.0f, rect.top() + rect.height() / 2.0f);
    return m;
}

QPoint TWasserzeichen::MapPoint(QPoint guidePoint, const QRect &rect) const
{
    return MapGuidePoint(GuideMatrix(rect), guidePoint);
}

QPoint MapGuidePoint(const TMatrix3 &matrix, QPoint guidePoint)
{
    // Rounding is half to even.
    const TFloatPoint p = MatrixApply(matrix, float(guidePoint.x()), float(guidePoint.y()));
    return QPoint(RoundHalfEven(p.X), RoundHalfEven(p.Y));
}
