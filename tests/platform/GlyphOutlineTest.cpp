#include "platform/GlyphOutline.h"

#include "support/QtPrinters.h"

#include <QPainterPath>
#include <QPolygonF>

#include <gtest/gtest.h>

namespace {

// The contour as a polygon through its start and every record point (the
// spline control points lie close enough to the curve for nesting tests).
QPolygonF controlPolygon(const OutlinePolygon &polygon)
{
    QPolygonF points { polygon.start };
    for (const OutlineRecord &record : polygon.records)
        points.append(QPolygonF(record.points));
    return points;
}

class GlyphOutlines : public ::testing::Test
{
protected:
    GlyphOutlineSource source;
};

TEST_F(GlyphOutlines, OHasAnOuterAndAnInnerContour)
{
    const GlyphOutline o = source.outline(TFont(QStringLiteral("Arial"), -100), U'o');
    ASSERT_TRUE(o.found);
    EXPECT_EQ(o.unitsPerEm, 2048);
    EXPECT_EQ(o.advance, 1139) << "Arial's advance of o in font units";
    ASSERT_EQ(o.polygons.size(), 2);
    const QPolygonF a = controlPolygon(o.polygons[0]);
    const QPolygonF b = controlPolygon(o.polygons[1]);
    const bool aOutside = a.boundingRect().contains(b.boundingRect());
    const QPolygonF &outer = aOutside ? a : b;
    const QPolygonF &inner = aOutside ? b : a;
    EXPECT_TRUE(outer.boundingRect().contains(inner.boundingRect()));
    for (const QPointF &p : inner)
        EXPECT_TRUE(outer.containsPoint(p, Qt::OddEvenFill)) << p.x() << ", " << p.y();
    // Font units, y up: the o sits on the baseline below the x-height.
    EXPECT_NEAR(outer.boundingRect().bottom(), 1100, 60);
    EXPECT_NEAR(outer.boundingRect().top(), 0, 40);
}

TEST_F(GlyphOutlines, RecordsAreInTheNativeForm)
{
    const GlyphOutline o = source.outline(TFont(QStringLiteral("Arial"), -10), U'o');
    ASSERT_FALSE(o.isEmpty());
    for (const OutlinePolygon &polygon : o.polygons) {
        ASSERT_FALSE(polygon.records.isEmpty());
        QPointF previous = polygon.start;
        for (const OutlineRecord &record : polygon.records) {
            ASSERT_FALSE(record.points.isEmpty());
            EXPECT_TRUE(record.kind == OutlineRecord::Line || record.kind == OutlineRecord::QSpline);
            if (record.kind == OutlineRecord::QSpline) {
                EXPECT_GE(record.points.size(), 2);
            }
            for (const QPointF &p : record.points) {
                EXPECT_NE(p, previous) << "no zero-length steps";
                previous = p;
            }
        }
        // The closing line back to the start is implied, never stored.
        const OutlineRecord &last = polygon.records.last();
        EXPECT_FALSE(last.kind == OutlineRecord::Line && last.points.last() == polygon.start);
    }
    // A round glyph of a TrueType face merges its off-curve runs: fewer
    // spline records than curve pieces.
    int splinePoints = 0;
    int splineRecords = 0;
    for (const OutlinePolygon &polygon : o.polygons) {
        for (const OutlineRecord &record : polygon.records) {
            if (record.kind == OutlineRecord::QSpline) {
                ++splineRecords;
                splinePoints += int(record.points.size());
            }
        }
    }
    EXPECT_GT(splinePoints, 2 * splineRecords);
}

TEST_F(GlyphOutlines, ScaledOutlineMatchesTheEm)
{
    const GlyphOutline o = source.outline(TFont(QStringLiteral("Arial"), -100), U'o');
    const GlyphOutline px = o.scaled(100.0 / o.unitsPerEm);
    EXPECT_NEAR(px.advance, 55.6, 0.1);
    EXPECT_DOUBLE_EQ(px.polygons[0].start.x(), o.polygons[0].start.x() * 100.0 / 2048);
}

TEST_F(GlyphOutlines, MissingGlyphsAndFacesGiveNothing)
{
    const GlyphOutline missing = source.outline(TFont(QStringLiteral("Arial"), -10), U'\u4E00');
    EXPECT_FALSE(missing.found);
    EXPECT_TRUE(missing.isEmpty());
    EXPECT_EQ(missing.advance, 0);
    const GlyphOutline noFace = source.outline(FontFace {}, U'a');
    EXPECT_FALSE(noFace.found);
    FontFace broken = FontLookup::resolve(QStringLiteral("Arial"));
    broken.filePath = QStringLiteral(RONDISC_SOURCE_DIR "/CMakeLists.txt");
    EXPECT_FALSE(source.outline(broken, U'a').found);
    const GlyphOutline space = source.outline(TFont(QStringLiteral("Arial"), -10), U' ');
    EXPECT_TRUE(space.found);
    EXPECT_TRUE(space.isEmpty());
    EXPECT_GT(space.advance, 0);
}

TEST_F(GlyphOutlines, SymbolFaceByByte)
{
    const GlyphOutline circle = source.outline(TFont(QStringLiteral("Wingdings"), -10), U'l');
    ASSERT_TRUE(circle.found);
    EXPECT_FALSE(circle.isEmpty());
    EXPECT_EQ(source.outline(FontLookup::resolve(QStringLiteral("Wingdings")), U'\uF06C').polygons.size(),
        circle.polygons.size());
}

TEST_F(GlyphOutlines, SimulatedStylesChangeTheOutline)
{
    // Wingdings has neither bold nor italic: both are simulated.
    TFont font(QStringLiteral("Wingdings"), -10);
    const GlyphOutline plain = source.outline(font, U'l');
    font.setStyle(TFontStyle::Italic);
    const GlyphOutline italic = source.outline(font, U'l');
    ASSERT_EQ(italic.polygons.size(), plain.polygons.size());
    EXPECT_GT(controlPolygon(italic.polygons[0]).boundingRect().right(),
        controlPolygon(plain.polygons[0]).boundingRect().right());
    EXPECT_EQ(italic.advance, plain.advance);
}

TEST_F(GlyphOutlines, CubicFacesKeepTheirCurves)
{
    const FontFace face = FontLookup::resolve(QStringLiteral("Nimbus Sans"));
    if (face.family != QStringLiteral("Nimbus Sans") || !face.filePath.endsWith(QStringLiteral(".otf")))
        GTEST_SKIP() << "no CFF face installed";
    const GlyphOutline o = source.outline(face, U'o');
    ASSERT_EQ(o.polygons.size(), 2);
    bool cubic = false;
    for (const OutlinePolygon &polygon : o.polygons) {
        for (const OutlineRecord &record : polygon.records) {
            cubic = cubic || record.kind == OutlineRecord::CSpline;
            if (record.kind == OutlineRecord::CSpline) {
                EXPECT_EQ(record.points.size() % 3, 0);
            }
        }
    }
    EXPECT_TRUE(cubic);
}

} // namespace
