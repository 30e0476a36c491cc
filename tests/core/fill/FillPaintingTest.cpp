/*
 * Paints TFillData fills into images and a PDF and checks the pixels. The tests cover exact
 * coverage of polygons and regions, gradient direction and centre offsets, clip handling, cache
 * reuse, solid and side fills, empty input, holes, and bitmap tiling and stretching. Helpers build
 * round polygons and set a fill to a given gradient, and keep writes a picture for inspection. The
 * printing suite runs once with row-by-row output and once without, switching the global
 * SetUseBMPScanlines setting around the PDF output and then rasterising the result with
 * ImageProbe.
 */
#include "core/fill/FillData.h"
#include "core/fill/RowByRowPrinting.h"
#include "platform/Canvas.h"
#include "support/ImageProbe.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {


// Places the corners at equal angle steps, each rounded to the nearest pixel.
std::vector<QPoint> circle(QPoint centre, int radius, int corners = 96)
{
    std::vector<QPoint> points;
    for (int i = 0; i < corners; ++i) {
        const double a = 2 * std::numbers::pi * i / corners;
        points.emplace_back(centre.x() + int(std::lround(radius * std::cos(a))),
            centre.y() + int(std::lround(radius * std::sin(a))));
    }
    return points;
}

// Returns a grey value from 0 for black to 255 for white.
int grey(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y));
}

bool isWhite(const QImage &image, int x, int y)
{
    return !ImageProbe::isInked(image, x, y);
}

// Sets kind, gradient type, angle and centre offsets, and leaves the palette alone.
void gradient(TFillData &fill, TGradienttyp typ, float winkel = 0, float ax = 0, float ay = 0)
{
    fill.SetKind(fkGradient);
    fill.SetGradientTyp(typ);
    fill.SetWinkel(winkel);
    fill.SetAbstandX(ax);
    fill.SetAbstandY(ay);
}

// Saves a picture for a person to look at when RONDISC_PICTURE_DIR is set.
void keep(const QImage &image, const QString &name)
{
    const QString dir = qEnvironmentVariable("RONDISC_PICTURE_DIR");
    if (!dir.isEmpty())
        image.save(dir + u'/' + name + QStringLiteral(".png"));
}

} // namespace

TEST(FillPainting, GradientFillsExactlyThePolygon)
{
    // The circle centred at (100, 80) with radius 60 spans x 40..160.
    const auto shape = circle({ 100, 80 }, 60);
    QImage image = ImageProbe::blank(200, 160);
    QImage reference = ImageProbe::blank(200, 160);
    TFillData fill;
    gradient(fill, gtLinear);
    // Red to blue: no painted pixel can pass for the white background.
    fill.Palette().Entry(0)->SetColor(clRed);
    fill.Palette().Entry(1)->SetColor(0xFF0000);
    {
        TCanvas canvas(&image);
        fill.FillPolygon(canvas, shape);
        TCanvas solid(&reference);
        // The reference paints the same polygon's region in solid black for the pixel comparison
        // below.
        solid.FillRgn(Region::polygon(shape), TBrush(clBlack));
    }
    keep(image, QStringLiteral("polygon-linear"));
    // The gradient covers the pixels of the polygon's region, no more, no less.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(ImageProbe::isInked(reference, x, y), ImageProbe::isInked(image, x, y))
                << x << "," << y;
    // x 45 is near the left edge and shows the start colour, and x 155 near the right shows the
    // end colour. At 0 degrees the colour depends only on x, so top and bottom match.
    EXPECT_GT(image.pixelColor(45, 80).red(), 230);
    EXPECT_GT(image.pixelColor(155, 80).blue(), 230);
    EXPECT_EQ(image.pixel(100, 30), image.pixel(100, 130));
}

