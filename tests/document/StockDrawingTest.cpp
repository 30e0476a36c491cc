#include "core/canvas/ScaleCanvas.h"
#include "document/Etikett.h"
#include "platform/Canvas.h"
#include "support/ImageProbe.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QImage>
#include <QtMath>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace {

constexpr float PixelsPerMM = 4;
constexpr int Border = 20; // pixels around the sheet, room for the shadow

// A white picture with a scale canvas of 4 pixels per millimetre whose model
// origin lies Border pixels in from the top-left corner.
struct Surface
{
    Surface(float widthMm, float heightMm)
        : image(ImageProbe::blank(
            int(widthMm * PixelsPerMM) + 2 * Border, int(heightMm * PixelsPerMM) + 2 * Border))
        , canvas(std::make_unique<TCanvas>(&image))
        , scale(canvas.get())
    {
        scale.SetPixelsPerMMX(PixelsPerMM);
        scale.SetPixelsPerMMY(PixelsPerMM);
        scale.SetOriginX(-Border);
        scale.SetOriginY(-Border);
    }

    QImage finish()
    {
        canvas->end();
        return image;
    }

    QImage image;
    std::unique_ptr<TCanvas> canvas;
    TScaleCanvas scale;
};

QColor pixel(const QImage &image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

// Pixel of a sheet point in millimetres.
QPoint at(double x, double y)
{
    return QPoint(qRound(x * PixelsPerMM) + Border, qRound(y * PixelsPerMM) + Border);
}

// The extent of ink along the row and the column through |centre| that is
// connected to |centre|'s far side: used to measure a drawn ring's outer edge.
QRect inkAround(const QImage &image, QPoint centre, QRect within)
{
    int left = within.left(), right = within.right(), top = within.top(), bottom = within.bottom();
    while (left < centre.x() && !ImageProbe::isInked(image, left, centre.y()))
        ++left;
    while (right > centre.x() && !ImageProbe::isInked(image, right, centre.y()))
        --right;
    while (top < centre.y() && !ImageProbe::isInked(image, centre.x(), top))
        ++top;
    while (bottom > centre.y() && !ImageProbe::isInked(image, centre.x(), bottom))
        --bottom;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QImage renderBackground(TEtikett &stock)
{
    Surface s(stock.DesignWidth(), stock.DesignHeight());
    stock.DrawDesignBackground(s.scale, true);
    stock.DrawGuides(s.scale);
    return s.finish();
}

QImage renderSheet(const TEtikett &stock)
{
    const float w = stock.Landscape() ? stock.SheetHeight() : stock.SheetWidth();
    const float h = stock.Landscape() ? stock.SheetWidth() : stock.SheetHeight();
    Surface s(w, h);
    stock.DrawSheet(s.scale);
    return s.finish();
}

// Pictures for looking at: written when RONDISC_PICTURE_DIR names a folder.
void keep(const QImage &image, const QString &name)
{
    const QString folder = qEnvironmentVariable("RONDISC_PICTURE_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace

TEST(StockDrawing, GenericGuideIsARoundedRectangleOfTheCornerRadius)
{
    TEtikett stock;
    stock.SetLabelWidth(50);
    stock.SetLabelHeight(30);
    stock.SetCornerRadius(5);
    ASSERT_EQ(stock.GuideId(), "none");
    QImage image = renderBackground(stock);
    keep(image, "generic-radius-5");
    // The corner pixel lies outside the arc; the middle of each edge is inked.
    EXPECT_FALSE(ImageProbe::isInked(image, Border, Border));
    EXPECT_EQ(pixel(image, at(25, 0).x(), Border), QColor(Qt::black));
    EXPECT_EQ(pixel(image, Border, at(0, 15).y()), QColor(Qt::black));
    // The arc passes about r (1 - 1/sqrt 2) = 1.46 mm in along the diagonal.
    const QPoint diagonal = at(1.46, 1.46);
    EXPECT_GT(ImageProbe::inkedCount(image, QRect(diagonal - QPoint(1, 1), QSize(3, 3))), 0);
    EXPECT_EQ(pixel(image, at(25, 15).x(), at(25, 15).y()), QColor(Qt::white));

    stock.SetCornerRadius(0);
    image = renderBackground(stock);
    EXPECT_EQ(pixel(image, Border, Border), QColor(Qt::black));
}

TEST(StockDrawing, GenericGuideHasNoClipRegion)
{
    TEtikett stock;
    Surface s(210, 297);
    EXPECT_FALSE(stock.GuideClipRegion(s.scale).has_value());

    stock.SetStockId("CDRING1");
    stock.SetLabelWidth(117);
    stock.SetLabelHeight(117);
    const std::optional<Region> region = stock.GuideClipRegion(s.scale);
    ASSERT_TRUE(region.has_value());
    EXPECT_FALSE(region->contains(at(58.5, 58.5))); // the hole
    EXPECT_TRUE(region->contains(at(58.5, 10)));
    EXPECT_FALSE(region->contains(at(2, 2))); // outside the disc
}

TEST(StockDrawing, RoundLabelTurnsIntoALandscapeRectangleAndStaysRound)
{
    TWasserzeichen guide;
    guide.SetKey("CDRING1");
    guide.SetQuarterTurn(true);
    QImage image = ImageProbe::blank(700, 500);
    const QRect rect(50, 50, 600, 400); // wider than the square label
    {
        TCanvas canvas(&image);
        canvas.FillRect(QRect(0, 0, 700, 500), TBrush(0x808080));
        guide.DrawLabel(canvas, rect);
    }
    keep(image, "turned-round-label");
    const QPoint centre(350, 250);
    EXPECT_EQ(QColor(image.pixel(centre)), QColor(0x80, 0x80, 0x80)); // the hole stays open
    const QRect disc = inkAround(image, centre, QRect(0, 0, 700, 500));
    // Around the white disc the grey background: measure the white extent.
    int left = centre.x() - 100, right = centre.x() + 100;
    while (QColor(image.pixel(left - 1, centre.y())) != QColor(0x80, 0x80, 0x80))
        --left;
    while (QColor(image.pixel(right + 1, centre.y())) != QColor(0x80, 0x80, 0x80))
        ++right;
    int top = centre.y() - 100, bottom = centre.y() + 100;
    while (QColor(image.pixel(centre.x(), top - 1)) != QColor(0x80, 0x80, 0x80))
        --top;
    while (QColor(image.pixel(centre.x(), bottom + 1)) != QColor(0x80, 0x80, 0x80))
        ++bottom;
    Q_UNUSED(disc);
    EXPECT_EQ(right - left, bottom - top); // a circle, not an ellipse
    EXPECT_EQ(bottom - top + 1, 400); // the smaller side of the rectangle
    EXPECT_NEAR((left + right) / 2.0, centre.x(), 1);
    EXPECT_NEAR((top + bottom) / 2.0, centre.y(), 1);
}

TEST(StockDrawing, BackSideOfTheTwoSidedStockIsMirrored)
{
    TEtikett stock;
    stock.SetStockId("CDINLAY");
    const QImage front = renderBackground(stock);
    stock.SetBackSide(true);
    const QImage back = renderBackground(stock);
    keep(back, "inlay-back");
    // The booklet page (45..165 x 15..135 mm) is cut at its top edge y = 15 mm on
    // the front; on the back that edge lies at 297 - 15 = 282 mm.
    EXPECT_EQ(pixel(front, at(105, 15).x(), at(105, 15).y()), QColor(Qt::black));
    EXPECT_NE(pixel(front, at(105, 282).x(), at(105, 282).y()), QColor(Qt::black));
    EXPECT_EQ(pixel(back, at(105, 282).x(), at(105, 282).y()), QColor(Qt::black));
    EXPECT_NE(pixel(back, at(105, 15).x(), at(105, 15).y()), QColor(Qt::black));
}

TEST(StockDrawing, ClipRegionsFromOutlinesOrFixedCircles)
{
    Surface s(210, 297);
    QList<Region> regions { Region::rectangle(0, 0, 5, 5) };
    TEtikett stock;
    stock.BuildClipRegions(s.scale, regions);
    EXPECT_TRUE(regions.isEmpty());

    stock.SetStockId("CDRING3");
    stock.BuildClipRegions(s.scale, regions);
    ASSERT_EQ(regions.size(), 6);
    // Ring 1 grown by its inflate of 2 mm: (3.5, 8.5)-(120.5, 125.5).
    EXPECT_EQ(regions[0].boundingRect(), QRect(at(3.5, 8.5), at(120.5, 125.5)));

    stock.SetStockId("CDKOMBI");
    stock.BuildClipRegions(s.scale, regions);
    ASSERT_EQ(regions.size(), 6);
    // The first fixed circle: 117 mm about (64.5, 74), grown by 1 mm.
    EXPECT_EQ(regions[0].boundingRect(), QRect(at(5, 14.5), at(124, 133.5)));
    EXPECT_FALSE(regions[0].contains(at(5.5, 15)));
}

TEST(StockDrawing, LandscapeSheetExchangesTheAxes)
{
    TEtikett stock;
    stock.SetLabelWidth(85);
    stock.SetLabelHeight(54);
    stock.SetColumns(2);
    stock.SetRows(5);
    stock.SetMarginLeft(15);
    stock.SetMarginTop(13.5f);
    stock.SetGapX(10);
    stock.SetLandscape(1);
    const QImage image = renderSheet(stock);
    keep(image, "landscape-business-cards");
    // The sheet frame is 297 wide; the first cell starts at (13.5, 15), 54 x 85 mm,
    // the second column of labels lies below it at y = 15 + 95.
    EXPECT_EQ(ImageProbe::inkedBounds(image), QRect(at(0, 0), at(297, 210)));
    EXPECT_EQ(pixel(image, at(13.5, 50).x(), at(13.5, 50).y()), QColor(Qt::black));
    EXPECT_EQ(pixel(image, at(40, 110).x(), at(40, 110).y()), QColor(Qt::black));
    EXPECT_EQ(pixel(image, at(40, 105).x(), at(40, 105).y()), QColor(Qt::white));
}

// Every stock of the built-in list and every guide program, drawn as sheet
// and as design background; the rings must come out round and open.
TEST(StockDrawing, EveryCatalogueStockDrawsItsSheetAndBackground)
{
    for (const CatalogueRow &row : StockCatalogue::builtIn().rows()) {
        TEtikett stock = TEtikett::FromCatalogue(row);
        const QImage sheet = renderSheet(stock);
        const QImage background = renderBackground(stock);
        const QString name
            = QStringLiteral("row%1-%2").arg(row.number, 2, 10, QLatin1Char('0')).arg(row.stockId);
        keep(sheet, name + QStringLiteral("-sheet"));
        keep(background, name + QStringLiteral("-label"));
        EXPECT_EQ(ImageProbe::inkedBounds(sheet), QRect(at(0, 0), at(210, 297))) << name.toStdString();
        EXPECT_GT(ImageProbe::inkedCount(background), 0);
    }
    for (const QString &id : StockCatalogue::builtIn().guideIds()) {
        const GuideProgram *g = StockCatalogue::builtIn().guide(id);
        TEtikett stock;
        stock.SetLabelWidth(g->width / 10.0f);
        stock.SetLabelHeight(g->height / 10.0f);
        stock.SetStockId(id);
        keep(renderBackground(stock), QStringLiteral("guide-") + id);
    }
}

TEST(StockDrawing, RingsOfTheThreeRingSheetAreRoundCentredAndOpen)
{
    TEtikett stock;
    stock.SetStockId("CDRING3");
    for (bool turned : { false, true }) {
        stock.SetTurned(turned);
        QImage image(
            int(210 * PixelsPerMM) + 2 * Border, int(297 * PixelsPerMM) + 2 * Border, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            TCanvas canvas(&image);
            TScaleCanvas scale(&canvas);
            scale.SetPixelsPerMMX(PixelsPerMM);
            scale.SetPixelsPerMMY(PixelsPerMM);
            scale.SetOriginX(-Border);
            scale.SetOriginY(-Border);
            stock.DrawGuides(scale);
        }
        for (const QPointF &c : stock.RingCentres()) {
            const QPoint centre = at(c.x(), c.y());
            EXPECT_FALSE(ImageProbe::isInked(image, centre.x(), centre.y()));
            // The hole of 37 mm: its edge 18.5 mm from the centre in all four directions.
            const QRect hole
                = inkAround(image, centre, QRect(centre - QPoint(100, 100), centre + QPoint(100, 100)));
            EXPECT_NEAR(hole.width(), 37 * PixelsPerMM, 2) << c.x() << "," << c.y();
            EXPECT_NEAR(hole.height(), 37 * PixelsPerMM, 2);
            EXPECT_NEAR(hole.center().x(), centre.x(), 1);
            EXPECT_NEAR(hole.center().y(), centre.y(), 1);
        }
    }
}

// Coloured paper variants fill the rings in the paper colour; some leave the
// inner guide lines (centre holes, small labels) out.
TEST(StockDrawing, ColouredPaperFillsTheRingsAndSkipsInnerGuides)
{
    TEtikett stock;
    stock.SetStockId("CDRING3GOLD");
    ASSERT_EQ(stock.GuideId(), "CDRING3");
    const QImage image = renderBackground(stock);
    keep(image, "cdring3-gold");
    const QColor gold(0xF7, 0xD2, 0x80);
    EXPECT_EQ(pixel(image, at(62, 30).x(), at(62, 30).y()), gold); // on ring 1
    EXPECT_EQ(pixel(image, at(62, 67).x(), at(62, 67).y()), QColor(Qt::white)); // its hole
    // No hole circle at 18.5 mm from the centre, no small label frame.
    for (int y = at(62, 47).y(); y <= at(62, 50).y(); ++y)
        EXPECT_NE(pixel(image, at(62, 0).x(), y), QColor(0x80, 0x80, 0x80)) << y;
    EXPECT_EQ(pixel(image, at(132.5, 30).x(), at(132.5, 30).y()), QColor(Qt::white));

    stock.SetStockId("CDRING3");
    const QImage plain = renderBackground(stock);
    EXPECT_EQ(pixel(plain, at(62, 30).x(), at(62, 30).y()), QColor(Qt::white));
    EXPECT_EQ(pixel(plain, at(132.5, 30).x(), at(132.5, 30).y()), QColor(0x80, 0x80, 0x80));
    int greyOnHoleEdge = 0;
    for (int y = at(62, 47).y(); y <= at(62, 50).y(); ++y)
        greyOnHoleEdge += pixel(plain, at(62, 0).x(), y) == QColor(0x80, 0x80, 0x80);
    EXPECT_GT(greyOnHoleEdge, 0);
}

TEST(StockDrawing, SheetDrawsEveryCellAtItsOrigin)
{
    const TEtikett stock = TEtikett::FromCatalogue(StockCatalogue::builtIn().rows()[7]); // mini rings, 4 x 6
    const QImage image = renderSheet(stock);
    for (int index = 1; index <= stock.Columns() * stock.Rows(); ++index) {
        const QPointF o = stock.LabelOrigin(index);
        // The left edge of each square, halfway down, and the ring's hole left open.
        EXPECT_TRUE(ImageProbe::isInked(image, at(o.x(), o.y() + 22.5).x(), at(o.x(), o.y() + 22.5).y()))
            << index;
        EXPECT_EQ(pixel(image, at(o.x() + 22.5, o.y() + 22.5).x(), at(o.x() + 22.5, o.y() + 22.5).y()),
            QColor(Qt::white));
    }
}

TEST(StockDrawing, LabelOutlineIsDrawnOverFiguresWithoutFilling)
{
    const TEtikett stock = TEtikett::FromCatalogue(StockCatalogue::builtIn().rows()[7]); // mini rings
    Surface s(stock.DesignWidth(), stock.DesignHeight());
    stock.DrawDesignBackground(s.scale, false);
    // A figure covering the whole label, edges included.
    s.canvas->FillRect(QRect(at(-1, -1), at(46, 46)), TBrush(makeColor(255, 0, 0)));
    stock.DrawLabelOutline(s.scale);
    const QImage image = s.finish();
    const QPoint edge = at(0, 22.5);
    EXPECT_EQ(pixel(image, edge.x(), edge.y()), QColor(Qt::black));
    const QPoint inside = at(10, 22.5);
    EXPECT_EQ(pixel(image, inside.x(), inside.y()), QColor(Qt::red));
}

// A round label's edge and hole are circles at every scale: every pixel of
// the outline lies within a pixel of one of the two true circles, and every
// point of both circles has an outline pixel within a pixel. An outline is
// one pixel wide and lies inside the edge it draws, so it is measured
// against the edge moved in by half a pixel, and a pixel is near the circle
// when its square (not only its centre) comes within a pixel of it. Drawn from the
// catalogue's CD label (a face and outline polygons) and from a template's
// disc (outline polygons only), small and at four times the size.
TEST(StockDrawing, RoundOutlinesStayWithinAPixelOfTheTrueCircleAtEveryScale)
{
    TWasserzeichen catalogueDisc;
    catalogueDisc.SetKey("CDRING1");
    TWasserzeichen templateDisc;
    templateDisc.SetShape(117, 117, LabelShape::Disc, 117, 41);
    const struct
    {
        const TWasserzeichen *guide;
        const char *name;
    } guides[] = { { &catalogueDisc, "catalogue" }, { &templateDisc, "template" } };
    for (const auto &g : guides) {
        for (const int side : { 442, 3536 }) {
            QImage image = ImageProbe::blank(side + 40, side + 40);
            const QRect rect(20, 20, side, side);
            {
                TCanvas canvas(&image);
                g.guide->DrawGuides(canvas, rect);
                g.guide->DrawOutline(canvas, rect);
            }
            keep(image, QStringLiteral("round-outline-%1-%2").arg(QLatin1String(g.name)).arg(side));
            // Pixel (x, y) covers x .. x + 1; the label fills rect.
            const QPointF centre(rect.left() + side / 2.0, rect.top() + side / 2.0);
            const double radii[] = { side / 2.0 - 0.5, side / 2.0 * 41 / 117 - 0.5 };
            const auto offCircle = [&](QPointF p) {
                const double d = std::hypot(p.x() - centre.x(), p.y() - centre.y());
                return std::min(std::abs(d - radii[0]), std::abs(d - radii[1]));
            };
            double worst = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (ImageProbe::isInked(image, x, y))
                        worst = std::max(worst, offCircle(QPointF(x + 0.5, y + 0.5)));
                }
            }
            EXPECT_LE(worst, 1.5) << g.name << " at " << side << " px";
            for (const double r : radii) {
                int missing = 0;
                for (int step = 0; step < 720; ++step) {
                    const double a = step * M_PI / 360;
                    const QPointF p = centre + QPointF(r * std::cos(a), r * std::sin(a));
                    bool found = false;
                    for (int dy = -1; dy <= 1 && !found; ++dy) {
                        for (int dx = -1; dx <= 1 && !found; ++dx)
                            found = ImageProbe::isInked(image, int(std::floor(p.x())) + dx, int(std::floor(p.y())) + dy);
                    }
                    missing += found ? 0 : 1;
                }
                EXPECT_EQ(missing, 0) << g.name << " at " << side << " px, radius " << r;
            }
        }
    }
}
