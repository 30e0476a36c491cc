/*
 * Tests the built-in stock catalogue. They check that its ten rows fit an A4 sheet in millimetres
 * and that its guide keys are ordered so every key can match. They check that each guide program's
 * geometry, kept in tenths of a millimetre, stays inside its frame, its limits and the sheet. They
 * also check that parse rejects faulty JSON text with an error naming the reason.
 */
#include "document/StockCatalogue.h"

#include "support/QtPrinters.h"

#include <QRectF>

#include <gtest/gtest.h>

namespace {

// Every test reads the same catalogue from builtIn rather than parsing its own copy.
const StockCatalogue &catalogue()
{
    return StockCatalogue::builtIn();
}

// Portrait A4 in millimetres, against which clip circles and print pieces are placed.
const QRectF A4(0, 0, 210, 297);

} // namespace

TEST(StockCatalogue, BuiltInHoldsTheTenStockRows)
{
    const QList<CatalogueRow> &rows = catalogue().rows();
    ASSERT_EQ(rows.size(), 10);
    QStringList ids;
    for (const CatalogueRow &r : rows)
        ids << r.stockId;
    // Ids repeat where a stock has a second row: row 2 is the back side of CDINLAY and row 4 the
    // turned CDRING3, as the next two checks show.
    EXPECT_EQ(ids,
        QStringList({ "CDINLAY", "CDINLAY", "CDRING3", "CDRING3", "CDKOMBI", "CDFOTO", "CDPOCKET", "MINIRING",
            "DISKETTE", "DIN A4 Seite" }));
    EXPECT_TRUE(rows[1].backSide);
    EXPECT_TRUE(rows[3].turned);
    // Row numbers are one-based positions, so the n-th row carries number n.
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].number, i + 1);
}

TEST(StockCatalogue, EveryRowFitsItsA4Sheet)
{
    for (const CatalogueRow &r : catalogue().rows()) {
        // The left margin is counted on both sides; for instance 2 columns of 85 mm with a 10 mm
        // gap and a 15 mm margin give 30 + 170 + 10 = 210 mm.
        const double width = r.marginLeft * 2 + r.columns * r.labelWidth + (r.columns - 1) * r.gapX;
        const double height = r.marginTop * 2 + r.rows * r.labelHeight + (r.rows - 1) * r.gapY;
        // The tiny tolerance lets a layout that fills the sheet exactly pass despite floating
        // rounding.
        EXPECT_LE(width, 210.0 + 1e-9) << r.captionKey.toStdString();
        EXPECT_LE(height, 297.0 + 1e-9) << r.captionKey.toStdString();
    }
}

// A key that contains an earlier key can never be matched: the earlier one
// wins the substring test first.
TEST(StockCatalogue, LongerKeysComeBeforeTheKeysTheyContain)
{
    const QList<GuideKey> &keys = catalogue().guideKeys();
    for (int i = 0; i < keys.size(); ++i) {
        for (int j = i + 1; j < keys.size(); ++j)
            EXPECT_FALSE(keys[j].key.contains(keys[i].key)) << keys[j].key.toStdString();
    }
}

TEST(StockCatalogue, GuideGeometryStaysInsideItsFrameAndLimits)
{
    for (const QString &id : catalogue().guideIds()) {
        const GuideProgram *g = catalogue().guide(id);
        ASSERT_NE(g, nullptr);
        // One unit larger than the guide, because a QRect of width w + 1 spans 0 to w inclusive,
        // so points on the far edge still count as inside.
        const QRect frame(0, 0, g->width + 1, g->height + 1);
        int points = 0;
        for (const QPolygon &p : g->outline) {
            // Each polygon must be closed, repeating its first point at the end.
            EXPECT_EQ(p.first(), p.last()) << id.toStdString();
            points += p.size();
            for (const QPoint &pt : p)
                EXPECT_TRUE(frame.contains(pt)) << id.toStdString();
        }
        // Points are summed over all polygons and checked against one total limit.
        EXPECT_LE(points, StockCatalogue::MaxOutlinePoints);
        EXPECT_LE(g->outline.size(), StockCatalogue::MaxOutlinePolygons);
        for (const GuideElement &e : g->guides) {
            if (e.type == GuideElement::Type::Ring) {
                // Integer halving gives the ring's square: outer 1170 about (585, 585) starts at
                // (0, 0) and is 1170 wide.
                const QRect ring(e.centre - QPoint(e.outer / 2, e.outer / 2), QSize(e.outer, e.outer));
                EXPECT_TRUE(frame.contains(ring)) << id.toStdString();
                EXPECT_LT(e.hole, e.outer);
            }
        }
    }
}

// Outline records, clip circles, pieces and zoom buttons are sheet data of
// one-label A4 stocks (or of the label itself); all must lie on the sheet.
TEST(StockCatalogue, SheetDataLiesOnTheSheet)
{
    for (const QString &id : catalogue().guideIds()) {
        const GuideProgram *g = catalogue().guide(id);
        // Guide units are tenths of a millimetre, so 1170 becomes a 117 mm label.
        const QRectF label(0, 0, g->width / 10.0, g->height / 10.0);
        for (const OutlineSpec &o : g->outlines)
            EXPECT_TRUE(label.contains(o.box)) << id.toStdString();
        for (const ClipCircle &c : g->clipCircles) {
            const QRectF box(
                c.centre.x() - c.diameter / 2, c.centre.y() - c.diameter / 2, c.diameter, c.diameter);
            EXPECT_TRUE(A4.contains(box)) << id.toStdString();
        }
        for (const PrintPiece &p : g->pieces.items)
            EXPECT_TRUE(A4.contains(p.box)) << id.toStdString();
        for (const ZoomButtonSpec &z : g->zoomButtons)
            EXPECT_TRUE(label.contains(z.box)) << id.toStdString();
        for (const QPointF &c : g->ringCentres)
            EXPECT_TRUE(label.contains(c)) << id.toStdString();
    }
}