TEST(FillPainting, AnglesAndCentresThroughPolygonAndRegion)
{
    // One sheet of every kind at 0, 45 and 90 degrees and with a centre
    // offset, through a polygon (top row) and a region (bottom row).
    const TGradienttyp kinds[] = { gtLinear, gtRadial, gtKegel, gtRect, gtLinearDoppelt };
    const float angles[] = { 0, 45, 90 };
    const int cell = 110;
    // The sheet holds four polygon columns, then four region columns, with one row per kind.
    QImage sheet = ImageProbe::blank(cell * 4 * 2, cell * 5);
    {
        for (int k = 0; k < 5; ++k) {
            for (int a = 0; a < 4; ++a) {
                // Each cell gets its own canvas and a fill with an added red stop at 50.
                TCanvas canvas(&sheet);
                TFillData fill;
                fill.Palette().AddEntry(50, clRed);
                if (a < 3)
                    gradient(fill, kinds[k], angles[a]);
                else
                    gradient(fill, kinds[k], 30, 0.3f, -0.2f);
                const QPoint origin(a * cell, k * cell);
                const auto poly = circle(origin + QPoint(cell / 2, cell / 2), 50);
                fill.FillPolygon(canvas, poly);
                const QPoint regionOrigin = origin + QPoint(4 * cell, 0);
                // The region rectangle spans 5..105 by 15..95 inside its cell, and the checks
                // below show its right and bottom values stay unpainted.
                fill.FillRegion(canvas,
                    Region::rectangle(regionOrigin.x() + 5, regionOrigin.y() + 15, regionOrigin.x() + 105,
                        regionOrigin.y() + 95));
            }
        }
    }
    keep(sheet, QStringLiteral("gradient-sheet"));

    // Every polygon cell is a circle: its corners stay white.
    for (int k = 0; k < 5; ++k)
        for (int a = 0; a < 4; ++a)
            EXPECT_TRUE(isWhite(sheet, a * cell + 12, k * cell + 12)) << "kind " << k << " cell " << a;
    // Linear through the polygon: 0 runs left to right, 90 top to bottom.
    EXPECT_LT(grey(sheet, 10, 55), grey(sheet, 100, 55));
    EXPECT_LT(grey(sheet, cell * 2 + 55, 10), grey(sheet, cell * 2 + 55, 100));
    // Radial: the centre holds the last colour (white), with the offset it moves right.
    EXPECT_GT(grey(sheet, 55, cell + 55), 240);
    // With offsets 0.3 and -0.2, the white centre is checked 33 px right of and 22 px above the
    // cell middle.
    EXPECT_GT(grey(sheet, cell * 3 + 55 + 33, cell + 55 - 22), 230);
    // The region fills its rectangle and nothing beside it.
    // (Linear at 0 degrees: black on the left edge.)
    EXPECT_TRUE(isWhite(sheet, 4 * cell + 4, 50));
    EXPECT_FALSE(isWhite(sheet, 4 * cell + 5, 15));
    EXPECT_FALSE(isWhite(sheet, 4 * cell + 5, 94));
    EXPECT_TRUE(isWhite(sheet, 4 * cell + 5, 95));
    EXPECT_TRUE(isWhite(sheet, 4 * cell + 5, 14));
    EXPECT_TRUE(isWhite(sheet, 4 * cell + 105, 50));
}

// True when a canvas clips again after a clip was used and removed. The
// device context on Qt 6.4 did not: after QPainter::setClipping(false) a
// later setClipRegion() leaves the painter unclipped.
bool canvasClipsAfterRemovingAClip()
{
    QImage image = ImageProbe::blank(20, 10);
    {
        TCanvas canvas(&image);
        QImage black(2, 2, QImage::Format_RGB888);
        black.fill(Qt::black);
        // Only points with x + y <= 10 lie inside the triangle, so ink at (15, 5) means the second
        // clip was not applied.
        const std::vector<QPoint> triangle {{0, 0}, {10, 0}, {0, 10}};
        canvas.SelectClipRgn(Region::polygon(triangle));
        canvas.StretchDIBits(QRect(0, 0, 20, 10), black);
        canvas.SelectClipRgn(nullptr);
        canvas.SelectClipRgn(Region::polygon(triangle));
        canvas.StretchDIBits(QRect(0, 0, 20, 10), black);
    }
    return !ImageProbe::isInked(image, 15, 5);
}

