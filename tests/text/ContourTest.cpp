/*
 * Tests the contour list's stored byte form, its bounds and normalising, rendering through
 * TRenderMan, hit testing of polygon data, and text conversion by TTTFConverter and
 * AppendGlyphOutline. Sample builds the shared two-contour list, and Bytes turns a list into its
 * stored form in memory. The storage tests damage that form in two ways, by cutting it short and
 * by overwriting fields at fixed offsets. Each damaged form must raise StreamError.
 */
#include "core/stream/StreamError.h"
#include "platform/GlyphOutline.h"
#include "text/Kontur.h"
#include "text/PolyPolygonData.h"
#include "text/RenderMan.h"
#include "text/TTFConverter.h"

#include "support/FuzzSeed.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// The first contour holds four strokes (move, line, quadratic, cubic) and the second holds one
// move, which gives the stored size checked below.
TKonturList Sample()
{
    TKonturList list;
    TKontur &k = list.Add();
    k.MoveTo(0, 0);
    k.LineTo(10, 0);
    k.QuadTo(10, 10, 0, 10);
    k.CubicTo(-2, 8, -2, 2, 0, 0);
    list.Add().MoveTo(3, 3);
    return list;
}

// Writes the list into a write-only in-memory buffer and returns everything that was written.
QByteArray Bytes(const TKonturList &list)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    list.WriteToStream(buffer);
    return buffer.data();
}

TEST(ContourList, StoredFormRoundTripsAndEveryCutFails)
{
    const TKonturList list = Sample();
    // The expected size works out to 4 + 116 + 32 = 152 bytes: a 4-byte count of contours, a
    // 4-byte stroke count per contour, and 28 bytes per stroke.
    const QByteArray bytes = Bytes(list);
    // 4 + (4 + 4 * 28) + (4 + 28)
    EXPECT_EQ(bytes.size(), 4 + 4 + 4 * 28 + 4 + 28);
    saveFuzzSeed(QStringLiteral("contours"), QStringLiteral("list-sample"), QByteArray(1, '\0') + bytes);
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    TKonturList back;
    back.ReadFromStream(in);
    EXPECT_EQ(back, list);
    // Every prefix from 0 bytes up to one byte short must throw, and it must leave the target list
    // empty, so no partly read contour is kept.
    for (int cut = 0; cut < bytes.size(); ++cut) {
        QBuffer part;
        part.setData(bytes.left(cut));
        part.open(QIODevice::ReadOnly);
        TKonturList damaged;
        EXPECT_THROW(damaged.ReadFromStream(part), StreamError) << cut;
        EXPECT_TRUE(damaged.IsEmpty());
    }
}

TEST(ContourList, DamagedRecordsGiveStreamErrors)
{
    // Overwrites 4 bytes of a fresh sample, in native byte order. As the case names state, offset
    // 0 is the contour count, 4 the first contour's stroke count, 8 the first stroke's kind and 12
    // its first coordinate.
    const auto withInt = [](qint32 at, qint32 value) {
        QByteArray bytes = Bytes(Sample());
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    // The NaN is copied bit for bit into an int so that withInt can write it like any other field.
    const float nan = std::nanf("");
    qint32 nanBits;
    std::memcpy(&nanBits, &nan, 4);
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        { "huge contour count", withInt(0, 0x7FFFFFFF) },
        { "negative contour count", withInt(0, -1) },
        { "huge stroke count", withInt(4, 100000000) },
        { "stroke kind 7", withInt(8, 7) },
        { "coordinate not a number", withInt(12, nanBits) },
    };
    for (const auto &c : cases) {
        QBuffer in;
        in.setData(c.bytes);
        in.open(QIODevice::ReadOnly);
        TKonturList list;
        EXPECT_THROW(list.ReadFromStream(in), StreamError) << c.name;
    }
}

TEST(ContourList, BoundsAndNormalising)
{
    TKonturList empty;
    empty.Normalize();
    EXPECT_TRUE(empty.IsEmpty());
    const TKonturBounds none = empty.GetBounds();
    EXPECT_EQ(none.MaxX, 0);

    // MinX is -2 although the cubic itself reaches only about -1.5, so the bounds include control
    // points.
    TKonturList list = Sample();
    const TKonturBounds b = list.GetBounds();
    EXPECT_FLOAT_EQ(b.MinX, -2);
    EXPECT_FLOAT_EQ(b.MaxY, 10);
    // The x range -2..10 (span 12) maps through (x + 2) / 12 to 0..1, and y 0..10 maps to 0..1.
    list.Normalize();
    const TKonturBounds n = list.GetBounds();
    EXPECT_FLOAT_EQ(n.MinX, 0);
    EXPECT_FLOAT_EQ(n.MaxX, 1);
    EXPECT_FLOAT_EQ(n.MaxY, 1);

    // A span of 0 counts as 1: coinciding x bounds normalise to 0.
    TKonturList vertical;
    vertical.Add().MoveTo(5, 0);
    vertical.Add().LineTo(5, 4);
    vertical.Normalize();
    // Stroke 0 of contour 1 ends at (5, 4): x becomes (5 - 5) / 1 = 0 and y becomes 4 / 4 = 1.
    EXPECT_FLOAT_EQ(vertical.Kontur(1).Stroke(0).P1.X, 0);
    EXPECT_FLOAT_EQ(vertical.Kontur(1).Stroke(0).P1.Y, 1);
}

