// Device regions as outline paths for PDF pages: the outline covers the
// region's pixels but for pixels at its edge, and a curved region becomes a
// few straight pieces instead of a rectangle per row.
#include "platform/Region.h"
#include "platform/RegionOutline.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Draws with a white brush and no pen on a black 8-bit grey image, so only the fills set pixels
// and no stroke widens them.
QImage Mask(QSize size, const std::function<void(QPainter &)> &paint)
{
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(0);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    paint(painter);
    return image;
}

bool Set(const QImage &mask, int x, int y)
{
    // Pixels outside the image count as unset, so the neighbour scan treats anything beyond the
    // border as outside the region; grey above mid-level counts as set.
    return x >= 0 && y >= 0 && x < mask.width() && y < mask.height() && qGray(mask.pixel(x, y)) > 127;
}

} // namespace

TEST(RegionOutline, CoversTheRegionButForItsEdgePixels)
{
    // The ring is a large ellipse less a smaller one inside it.
    const QRegion ring = Region::ellipse(10, 10, 1210, 1010).toQRegion() - Region::ellipse(450, 360, 770, 660).toQRegion();
    const QPoint star[] = { { 600, 20 }, { 750, 1180 }, { 40, 400 }, { 1160, 400 }, { 450, 1180 } };
    struct Case
    {
        const char *name;
        QRegion region;
        int subpaths; // polygons the outline is made of
        // Upper bound on the path's element count, since a staircase of one rectangle per row
        // would need far more.
        int mostPoints;
    };
    // Cases with zero subpaths skip the shape counts and are checked for coverage only.
    const Case cases[] = {
        { "ellipse", Region::ellipse(10, 10, 1210, 1010).toQRegion(), 1, 300 },
        { "ellipse cut by a box", Region::ellipse(10, 10, 1210, 1010).toQRegion() & QRegion(200, 100, 900, 600), 1, 300 },
        { "ring", ring, 4, 600 },
        { "two discs", Region::ellipse(0, 0, 500, 500).toQRegion() + Region::ellipse(600, 200, 1100, 700).toQRegion(), 2, 400 },
        { "star, alternate", Region::polygon(star, TFillMode::Alternate).toQRegion(), 0, 0 },
        { "star, winding", Region::polygon(star, TFillMode::Winding).toQRegion(), 0, 0 },
        { "one rectangle", QRegion(5, 6, 70, 80), 1, 5 },
        { "empty", QRegion(), 0, 0 },
    };
    // Slightly larger than the largest shape, so every region fits with a margin of unset pixels.
    const QSize size(1230, 1230);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QPainterPath outline = RegionOutline(c.region);
        const QImage region = Mask(size, [&](QPainter &p) {
            for (const QRect &r : c.region)
                p.drawRect(r);
        });
        const QImage drawn = Mask(size, [&](QPainter &p) { p.drawPath(outline); });
        int edge = 0;
        int wrong = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const bool want = Set(region, x, y);
                if (Set(drawn, x, y) == want)
                    continue;
                // A pixel at the edge: a neighbour of the region is on the other side.
                bool near = false;
                // A mismatched pixel is excused only if one of its eight neighbours has the
                // opposite region value, i.e. it sits on the region's edge; any other mismatch
                // counts as wrong.
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = Set(region, x + dx, y + dy) != want;
                ++(near ? edge : wrong);
            }
        EXPECT_EQ(wrong, 0) << "pixels off the region's edge";
        EXPECT_LT(edge, 2000) << "edge pixels that differ";
        if (c.subpaths > 0) {
            int starts = 0;
            // Each moveTo starts one subpath, so counting them counts the outline's polygons.
            for (int i = 0; i < outline.elementCount(); ++i)
                starts += outline.elementAt(i).isMoveTo();
            EXPECT_EQ(starts, c.subpaths);
            EXPECT_LE(outline.elementCount(), c.mostPoints) << "straight pieces, not a staircase";
        }
        // An empty region must give an empty path, and a non-empty one a non-empty path.
        EXPECT_EQ(c.region.isEmpty(), outline.isEmpty());
    }
}