TEST(FillPainting, FillsOnOneCanvasKeepTheirOwnShapes)
{
    // Every fill selects and then removes a clip on the same canvas, so the canvas must clip again
    // after a removal or the comparison below proves nothing.
    ASSERT_TRUE(canvasClipsAfterRemovingAClip()) << "a clip selected after SelectClipRgn(nullptr) is ignored";
    QImage image = ImageProbe::blank(200, 100);
    TCanvas canvas(&image);
    TFillData fill;
    gradient(fill, gtRadial);
    fill.FillPolygon(canvas, circle({ 50, 50 }, 40));
    fill.FillPolygon(canvas, circle({ 150, 50 }, 40));
    for (int x : { 12, 112 })
        EXPECT_TRUE(isWhite(image, x, 12)) << x;
    EXPECT_FALSE(isWhite(image, 150 + 30, 50)) << "the second fill was painted";
    // Both circles come out alike: the second one's clip is its own shape.
    int differing = 0;
    // Compares the left circle's cell pixel by pixel with the right one's.
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x)
            differing += image.pixel(x, y) != image.pixel(x + 100, y) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
}

TEST(FillPainting, ScreenCacheIsRebuiltOnlyWhenNeeded)
{
    QImage image = ImageProbe::blank(300, 200);
    TCanvas canvas(&image);
    TFillData fill;
    gradient(fill, gtLinear);
    const std::vector<QPoint> wide { { 0, 0 }, { 300, 0 }, { 300, 150 }, { 0, 150 } };
    fill.FillPolygon(canvas, wide);
    // Painting builds the cache and clears Dirty. The 300 x 150 box gets a 512 x 256 picture, and
    // the 50 x 200 box below gets 64 x 256.
    EXPECT_FALSE(fill.Dirty);
    EXPECT_EQ(fill.Bitmap().size(), QSize(512, 256));
    const qint64 key = fill.Bitmap().cacheKey();

    // Repainting and a colour change reuse the cached picture, so its key is unchanged.
    fill.FillPolygon(canvas, wide);
    fill.SetColor(clRed);
    fill.FillPolygon(canvas, wide);
    EXPECT_EQ(fill.Bitmap().cacheKey(), key);

    // An angle change marks the fill dirty, so the next paint rebuilds the picture.
    fill.SetWinkel(10);
    fill.FillPolygon(canvas, wide);
    EXPECT_NE(fill.Bitmap().cacheKey(), key);

    const std::vector<QPoint> tall { { 0, 0 }, { 50, 0 }, { 50, 200 }, { 0, 200 } };
    fill.SetGradientTyp(gtRadial);
    fill.FillPolygon(canvas, tall);
    EXPECT_EQ(fill.Bitmap().size(), QSize(64, 256));
}

TEST(FillPainting, ExistingClipIsHonouredAndRestored)
{
    QImage image = ImageProbe::blank(100, 100);
    TCanvas canvas(&image);
    // The viewport origin shifts logical x by 10 on the device, and the clip covers logical x
    // 0..40.
    canvas.SetViewportOrg({ 10, 0 });
    canvas.IntersectClipRect(0, 0, 40, 100);
    const Region before = canvas.clipRegion();
    TFillData fill;
    gradient(fill, gtLinear);
    fill.FillPolygon(canvas, std::vector<QPoint> { { 20, 20 }, { 80, 20 }, { 80, 80 }, { 20, 80 } });
    // The fill puts back the canvas's clip exactly as it found it.
    EXPECT_TRUE(canvas.hasClipRegion());
    EXPECT_EQ(canvas.clipRegion(), before);
    // Painted inside both the clip (device x 10..49) and the square (device x 30..89).
    EXPECT_FALSE(isWhite(image, 31, 50));
    EXPECT_TRUE(isWhite(image, 29, 50));
    EXPECT_TRUE(isWhite(image, 51, 50));

    QImage unclipped = ImageProbe::blank(50, 50);
    TCanvas second(&unclipped);
    fill.FillPolygon(second, std::vector<QPoint> { { 0, 0 }, { 20, 0 }, { 20, 20 }, { 0, 20 } });
    // A canvas that had no clip has none after the fill either.
    EXPECT_FALSE(second.hasClipRegion());
}