// The outline records and the drawn rings of a ring stock describe the same
// discs: each ring outline is centred on a guide ring of the same diameter.
TEST(StockCatalogue, RingOutlinesMatchTheDrawnRings)
{
    for (const QString &id : { QStringLiteral("CDRING3"), QStringLiteral("CDRING3M"),
             QStringLiteral("CDRING2"), QStringLiteral("CDFOTO"), QStringLiteral("MINICD6") }) {
        const GuideProgram *g = catalogue().guide(id);
        for (const OutlineSpec &o : g->outlines) {
            if (o.kind != OutlineSpec::Kind::Ellipse)
                continue;
            bool found = false;
            for (const GuideElement &e : g->guides) {
                // Outline boxes are in millimetres and are scaled by ten to meet guide units; a
                // 117 mm box centred at (58.5, 58.5) needs a ring at (585, 585) with outer 1170.
                found = found
                    || (e.type == GuideElement::Type::Ring && e.centre == (o.box.center() * 10).toPoint()
                        && e.outer == qRound(o.box.width() * 10));
            }
            EXPECT_TRUE(found) << id.toStdString() << " " << o.box.left() << "," << o.box.top();
        }
    }
}

TEST(StockCatalogue, SixMiniCdOutlinesSitOnAnEightySixMillimetreGrid)
{
    const GuideProgram *g = catalogue().guide("MINICD6");
    ASSERT_EQ(g->outlines.size(), 6);
    EXPECT_EQ(g->outlines[0].suffix, " 1");
    EXPECT_EQ(g->outlines[5].suffix, " 6");
    // Outline 2 lies one step below outline 0, so the grid holds two discs per row.
    EXPECT_DOUBLE_EQ(g->outlines[1].box.center().x() - g->outlines[0].box.center().x(), 86);
    EXPECT_DOUBLE_EQ(g->outlines[2].box.center().y() - g->outlines[0].box.center().y(), 86);
    EXPECT_DOUBLE_EQ(g->outlines[0].box.width(), 76);
    EXPECT_EQ(g->outlines[0].flags, OutlineSpec::Clip | OutlineSpec::Zoom);
}

TEST(StockCatalogue, ExpandsBevelledCornersAndCircles)
{
    const GuideProgram *video = catalogue().guide("VIDEO");
    ASSERT_EQ(video->outline.size(), 1);
    const QPolygon &p = video->outline.first();
    // The bevelled corners are expanded into extra points; the first four walk round the top-left
    // bevel from (0, 30) to (30, 0).
    EXPECT_EQ(p.size(), 17);
    EXPECT_EQ(p[0], QPoint(0, 30));
    EXPECT_EQ(p[1], QPoint(4, 14));
    EXPECT_EQ(p[2], QPoint(14, 4));
    EXPECT_EQ(p[3], QPoint(30, 0));

    const GuideProgram *cd = catalogue().guide("CDRING1");
    ASSERT_EQ(cd->outline.size(), 2);
    for (const QPoint &pt : cd->outline[0])
        EXPECT_NEAR(std::hypot(pt.x() - 585, pt.y() - 585), 585, 1);
}

TEST(StockCatalogue, RejectsBrokenText)
{
    struct Case
    {
        const char *json;
        const char *reason;
    };
    // Each case pairs bad text with a word the error must contain; the empty reason of the first
    // case accepts any message.
    const Case cases[] = {
        { "{", "" },
        { R"({"guides": {"X": {"guides": [{"type": "spiral"}]}}, "guideKeys": [], "stocks": []})",
            "unknown element" },
        { R"({"guides": {}, "guideKeys": [{"key": "X"}], "stocks": []})", "unknown guide" },
        { R"({"guides": {"X": {"size": [10.5, 10]}}, "guideKeys": [], "stocks": []})", "whole number" },
        { R"({"guides": {}, "guideKeys": [], "stocks": [{"number": 1, "label": [0, 0], "margins": [0, 0],
              "gaps": [0, 0], "grid": [1, 1], "cornerRadius": 0}]})",
            "empty layout" },
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(StockCatalogue::parse(c.json, &error).has_value()) << c.json;
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
    }
}

TEST(StockCatalogue, RejectsOutlinesBeyondTheGuideLimits)
{
    QByteArray points;
    // Builds one polygon of 210 points from [0,0] to [209,0], which parse must refuse as too many.
    for (int i = 0; i < 210; ++i)
        points += (i ? "," : "") + QByteArray("[") + QByteArray::number(i) + ",0]";
    const QByteArray json = R"({"guides": {"X": {"outline": [{"points": [)" + points
        + R"(]}]}}, "guideKeys": [], "stocks": []})";
    QString error;
    EXPECT_FALSE(StockCatalogue::parse(json, &error).has_value());
    EXPECT_TRUE(error.contains("too many")) << error.toStdString();
}
