/*
 * Tests that GlyphOutlineSource turns one character of a TFont or FontFace into contours in font
 * units with y pointing up, built from line, quadratic-spline and cubic-spline records. Two
 * helpers turn a GlyphOutline back into Qt geometry: controlPolygon for containment checks on
 * control points, and pathOf to fill the outline the way consumers read the records, so it can be
 * compared pixel by pixel with what TCanvas draws. Further tests cover scaling to pixels, missing
 * glyphs and faces, symbol faces addressed by byte, simulated styles and faces with cubic curves.
 */
#include "platform/GlyphOutline.h"

#include "platform/Canvas.h"
#include "support/ImageProbe.h"
#include "support/QtPrinters.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <gtest/gtest.h>

namespace {

// The contour as a polygon through its start and every record point (the
// spline control points lie close enough to the curve for nesting tests).
QPolygonF controlPolygon(const OutlinePolygon &polygon)
{
    // The start comes first and each record's points follow in order, so consecutive vertices
    // trace the contour; the closing edge back to the start is not added.
    QPolygonF points { polygon.start };
    for (const OutlineRecord &record : polygon.records)
        points.append(QPolygonF(record.points));
    return points;
}

// gtest builds a new fixture for each test, so no state of the source carries from one test to the
// next.
class GlyphOutlines : public ::testing::Test
{
protected:
    GlyphOutlineSource source;
};

TEST_F(GlyphOutlines, OHasAnOuterAndAnInnerContour)
{
    const GlyphOutline o = source.outline(TFont(QStringLiteral("Arial"), -100), U'o');
    ASSERT_TRUE(o.found);
    // The outline stays in font units whatever size the font asks for: 1139 of 2048 units at a
    // 100-pixel em is about 55.6 pixels, which ScaledOutlineMatchesTheEm checks.
    EXPECT_EQ(o.unitsPerEm, 2048);
    EXPECT_EQ(o.advance, 1139) << "Arial's advance of o in font units";
    ASSERT_EQ(o.polygons.size(), 2);
    const QPolygonF a = controlPolygon(o.polygons[0]);
    const QPolygonF b = controlPolygon(o.polygons[1]);
    // The order of the two contours is not fixed, so the one whose bounding box holds the other's
    // is taken as the outer; otherwise b is assumed outer and the next check catches a wrong
    // guess.
    const bool aOutside = a.boundingRect().contains(b.boundingRect());
    const QPolygonF &outer = aOutside ? a : b;
    const QPolygonF &inner = aOutside ? b : a;
    EXPECT_TRUE(outer.boundingRect().contains(inner.boundingRect()));
    // Every inner control point must lie inside the outer contour under the odd-even rule, so the
    // counter nests inside the bowl and does not merely overlap it.
    for (const QPointF &p : inner)
        EXPECT_TRUE(outer.containsPoint(p, Qt::OddEvenFill)) << p.x() << ", " << p.y();
    // Font units, y up: the o sits on the baseline below the x-height.
    EXPECT_NEAR(outer.boundingRect().bottom(), 1100, 60);
    // With y growing upward, QRectF::bottom() above is the largest y, near the x-height, and top()
    // is the smallest, within 40 units of the baseline at 0.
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
            // The face here is TrueType, whose curves are quadratic; cubic records appear only for
            // CFF faces, as CubicFacesKeepTheirCurves shows.
            EXPECT_TRUE(record.kind == OutlineRecord::Line || record.kind == OutlineRecord::QSpline);
            if (record.kind == OutlineRecord::QSpline) {
                // A quadratic record needs at least one off-curve control point plus the on-curve
                // end point.
                EXPECT_GE(record.points.size(), 2);
            }
            for (const QPointF &p : record.points) {
                // previous carries across record boundaries and starts at polygon.start, so even a
                // record's first point must differ from the last point before it.
                EXPECT_NE(p, previous) << "no zero-length steps";
                previous = p;
            }
        }
        // The closing line back to the start is implied, never stored.
        const OutlineRecord &last = polygon.records.last();
        // Only the last record can repeat the start, and a Line there would add a zero-length
        // closing edge.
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
    // If every curve piece were its own record of one control point and one end, the points would
    // be exactly twice the records; more than that means some record holds several off-curve
    // points in a row, as one record of five points covering four pieces does.
    EXPECT_GT(splinePoints, 2 * splineRecords);
}