TEST(FillPainting, SolidShadesAndEmptyInput)
{
    QImage image = ImageProbe::blank(60, 60);
    TCanvas canvas(&image);
    // This pen and brush are set so the checks can show the fill restores them.
    canvas.setPen(TPen(clBlack, 3, TPenStyle::Dash));
    canvas.setBrush(TBrush(clWhite, TBrushStyle::Cross));
    TFillData fill;
    fill.SetKind(fkSolid);
    fill.SetColor(clRed);
    const std::vector<QPoint> square { { 10, 10 }, { 30, 10 }, { 30, 30 }, { 10, 30 } };
    fill.FillPolygon(canvas, square);
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::red));
    EXPECT_TRUE(isWhite(image, 9, 20));
    EXPECT_EQ(canvas.Pen(), TPen(clBlack, 3, TPenStyle::Dash));
    EXPECT_EQ(canvas.Brush(), TBrush(clWhite, TBrushStyle::Cross));

    const std::vector<QPoint> side { { 35, 35 }, { 55, 35 }, { 55, 55 }, { 35, 55 } };
    // FillSideDark paints solid in SideShade(true).
    fill.FillSideDark(canvas, side);
    EXPECT_EQ(fromQColor(image.pixelColor(45, 45)), fill.SideShade(true));

    // Zero polygons, or counts beyond the points given, paint nothing.
    QImage empty = ImageProbe::blank(60, 60);
    TCanvas emptyCanvas(&empty);
    // An empty count list, counts of 3 + 5 against only four points, and an empty polygon all draw
    // nothing, for solid and gradient fills alike.
    fill.FillPolyPolygon(emptyCanvas, square, {}, QRect(10, 10, 20, 20));
    const int tooMany[] = { 3, 5 };
    fill.FillPolyPolygon(emptyCanvas, square, tooMany, QRect(10, 10, 20, 20));
    gradient(fill, gtRadial);
    fill.FillPolyPolygon(emptyCanvas, square, {}, QRect(10, 10, 20, 20));
    fill.FillPolygon(emptyCanvas, std::vector<QPoint> {});
    EXPECT_EQ(ImageProbe::inkedCount(empty), 0);
}

TEST(FillPainting, PolyPolygonLeavesHolesOpen)
{
    QImage image = ImageProbe::blank(100, 100);
    TCanvas canvas(&image);
    TFillData fill;
    gradient(fill, gtRadial);
    const std::vector<QPoint> ring { { 10, 10 }, { 90, 10 }, { 90, 90 }, { 10, 90 }, { 30, 30 }, { 70, 30 },
        { 70, 70 }, { 30, 70 } };
    // Two four-point polygons, the outer square and the inner one: the inner square stays white.
    const int counts[] = { 4, 4 };
    fill.FillPolyPolygon(canvas, ring, counts, QRect(10, 10, 80, 80));
    EXPECT_FALSE(isWhite(image, 15, 15));
    EXPECT_TRUE(isWhite(image, 50, 50));
}