TEST(RenderMan, StraightStrokesBendOnlyThroughATransform)
{
    TKonturList list;
    TKontur &k = list.Add();
    k.MoveTo(0, 0.5f);
    k.LineTo(1, 0.5f);
    // Unit x 0..1 spans 200 px around centre x 100, so y 0.5 lands on row 100 and the straight
    // line gives only its two end points.
    TRenderMan renderer;
    renderer.CenterX = 100;
    renderer.CenterY = 100;
    renderer.Width = 200;
    renderer.Height = 100;
    TPolyPolygonData polygons;
    renderer.Render(list, polygons);
    ASSERT_EQ(polygons.Points().size(), 2u);
    EXPECT_EQ(polygons.Points()[0], QPoint(0, 100));
    EXPECT_EQ(polygons.Points()[1], QPoint(200, 100));

    struct Arch : TContourTransform
    {
        // Lifts y most at x = 0.5, by 0.4 * 0.25 = 0.1 unit. The line must then be split into many
        // points, yet it stays one polygon.
        void MapPoint(float &x, float &y) override { y -= 0.4f * x * (1 - x); }
    } arch;
    renderer.Render(list, polygons, &arch);
    EXPECT_GT(polygons.Points().size(), 4u);
    EXPECT_EQ(polygons.PolygonCount(), 1);
}

TEST(PolyPolygon, HitTestNearEdgesAndClosingEdge)
{
    TPolyPolygonData p;
    for (const QPoint q : { QPoint(0, 0), QPoint(100, 0), QPoint(100, 100), QPoint(0, 100) })
        p.AddPoint(q.x(), q.y());
    p.EndPolygon();
    // With the last argument false, the inside counts as a hit. With true, only points within the
    // tolerance (3 px) of a drawn edge count; (50, 1) lies 1 px from the top edge.
    EXPECT_TRUE(p.HitTest(50, 50, 3, false));
    EXPECT_TRUE(p.HitTest(102, 50, 3, false)); // outside, within tolerance of an edge
    EXPECT_FALSE(p.HitTest(110, 50, 3, false));
    EXPECT_TRUE(p.HitTest(50, 1, 3, true));
    // The closing edge (0,100)-(0,0) is not an edge of the outline.
    EXPECT_FALSE(p.HitTest(1, 50, 3, true));
    // The bounds are the inclusive corners of the points added.
    EXPECT_EQ(p.GetBounds(), QRect(QPoint(0, 0), QPoint(100, 100)));
}

TEST(TTFConverter, SpacesGiveNothingAndOHasAHole)
{
    TTTFConverter converter;
    TKonturList spaces;
    converter.ConvertText(spaces, { QStringLiteral("   ") });
    // Blanks produce no contour at all.
    EXPECT_TRUE(spaces.IsEmpty());
    TKonturList o;
    converter.ConvertText(o, { QStringLiteral("o") });
    // The "o" gives two contours, the outer ring and its hole.
    EXPECT_EQ(o.Count(), 2);
    TRenderMan renderer;
    renderer.CenterX = 100;
    renderer.CenterY = 100;
    renderer.Width = 200;
    renderer.Height = 200;
    TPolyPolygonData polygons;
    renderer.Render(o, polygons);
    const Region region = polygons.CreateRegion();
    EXPECT_FALSE(region.contains(100, 100)); // the hole
    // A point 3 px below the top of the 200 px render lies on the ring and is filled.
    EXPECT_TRUE(region.contains(100, 3));
}

TEST(TTFConverter, RightAlignedShortLineStartsAtTheRest)
{
    TTTFConverter converter;
    converter.SetAlignment(1);
    TKonturList list;
    // The wide first line sets the width, and the short "I" line is aligned against it.
    converter.ConvertText(list, { QStringLiteral("WWWW"), QStringLiteral("I") });
    ASSERT_GE(list.Count(), 5);
    // The "I" is the last contour; right alignment puts it at the right edge.
    EXPECT_GT(list.Kontur(list.Count() - 1).GetBounds().MinX, 0.8f);
}

TEST(TTFConverter, RepeatedPointsAddNoZeroLengthStroke)
{
    // A repeated point adds no zero-length line.
    GlyphOutline outline;
    OutlinePolygon polygon;
    polygon.start = QPointF(0, 0);
    // The record lists (10, 0) twice; the repeat must not become a zero-length line.
    polygon.records.append(OutlineRecord { OutlineRecord::Line, { QPointF(10, 0), QPointF(10, 0), QPointF(10, 10) } });
    outline.polygons.append(polygon);
    TKonturList list;
    AppendGlyphOutline(list, outline, 0, 0);
    ASSERT_EQ(list.Count(), 1);
    // move, two lines, the closing line
    EXPECT_EQ(list.Kontur(0).Count(), 4);
}

} // namespace
