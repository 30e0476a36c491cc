#pragma once

#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QRegion>
#include <QSharedDataPointer>

#include <span>

// How a polygon's inside is decided: even-odd crossings (ALTERNATE) or
// non-zero winding (WINDING).
enum class TFillMode { Alternate, Winding };

enum class TRegionCombine { And, Or, Xor, Diff, Copy };

// A device region, in integer device pixels. The constructors take corners the
// way the Windows device context does: the right and bottom edges are
// exclusive, so Region::rectangle(0, 0, 10, 10) holds the pixels 0..9. Cheap
// to copy (implicitly shared through QRegion). Rectangles and ellipses reach
// 262,144 pixels from the origin at most (5 m at 1200 dpi), so coordinates
// from a damaged file cannot make them take minutes or gigabytes; polygons
// reach 32,767 pixels (Qt's limit, 69 cm at 1200 dpi). Shapes are cut off
// there.
class Region
{
public:
    Region() = default;
    explicit Region(const QRegion &region)
        : m_region(region)
    { }

    static Region rectangle(int left, int top, int right, int bottom);
    // The ellipse inscribed in the rectangle: a pixel belongs to it when its
    // centre lies inside.
    static Region ellipse(int left, int top, int right, int bottom);
    // A pixel belongs to a polygon region when its centre lies inside by the
    // fill rule. With |bounds| the region is built only within them: building
    // scans every row a polygon covers, so callers that know their device
    // pass its rectangle and a huge polygon stays cheap.
    static Region polygon(
        std::span<const QPoint> points, TFillMode mode = TFillMode::Alternate, const QRect &bounds = QRect());
    static Region polyPolygon(std::span<const QPoint> points, std::span<const int> counts,
        TFillMode mode = TFillMode::Alternate, const QRect &bounds = QRect());

    bool isEmpty() const { return m_region.isEmpty(); }
    bool contains(int x, int y) const { return m_region.contains(QPoint(x, y)); }
    bool contains(QPoint p) const { return m_region.contains(p); }
    // Left, top inclusive; the rectangle's right()/bottom() in Qt terms is the
    // last pixel. An empty rectangle for an empty region.
    QRect boundingRect() const { return m_region.boundingRect(); }

    Region combined(const Region &other, TRegionCombine how) const;
    Region translated(int dx, int dy) const { return Region(m_region.translated(dx, dy)); }

    const QRegion &toQRegion() const { return m_region; }

    bool operator==(const Region &other) const { return m_region == other.m_region; }

private:
    // The rectangle polygons are clipped to before Qt scans them.
    static QRectF polygonLimit(const QRect &bounds);

    QRegion m_region;
};