TEST(FillPainting, BitmapFillsStretchAndTile)
{
    // A 2 x 2 checker with black on the diagonal.
    QImage checker(2, 2, QImage::Format_RGB888);
    checker.fill(Qt::white);
    checker.setPixelColor(0, 0, Qt::black);
    checker.setPixelColor(1, 1, Qt::black);
    TFillData fill;
    fill.SetBitmap(checker);
    fill.SetKind(fkBitmap);

    QImage tiled = ImageProbe::blank(40, 40);
    {
        TCanvas canvas(&tiled);
        // Mode 1 tiles the picture from the box's corner, and mode 0 stretches it over the box.
        fill.SetBitmapMode(1);
        fill.FillRegion(canvas, Region::rectangle(5, 5, 35, 35));
    }
    // Tiles start at the box's top-left.
    EXPECT_EQ(tiled.pixelColor(5, 5), QColor(Qt::black));
    EXPECT_EQ(tiled.pixelColor(6, 5), QColor(Qt::white));
    // x 33 is 28 px from the start at 5, an even offset, so black, and x 34 is odd, so white.
    EXPECT_EQ(tiled.pixelColor(33, 33), QColor(Qt::black));
    EXPECT_EQ(tiled.pixelColor(34, 33), QColor(Qt::white));
    EXPECT_TRUE(isWhite(tiled, 35, 35) && isWhite(tiled, 4, 4));

    QImage stretched = ImageProbe::blank(40, 40);
    {
        TCanvas canvas(&stretched);
        fill.SetBitmapMode(0);
        fill.FillRegion(canvas, Region::rectangle(0, 0, 40, 40));
    }
    // Each source pixel covers a 20 x 20 quarter.
    EXPECT_EQ(stretched.pixelColor(10, 10), QColor(Qt::black));
    EXPECT_EQ(stretched.pixelColor(30, 10), QColor(Qt::white));
    EXPECT_EQ(stretched.pixelColor(30, 30), QColor(Qt::black));
}

class FillPrinting : public TempDirTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(FillPrinting, GradientFillsExactlyTheCircleOnAPdf)
{
    // The parameter switches row-by-row printing on or off.
    const bool rowByRow = GetParam();
    SetUseBMPScanlines(rowByRow);
    const QString pdf = path(QStringLiteral("fill.pdf"));
    const int dpi = 300;
    // A 40 mm circle in the middle of a 60 mm page.
    const int radius = int(std::lround(20 / 25.4 * dpi));
    const QPoint centre(int(std::lround(30 / 25.4 * dpi)), int(std::lround(30 / 25.4 * dpi)));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setResolution(dpi);
        printer.setPageSize(QPageSize(QSizeF(60, 60), QPageSize::Millimeter));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        TCanvas canvas(&printer);
        ASSERT_TRUE(canvas.deviceCaps().printer);
        TFillData fill;
        gradient(fill, gtLinear);
        fill.Palette().Entry(0)->SetColor(clRed);
        fill.Palette().Entry(1)->SetColor(0xFF0000);
        fill.FillPolygon(canvas, circle(centre, radius, 180));
    }
    // The global switch is reset before rasterising, so later tests see the default.
    SetUseBMPScanlines(false);
    const QImage page = ImageProbe::rasterisePdf(pdf, dpi);
    ASSERT_FALSE(page.isNull()) << "pdftoppm failed";
    keep(page, rowByRow ? QStringLiteral("printer-rows") : QStringLiteral("printer-stretched"));
    // 60 mm at 300 dpi is 708.7, which rounds up to 709 px.
    ASSERT_EQ(page.size(), QSize(709, 709));
    // Inside a ring two pixels in from the edge everything is painted; outside
    // a ring two pixels out nothing is.
    int strays = 0, gaps = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            // Measures from the pixel's centre, hence the + 0.5.
            const double d = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y());
            // The viewer smooths edges: a faint tint is not paint.
            const QRgb p = page.pixel(x, y);
            if (d > radius + 2 && std::min({ qRed(p), qGreen(p), qBlue(p) }) < 235)
                ++strays;
            if (d < radius - 2 && qGray(page.pixel(x, y)) > 250)
                ++gaps;
        }
    EXPECT_EQ(strays, 0);
    EXPECT_EQ(gaps, 0);
    // Red at the left, blue at the right.
    const QColor left = page.pixelColor(centre.x() - radius + 6, centre.y());
    EXPECT_GT(left.red(), 220);
    EXPECT_LT(left.blue(), 40);
    const QColor right = page.pixelColor(centre.x() + radius - 6, centre.y());
    EXPECT_GT(right.blue(), 220);
    EXPECT_LT(right.red(), 40);
}

// Bool runs the suite with false and then true.
INSTANTIATE_TEST_SUITE_P(StretchedAndRowByRow, FillPrinting, ::testing::Bool());
