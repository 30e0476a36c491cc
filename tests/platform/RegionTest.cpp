#include "platform/Region.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <span>

namespace {

TEST(Region, RectangleExcludesRightAndBottom)
{
    const Region r = Region::rectangle(0, 0, 10, 10);
    EXPECT_EQ(r.boundingRect(), QRect(0, 0, 10, 10));
    EXPECT_TRUE(r.contains(9, 9));
    EXPECT_FALSE(r.contains(10, 5));
    EXPECT_EQ(Region::rectangle(10, 10, 0, 0), r) << "corners in any order";
    EXPECT_TRUE(Region::rectangle(3, 3, 3, 9).isEmpty());
}

TEST(Region, EllipseHoldsItsCentreNotItsCorners)
{
    const Region e = Region::ellipse(0, 0, 21, 11);
    EXPECT_TRUE(e.contains(10, 5));
    EXPECT_FALSE(e.contains(0, 0));
    EXPECT_FALSE(e.contains(20, 10));
    EXPECT_EQ(e.boundingRect(), QRect(0, 0, 21, 11));
    EXPECT_TRUE(e.contains(0, 5));
    EXPECT_TRUE(e.contains(20, 5));
}

TEST(Region, PolygonFillRules)
{
    // A pentagram: its middle is wound twice, so only the winding rule
    // counts it in.
    const std::array<QPoint, 5> star
        = { QPoint(50, 0), QPoint(79, 90), QPoint(2, 35), QPoint(98, 35), QPoint(21, 90) };
    const Region alternate = Region::polygon(star, TFillMode::Alternate);
    const Region winding = Region::polygon(star, TFillMode::Winding);
    EXPECT_FALSE(alternate.contains(50, 50));
    EXPECT_TRUE(winding.contains(50, 50));
    EXPECT_TRUE(alternate.contains(50, 10));
    EXPECT_TRUE(Region::polygon(std::span(star).first(2)).isEmpty());
}

TEST(Region, PolyPolygonHolesAndWinding)
{
    // Outer square clockwise, inner square first clockwise, then the other way round.
    const std::array<QPoint, 8> same = { QPoint(0, 0), QPoint(30, 0), QPoint(30, 30), QPoint(0, 30),
        QPoint(10, 10), QPoint(20, 10), QPoint(20, 20), QPoint(10, 20) };
    const std::array<QPoint, 8> reversed = { QPoint(0, 0), QPoint(30, 0), QPoint(30, 30), QPoint(0, 30),
        QPoint(10, 10), QPoint(10, 20), QPoint(20, 20), QPoint(20, 10) };
    const std::array<int, 2> counts = { 4, 4 };
    EXPECT_FALSE(Region::polyPolygon(same, counts, TFillMode::Alternate).contains(15, 15));
    EXPECT_TRUE(Region::polyPolygon(same, counts, TFillMode::Winding).contains(15, 15));
    EXPECT_FALSE(Region::polyPolygon(reversed, counts, TFillMode::Winding).contains(15, 15));
    EXPECT_TRUE(Region::polyPolygon(reversed, counts, TFillMode::Winding).contains(5, 5));
    EXPECT_EQ(Region::polyPolygon(same, counts).boundingRect(), QRect(0, 0, 30, 30));
    // Counts running past the points stop at the last complete polygon.
    const std::array<int, 2> tooMany = { 4, 40 };
    EXPECT_TRUE(Region::polyPolygon(same, tooMany, TFillMode::Alternate).contains(15, 15));
}

TEST(Region, Combinations)
{
    const Region a = Region::rectangle(0, 0, 10, 10);
    const Region b = Region::rectangle(5, 5, 15, 15);
    EXPECT_EQ(a.combined(b, TRegionCombine::And).boundingRect(), QRect(5, 5, 5, 5));
    EXPECT_EQ(a.combined(b, TRegionCombine::Or).boundingRect(), QRect(0, 0, 15, 15));
    const Region x = a.combined(b, TRegionCombine::Xor);
    EXPECT_FALSE(x.contains(7, 7));
    EXPECT_TRUE(x.contains(2, 2));
    EXPECT_TRUE(x.contains(12, 12));
    const Region d = a.combined(b, TRegionCombine::Diff);
    EXPECT_TRUE(d.contains(2, 2));
    EXPECT_FALSE(d.contains(12, 12));
    EXPECT_FALSE(d.contains(7, 7));
    EXPECT_EQ(a.combined(b, TRegionCombine::Copy), b);
    EXPECT_EQ(a.translated(3, 4).boundingRect(), QRect(3, 4, 10, 10));
}

TEST(Region, CoordinatesFromDamagedFilesStayCheap)
{
    // Shapes spanning the whole integer range are cut off far outside any
    // device instead of being scanned row by row.
    const Region e = Region::ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_TRUE(e.contains(0, 0));
    EXPECT_TRUE(e.contains(100000, -100000));
    const std::array<QPoint, 3> huge = { QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, 0), QPoint(0, INT_MAX) };
    EXPECT_TRUE(Region::polygon(huge).contains(1000, 1000));
    const std::array<int, 1> counts = { 3 };
    EXPECT_TRUE(Region::polyPolygon(huge, counts, TFillMode::Winding).contains(1000, 1000));
    EXPECT_TRUE(Region::rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX).contains(-5, 7));
}

TEST(Region, PolygonsBuiltWithinBoundsKeepEveryPixelInside)
{
    // A turned square far larger than the device, and a bow tie whose edges
    // cross the bounds: within the bounds the pixels are those of the whole
    // polygon, and the region hardly reaches beyond them. The edges run at
    // 45 degrees or along an axis, so they meet the clip lines on whole
    // pixels and clipping moves none of them.
    const std::array<QPoint, 4> turned = { QPoint(50, -3000), QPoint(3050, 0), QPoint(50, 3000), QPoint(-2950, 0) };
    const std::array<QPoint, 4> bowTie = { QPoint(-30, -30), QPoint(70, 70), QPoint(70, -30), QPoint(-30, 70) };
    const QRect bounds(0, 0, 40, 60);
    const Region window = Region::rectangle(-5, -5, 50, 70);
    for (const TFillMode mode : { TFillMode::Alternate, TFillMode::Winding }) {
        for (const std::span<const QPoint> points : { std::span<const QPoint>(turned), std::span<const QPoint>(bowTie) }) {
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << ", first point " << points[0].x());
            const Region whole = Region::polygon(points, mode).combined(window, TRegionCombine::And);
            const Region cut = Region::polygon(points, mode, bounds);
            const std::array<int, 1> counts = { int(points.size()) };
            const Region cutSet = Region::polyPolygon(points, counts, mode, bounds);
            for (int y = 0; y < bounds.height(); ++y) {
                for (int x = 0; x < bounds.width(); ++x) {
                    ASSERT_EQ(cut.contains(x, y), whole.contains(x, y)) << x << "," << y;
                    ASSERT_EQ(cutSet.contains(x, y), whole.contains(x, y)) << x << "," << y;
                }
            }
            // What lies outside is at most the margin the scan needs.
            EXPECT_TRUE(bounds.adjusted(-2, -2, 2, 2).contains(cut.boundingRect()));
        }
    }
}

} // namespace