// The outline filled as the consumers read it: spline records imply an
// on-curve point halfway between consecutive control points.
QPainterPath pathOf(const GlyphOutline &outline, QPointF baseline)
{
    // Maps y-up font units to y-down device pixels around the baseline origin: (10, 30) with a
    // baseline at (50, 220) lands at (60, 190).
    const auto flip = [&](QPointF p) {
        return QPointF(baseline.x() + p.x(), baseline.y() - p.y());
    };
    QPainterPath path;
    for (const OutlinePolygon &polygon : outline.polygons) {
        path.moveTo(flip(polygon.start));
        for (const OutlineRecord &record : polygon.records) {
            const QList<QPointF> &q = record.points;
            if (record.kind == OutlineRecord::Line) {
                for (const QPointF &p : q)
                    path.lineTo(flip(p));
            } else if (record.kind == OutlineRecord::QSpline) {
                for (qsizetype i = 0; i + 1 < q.size(); ++i) {
                    // Each control point but the last is followed by an implied on-curve point at
                    // the midpoint; only the final pair ends on the record's stored end point. For
                    // c0, c1, e this draws quadTo(c0, (c0+c1)/2) and then quadTo(c1, e).
                    const QPointF end = i + 2 == q.size() ? q[i + 1] : (q[i] + q[i + 1]) / 2;
                    path.quadTo(flip(q[i]), flip(end));
                }
            } else {
                // Cubic records are read in whole groups of two control points and an end point;
                // points beyond a multiple of three are ignored.
                for (qsizetype i = 0; i + 2 < q.size(); i += 3)
                    path.cubicTo(flip(q[i]), flip(q[i + 1]), flip(q[i + 2]));
            }
        }
        // Supplies the implied closing edge that the records never store.
        path.closeSubpath();
    }
    // The odd-even rule keeps a counter a hole whichever direction its contour runs.
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

// Each character is drawn by TCanvas with its baseline at (50, 220) and also filled from the
// outline, scaled to the same 200-pixel em at the same origin; the inked bounds must agree within
// one pixel.
TEST_F(GlyphOutlines, OutlineCoversWhatTheCanvasDraws)
{
    for (const char32_t ch : { U'o', U'S', U'g', U'&' }) {
        const TFont font(QStringLiteral("Times New Roman"), -200);
        const GlyphOutline outline = source.outline(font, ch);
        ASSERT_TRUE(outline.found);
        QImage drawn = ImageProbe::blank(300, 300);
        {
            TCanvas canvas(&drawn);
            canvas.setFont(font);
            canvas.SetTextAlign(taBaseline);
            canvas.SetBkMode(TBackgroundMode::Transparent);
            canvas.TextOut(50, 220, QString::fromUcs4(&ch, 1));
        }
        QImage filled = ImageProbe::blank(300, 300);
        {
            QPainter painter(&filled);
            // Scales font units to pixels; for a face of 2048 units that is about 0.098 pixels per
            // unit.
            painter.fillPath(pathOf(outline.scaled(200.0 / outline.unitsPerEm), QPointF(50, 220)), Qt::black);
        }
        const QRect a = ImageProbe::inkedBounds(drawn);
        const QRect b = ImageProbe::inkedBounds(filled);
        EXPECT_NEAR(a.left(), b.left(), 1) << char(ch);
        EXPECT_NEAR(a.top(), b.top(), 1) << char(ch);
        EXPECT_NEAR(a.right(), b.right(), 1) << char(ch);
        EXPECT_NEAR(a.bottom(), b.bottom(), 1) << char(ch);
        // Holes stay holes: the ink counts agree within the antialiased rim.
        const int inkA = ImageProbe::inkedCount(drawn);
        const int inkB = ImageProbe::inkedCount(filled);
        // The tolerance is a fifth of the filled ink: 10000 filled pixels accept 8000 to 12000
        // drawn ones.
        EXPECT_NEAR(inkA, inkB, inkB / 5) << char(ch);
    }
}

TEST_F(GlyphOutlines, ScaledOutlineMatchesTheEm)
{
    const GlyphOutline o = source.outline(TFont(QStringLiteral("Arial"), -100), U'o');
    const GlyphOutline px = o.scaled(100.0 / o.unitsPerEm);
    EXPECT_NEAR(px.advance, 55.6, 0.1);
    // Scaling multiplies each coordinate by the factor, so the start matches to double precision.
    EXPECT_DOUBLE_EQ(px.polygons[0].start.x(), o.polygons[0].start.x() * 100.0 / 2048);
}

TEST_F(GlyphOutlines, MissingGlyphsAndFacesGiveNothing)
{
    // A character the face has no glyph for gives no contours, no advance and found false.
    const GlyphOutline missing = source.outline(TFont(QStringLiteral("Arial"), -10), U'\u4E00');
    EXPECT_FALSE(missing.found);
    EXPECT_TRUE(missing.isEmpty());
    EXPECT_EQ(missing.advance, 0);
    // A default FontFace names no file to load.
    const GlyphOutline noFace = source.outline(FontFace {}, U'a');
    EXPECT_FALSE(noFace.found);
    FontFace broken = FontLookup::resolve(QStringLiteral("Arial"));
    // A face whose file is a build script and not a font cannot be parsed, so nothing is found.
    broken.filePath = QStringLiteral(RONDISC_SOURCE_DIR "/CMakeLists.txt");
    EXPECT_FALSE(source.outline(broken, U'a').found);
    // found tells a glyph without ink, such as the space, apart from a missing glyph: it has an
    // advance but no contours.
    const GlyphOutline space = source.outline(TFont(QStringLiteral("Arial"), -10), U' ');
    EXPECT_TRUE(space.found);
    EXPECT_TRUE(space.isEmpty());
    EXPECT_GT(space.advance, 0);
}

TEST_F(GlyphOutlines, SymbolFaceByByte)
{
    // In a symbol face the character is looked up by its byte value; 'l' is 0x6C, and U+F06C
    // reaches the same glyph through the private-use range at 0xF000 plus the byte.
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
    // The simulated italic transforms the same contours and does not replace them, so their count
    // is unchanged.
    ASSERT_EQ(italic.polygons.size(), plain.polygons.size());
    // The slant moves upper points to the right, so the right edge grows while the advance stays
    // the same.
    EXPECT_GT(controlPolygon(italic.polygons[0]).boundingRect().right(),
        controlPolygon(plain.polygons[0]).boundingRect().right());
    EXPECT_EQ(italic.advance, plain.advance);
}

TEST_F(GlyphOutlines, CubicFacesKeepTheirCurves)
{
    const FontFace face = FontLookup::resolve(QStringLiteral("Nimbus Sans"));
    // Skips when the lookup falls back to another family or finds no .otf file.
    if (face.family != QStringLiteral("Nimbus Sans") || !face.filePath.endsWith(QStringLiteral(".otf")))
        GTEST_SKIP() << "no CFF face installed";
    const GlyphOutline o = source.outline(face, U'o');
    ASSERT_EQ(o.polygons.size(), 2);
    bool cubic = false;
    for (const OutlinePolygon &polygon : o.polygons) {
        for (const OutlineRecord &record : polygon.records) {
            cubic = cubic || record.kind == OutlineRecord::CSpline;
            if (record.kind == OutlineRecord::CSpline) {
                // Each cubic record holds whole pieces of three points, matching how pathOf
                // consumes them.
                EXPECT_EQ(record.points.size() % 3, 0);
            }
        }
    }
    EXPECT_TRUE(cubic);
}

} // namespace
