/*
 * Tests a canvas that draws outlines, fills, paths, regions, text and stretched images onto a
 * QImage or a borrowed QPainter, checking exactly which pixels change. Most tests use the
 * fixture's 40 × 40 white image: the canvas gets a clear brush in SetUp, the test draws, and
 * finished() ends the canvas so that ImageProbe reads the completed pixels. The cases pin down
 * edge rules such as excluded right and bottom edges and wide pens kept inside figures, fill
 * modes, NotXor and inversion, clipping and its removal, device-aligned brushes and extreme
 * coordinates. A few tests cover device capabilities and a canvas without a device.
 */
#include "platform/Canvas.h"
#include "support/ImageProbe.h"
#include "support/QtPrinters.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <ostream>
#include <string>

namespace {

// A white image and a canvas on it with a black one-pixel pen and a clear
// brush; the canvas ends before the image is read.
class CanvasShapes : public ::testing::Test
{
protected:
    QImage image = ImageProbe::blank(40, 40);
    std::unique_ptr<TCanvas> canvas = std::make_unique<TCanvas>(&image);

    void SetUp() override
    {
        ASSERT_TRUE(canvas->isActive());
        // With a clear brush only outlines are inked unless a test sets a brush of its own.
        canvas->Brush().setStyle(TBrushStyle::Clear);
    }

    const QImage &finished()
    {
        canvas->end();
        return image;
    }
};

TEST_F(CanvasShapes, RectangleLeavesRightAndBottomEdgeOut)
{
    // Right and bottom coordinates are exclusive: 0..11 covers rows and columns 0 to 10, an 11 ×
    // 11 outline of 4 × 11 − 4 = 40 pixels.
    canvas->Rectangle(0, 0, 11, 11);
    const QImage &out = finished();
    EXPECT_EQ(ImageProbe::inkedBounds(out), QRect(0, 0, 11, 11));
    EXPECT_TRUE(ImageProbe::isInked(out, 10, 5));
    EXPECT_TRUE(ImageProbe::isInked(out, 5, 10));
    EXPECT_FALSE(ImageProbe::isInked(out, 11, 5));
    EXPECT_FALSE(ImageProbe::isInked(out, 5, 5)) << "a clear brush leaves the inside alone";
    EXPECT_EQ(ImageProbe::inkedCount(out), 40);
}

TEST_F(CanvasShapes, WidePenStaysInsideTheFigure)
{
    // The 3-pixel pen is drawn inside the figure: columns 5 to 7 of the rectangle 5..20 are pen,
    // and its right side ends at column 19 rather than spreading past the box.
    canvas->Pen().setWidth(3);
    canvas->Brush() = TBrush(makeColor(255, 0, 0));
    canvas->Rectangle(5, 5, 20, 20);
    canvas->Ellipse(22, 5, 37, 20);
    const QImage &out = finished();
    EXPECT_EQ(ImageProbe::inkedBounds(out), QRect(5, 5, 32, 15));
    // Three pixels of pen, then the brush.
    for (int x = 5; x < 8; ++x)
        EXPECT_EQ(out.pixelColor(x, 12), QColor(Qt::black)) << x;
    EXPECT_EQ(out.pixelColor(8, 12), QColor(Qt::red));
    // Column 19 is the last one inside the exclusive right edge 20, so it carries the pen.
    EXPECT_EQ(out.pixelColor(19, 12), QColor(Qt::black));
    EXPECT_EQ(out.pixelColor(16, 12), QColor(Qt::red));
    // The ellipse's widest row reaches its box's edges and no further.
    EXPECT_EQ(out.pixelColor(22, 12), QColor(Qt::black));
    EXPECT_EQ(out.pixelColor(36, 12), QColor(Qt::black));
    EXPECT_EQ(out.pixelColor(29, 12), QColor(Qt::red));
}

TEST_F(CanvasShapes, ClearPenShrinksTheFilledArea)
{
    canvas->Pen().setStyle(TPenStyle::Clear);
    canvas->Brush() = TBrush(clBlack);
    // Without a pen the fill shrinks to 2..10, a 9 × 9 square, one pixel short of where the
    // outline would end.
    canvas->Rectangle(2, 2, 12, 12);
    EXPECT_EQ(ImageProbe::inkedBounds(finished()), QRect(2, 2, 9, 9));
}

TEST_F(CanvasShapes, LineToLeavesItsEndPixelAndMovesThePosition)
{
    canvas->MoveTo(2, 3);
    // Each LineTo leaves out its end pixel: the first segment inks columns 2 to 11 (10 pixels) and
    // the second rows 3 to 8 (6 pixels), 16 in all, with (12, 3) drawn as the second segment's
    // start.
    canvas->LineTo(12, 3);
    canvas->LineTo(12, 9);
    EXPECT_EQ(canvas->penPosition(), QPoint(12, 9));
    const QImage &out = finished();
    EXPECT_EQ(ImageProbe::inkedBounds(out), QRect(2, 3, 11, 6));
    EXPECT_TRUE(ImageProbe::isInked(out, 12, 3));
    EXPECT_FALSE(ImageProbe::isInked(out, 12, 9));
    EXPECT_EQ(ImageProbe::inkedCount(out), 16);
}

TEST_F(CanvasShapes, PolygonPenRunsThroughEveryVertex)
{
    const std::array<QPoint, 3> triangle = { QPoint(2, 2), QPoint(30, 2), QPoint(30, 30) };
    // Polygon closes itself from the last vertex back to the first, so its diagonal edge passes
    // (16, 16).
    canvas->Polygon(triangle);
    // The wider pen is set after the polygon, so it affects only the polyline.
    canvas->Pen().setWidth(3);
    const std::array<QPoint, 3> open = { QPoint(5, 35), QPoint(15, 35), QPoint(15, 38) };
    // Polyline stays open: there is no edge from (15, 38) back to (5, 35).
    canvas->Polyline(open);
    const QImage &out = finished();
    for (const QPoint &p : triangle)
        EXPECT_TRUE(ImageProbe::isInked(out, p.x(), p.y())) << p.x() << ", " << p.y();
    EXPECT_TRUE(ImageProbe::isInked(out, 16, 16)) << "on the closing edge";
    EXPECT_FALSE(ImageProbe::isInked(out, 25, 10)) << "a clear brush";
    // A wide pen is centred on its line: rows 34 to 36 along the first leg.
    EXPECT_TRUE(ImageProbe::isInked(out, 10, 34));
    EXPECT_TRUE(ImageProbe::isInked(out, 10, 36));
    EXPECT_FALSE(ImageProbe::isInked(out, 10, 37));
}

TEST_F(CanvasShapes, ViewportOriginMovesEverything)
{
    // The viewport origin is added to every logical coordinate, so (0, 0)..(5, 5) lands at (10,
    // 20)..(15, 25).
    canvas->SetViewportOrg(QPoint(10, 20));
    canvas->Rectangle(0, 0, 5, 5);
    EXPECT_EQ(ImageProbe::inkedBounds(finished()), QRect(10, 20, 5, 5));
}

TEST_F(CanvasShapes, DashedPenLeavesGaps)
{
    canvas->Pen().setStyle(TPenStyle::Dash);
    // With a transparent background the gaps between dashes stay unpainted.
    canvas->SetBkMode(TBackgroundMode::Transparent);
    canvas->MoveTo(0, 1);
    canvas->LineTo(40, 1);
    const QImage &out = finished();
    // Eighteen pixels on, six off.
    EXPECT_TRUE(ImageProbe::isInked(out, 17, 1));
    EXPECT_FALSE(ImageProbe::isInked(out, 18, 1));
    EXPECT_FALSE(ImageProbe::isInked(out, 23, 1));
    // The second dash therefore starts at 18 + 6 = 24.
    EXPECT_TRUE(ImageProbe::isInked(out, 24, 1));
}

// Two nested squares as one poly-polygon, both drawn the same way round:
// even-odd leaves the inner square open, winding fills it.
struct FillModeCase
{
    TFillMode mode;
    bool innerFilled;
};

// Gives gtest a readable name for the case in failure output.
void PrintTo(const FillModeCase &c, std::ostream *os)
{
    *os << (c.mode == TFillMode::Winding ? "winding" : "alternate");
}

class PolyPolygonFill : public CanvasShapes, public ::testing::WithParamInterface<FillModeCase>
{
};

TEST_P(PolyPolygonFill, NestedSquares)
{
    // Both squares run the same way, so under winding the inner area has winding number 2 and is
    // filled, while even-odd counts two crossings and leaves it open.
    const std::array<QPoint, 8> points = { QPoint(0, 0), QPoint(30, 0), QPoint(30, 30), QPoint(0, 30),
        QPoint(10, 10), QPoint(20, 10), QPoint(20, 20), QPoint(10, 20) };
    // The counts split the eight points into two closed polygons of four points each.
    const std::array<int, 2> counts = { 4, 4 };
    canvas->Pen().setStyle(TPenStyle::Clear);
    canvas->Brush() = TBrush(clBlack);
    canvas->SetPolyFillMode(GetParam().mode);
    canvas->PolyPolygon(points, counts);
    const QImage &out = finished();
    EXPECT_TRUE(ImageProbe::isInked(out, 5, 5));
    EXPECT_EQ(ImageProbe::isInked(out, 15, 15), GetParam().innerFilled);
    // Polygon fills take the pixels whose points lie inside: 0..29.
    EXPECT_EQ(ImageProbe::inkedBounds(out), QRect(0, 0, 30, 30));
}

// The name generator labels each instance by mode instead of by parameter index.
INSTANTIATE_TEST_SUITE_P(Modes, PolyPolygonFill,
    ::testing::Values(
        FillModeCase { TFillMode::Alternate, false }, FillModeCase { TFillMode::Winding, true }),
    [](const ::testing::TestParamInfo<FillModeCase> &info) {
        return std::string(info.param.mode == TFillMode::Winding ? "Winding" : "Alternate");
    });

TEST_F(CanvasShapes, NotXorDrawnTwiceRestoresThePixels)
{
    canvas->Brush() = TBrush(makeColor(0, 128, 255));
    canvas->Rectangle(3, 3, 30, 30);
    canvas->end();
    // copy() takes a separate snapshot, so later drawing into image does not change it.
    const QImage before = image.copy();

    // A second canvas on the same image, begun only after the first has ended.
    TCanvas feedback(&image);
    feedback.Pen() = TPen(makeColor(255, 128, 128));
    // NotXor sets each pixel to NOT(pen XOR pixel); applying it again with the same pen gives
    // NOT(pen XOR NOT(pen XOR pixel)) = pixel, so two passes cancel.
    feedback.Pen().setMode(TPenMode::NotXor);
    feedback.Brush().setStyle(TBrushStyle::Clear);
    const std::array<QPoint, 4> line = { QPoint(0, 0), QPoint(35, 20), QPoint(10, 38), QPoint(1, 1) };
    feedback.Polyline(line);
    feedback.Rectangle(8, 8, 25, 25);
    feedback.end();
    EXPECT_NE(image, before) << "the first pass must show";

    TCanvas again(&image);
    again.Pen() = TPen(makeColor(255, 128, 128));
    again.Pen().setMode(TPenMode::NotXor);
    again.Brush().setStyle(TBrushStyle::Clear);
    // The second pass repeats the same shapes and pen, so every touched pixel gets the same
    // operation twice.
    again.Polyline(line);
    again.Rectangle(8, 8, 25, 25);
    again.end();
    EXPECT_EQ(image, before);
}

TEST_F(CanvasShapes, PathFillLeavesTheRingsHoleOpen)
{
    canvas->Pen().setStyle(TPenStyle::Clear);
    canvas->Brush() = TBrush(clBlack);
    // Shapes between BeginPath and EndPath are collected instead of drawn, and FillPath fills them
    // together, so the inner ellipse becomes a hole in the ring.
    canvas->BeginPath();
    canvas->Ellipse(0, 0, 39, 39);
    canvas->Ellipse(12, 12, 27, 27);
    canvas->EndPath();
    canvas->FillPath();
    const QImage &out = finished();
    EXPECT_TRUE(ImageProbe::isInked(out, 5, 19));
    EXPECT_FALSE(ImageProbe::isInked(out, 19, 19));
}

TEST_F(CanvasShapes, HatchAndPatternBrushesAlignToTheDevice)
{
    // A hatch brush is transparent between its lines unless asked otherwise.
    canvas->Pen().setStyle(TPenStyle::Clear);
    canvas->Brush() = TBrush(clBlack, TBrushStyle::Horizontal);
    canvas->FillRect(QRect(0, 0, 16, 16), canvas->Brush());
    // Opaque mode paints the gaps between hatch lines in the background colour, so all 16 × 16 =
    // 256 pixels of the second fill are inked.
    canvas->SetBkMode(TBackgroundMode::Opaque);
    canvas->SetBkColor(makeColor(255, 0, 0));
    canvas->FillRect(QRect(20, 0, 16, 16), canvas->Brush());
    QImage tile(2, 2, QImage::Format_RGB32);
    tile.fill(Qt::white);
    tile.setPixelColor(0, 0, Qt::blue);
    TBrush pattern;
    pattern.setBitmap(tile);
    EXPECT_EQ(pattern.style(), TBrushStyle::Pattern);
    // The fill starts at x = 1, but the 2 × 2 tile is anchored to device pixel 0, so the blue tile
    // pixel shows at the even column 2 and white at column 1.
    canvas->FillRect(QRect(1, 20, 8, 8), pattern);
    const QImage &out = finished();
    int lines = 0;
    for (int y = 0; y < 16; ++y)
        lines += ImageProbe::isInked(out, 5, y) ? 1 : 0;
    EXPECT_EQ(lines, 2) << "one line every eight pixels";
    EXPECT_EQ(ImageProbe::inkedCount(out, QRect(20, 0, 16, 16)), 256) << "opaque gaps";
    EXPECT_EQ(out.pixelColor(2, 20), QColor(Qt::blue)) << "tiles start at even device pixels";
    EXPECT_EQ(out.pixelColor(1, 20), QColor(Qt::white));
}

TEST_F(CanvasShapes, ClipRegionLimitsDrawing)
{
    // The ellipse limits only the first fill; after removing it with nullptr, the rectangle
    // intersection limits the second fill to 30..34.
    canvas->SelectClipRgn(Region::ellipse(0, 0, 20, 20));
    canvas->FillRect(QRect(0, 0, 40, 40), TBrush(clBlack));
    canvas->SelectClipRgn(nullptr);
    canvas->IntersectClipRect(30, 30, 35, 35);
    // GetClipBox excludes the right and bottom edges: 30..35 gives a width of 5.
    EXPECT_EQ(canvas->GetClipBox(), QRect(30, 30, 5, 5));
    canvas->FillRect(QRect(0, 0, 40, 40), TBrush(clBlack));
    const QImage &out = finished();
    EXPECT_TRUE(ImageProbe::isInked(out, 10, 10));
    EXPECT_FALSE(ImageProbe::isInked(out, 0, 0));
    // (25, 25) lies outside both the ellipse and the later rectangle.
    EXPECT_FALSE(ImageProbe::isInked(out, 25, 25));
    EXPECT_TRUE(ImageProbe::isInked(out, 34, 34));
    EXPECT_FALSE(ImageProbe::isInked(out, 35, 34));
}

TEST_F(CanvasShapes, ClipSelectedAgainAfterRemovalStillClips)
{
    // Selecting, removing and selecting a shaped clip again is what every
    // second fill and every second printed label does.
    const std::array<QPoint, 3> triangle = { QPoint(0, 0), QPoint(40, 0), QPoint(0, 40) };
    canvas->SelectClipRgn(Region::polygon(triangle));
    canvas->SelectClipRgn(nullptr);
    canvas->SelectClipRgn(Region::polygon(triangle));
    canvas->FillRect(QRect(0, 0, 40, 40), TBrush(clBlack));
    const QImage &out = finished();
    EXPECT_TRUE(ImageProbe::isInked(out, 5, 5));
    // (35, 35) lies beyond the triangle's diagonal x + y = 40, so it stays white only if the
    // reselected clip is in force.
    EXPECT_FALSE(ImageProbe::isInked(out, 35, 35));
}

TEST_F(CanvasShapes, InvertRegionTwiceRestores)
{
    canvas->FillRect(QRect(0, 0, 10, 10), TBrush(makeColor(0, 128, 255)));
    const Region region = Region::ellipse(0, 0, 20, 20);
    // Inversion takes each channel to 255 minus itself: white becomes black and (0, 128, 255)
    // becomes (255, 127, 0); (15, 10) is inside the ellipse but outside the blue fill, and a
    // second inversion restores both.
    canvas->InvertRgn(region);
    EXPECT_EQ(canvas->GetPixel(15, 10), clBlack);
    EXPECT_EQ(canvas->GetPixel(5, 5), makeColor(255, 127, 0));
    canvas->InvertRgn(region);
    EXPECT_EQ(canvas->GetPixel(15, 10), clWhite);
    EXPECT_EQ(canvas->GetPixel(5, 5), makeColor(0, 128, 255));
}

TEST_F(CanvasShapes, FloodFillStopsAtTheBorder)
{
    canvas->Rectangle(5, 5, 20, 20);
    canvas->Brush() = TBrush(makeColor(0, 0, 255));
    // Border mode fills outward from (10, 10) until it meets the black outline colour, so the
    // outline stays black and everything outside stays white.
    EXPECT_TRUE(canvas->ExtFloodFill(10, 10, clBlack, TFloodFill::Border));
    const QImage &out = finished();
    EXPECT_EQ(out.pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_EQ(out.pixelColor(6, 18), QColor(Qt::blue));
    EXPECT_EQ(out.pixelColor(5, 10), QColor(Qt::black));
    EXPECT_EQ(out.pixelColor(25, 25), QColor(Qt::white));
}

TEST_F(CanvasShapes, StretchDIBitsScalesAndMirrors)
{
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixelColor(0, 0, Qt::red);
    picture.setPixelColor(1, 0, Qt::blue);
    // Two source pixels over 10 columns give 5 columns each, so column 4 is red and column 5 blue.
    canvas->StretchDIBits(QRect(0, 0, 10, 4), picture);
    // A negative width mirrors horizontally: the destination runs from 30 back to 20, putting blue
    // at 20 and red at 29.
    canvas->StretchDIBits(QRect(30, 0, -10, 4), picture);
    // The source rectangle picks only the blue pixel, which fills the whole 4 × 4 destination.
    canvas->StretchDIBits(QRect(0, 10, 4, 4), picture, QRect(1, 0, 1, 1));
    const QImage &out = finished();
    EXPECT_EQ(out.pixelColor(4, 3), QColor(Qt::red));
    EXPECT_EQ(out.pixelColor(5, 3), QColor(Qt::blue));
    // Column 10 is the first one outside the 0..10 destination.
    EXPECT_FALSE(ImageProbe::isInked(out, 10, 0));
    EXPECT_EQ(out.pixelColor(20, 0), QColor(Qt::blue));
    EXPECT_EQ(out.pixelColor(29, 0), QColor(Qt::red));
    EXPECT_EQ(out.pixelColor(3, 13), QColor(Qt::blue));
}

TEST_F(CanvasShapes, ExtremeCoordinatesAreDrawnClipped)
{
    canvas->Brush() = TBrush(clBlack);
    canvas->SetViewportOrg(QPoint(5, 5));
    // The integer-limit corners, shifted by the origin of 5, must not overflow; the rectangle is
    // clipped to the image and covers all of it.
    canvas->Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    // A pixel outside the device reads as kInvalidColor.
    EXPECT_EQ(canvas->GetPixel(INT_MAX, 0), kInvalidColor);
    // Lines across the whole integer range are cut to the device, not
    // walked pixel by pixel.
    canvas->Pen() = TPen(makeColor(255, 0, 0), 1, TPenStyle::Dot);
    canvas->MoveTo(INT_MIN, 0);
    canvas->LineTo(INT_MAX, 0);
    // GetPixel takes logical coordinates, so (10, 0) reads device pixel (15, 5) on the red line.
    EXPECT_EQ(canvas->GetPixel(10, 0), makeColor(255, 0, 0));
    // A font height of INT_MIN still yields positive text metrics.
    canvas->setFont(TFont(QStringLiteral("Arial"), INT_MIN));
    EXPECT_GT(canvas->GetTextMetrics().height, 0);
    canvas->TextOut(INT_MAX, INT_MIN, QStringLiteral("x"));
    // All 40 × 40 = 1600 pixels inked shows the extreme rectangle filled the whole image.
    EXPECT_EQ(ImageProbe::inkedCount(finished()), 40 * 40);
}

TEST(CanvasDevice, BorrowedPainterKeepsItsStateAndClip)
{
    QImage image = ImageProbe::blank(20, 20);
    QPainter painter(&image);
    painter.setClipRect(QRect(0, 0, 10, 20));
    painter.setPen(Qt::red);
    {
        // The canvas starts from the painter's clip and must hand the painter back with its pen
        // and clip unchanged once the canvas ends.
        TCanvas canvas(&painter);
        ASSERT_TRUE(canvas.isActive());
        EXPECT_EQ(canvas.GetClipBox(), QRect(0, 0, 10, 20));
        // The canvas clip becomes (0..10) × (5..20), which the inked bounds check after the
        // painter ends.
        canvas.IntersectClipRect(0, 5, 20, 20);
        canvas.FillRect(QRect(0, 0, 20, 20), TBrush(clBlack));
    }
    EXPECT_EQ(painter.pen().color(), QColor(Qt::red));
    EXPECT_EQ(painter.clipBoundingRect().toRect(), QRect(0, 0, 10, 20));
    painter.end();
    EXPECT_EQ(ImageProbe::inkedBounds(image), QRect(0, 5, 10, 15));
}

TEST(CanvasDevice, ScreenResolution)
{
    const DeviceCaps screen = DeviceCaps::screen();
    EXPECT_GT(screen.logPixelsX, 0);
    EXPECT_GT(screen.logPixelsY, 0);
    EXPECT_TRUE(screen.raster);
    EXPECT_FALSE(screen.printer);
}

TEST(CanvasDevice, InactiveCanvasIgnoresDrawing)
{
    // Without a device the canvas is inactive: drawing calls have no effect and reads give
    // kInvalidColor.
    TCanvas canvas(static_cast<QPaintDevice *>(nullptr));
    EXPECT_FALSE(canvas.isActive());
    canvas.Rectangle(0, 0, 10, 10);
    canvas.TextOut(0, 0, QStringLiteral("x"));
    EXPECT_EQ(canvas.GetPixel(0, 0), kInvalidColor);
}

TEST(CanvasDevice, ImageCapabilitiesAndResolutionOverride)
{
    QImage image(200, 100, QImage::Format_ARGB32);
    image.setDotsPerMeterX(11811); // 300 dpi
    image.setDotsPerMeterY(23622); // 600 dpi
    TCanvas canvas(&image);
    DeviceCaps caps = canvas.deviceCaps();
    EXPECT_EQ(caps.logPixelsX, 300);
    EXPECT_EQ(caps.logPixelsY, 600);
    // The printable size is the image size in pixels.
    EXPECT_EQ(caps.printableSize, QSize(200, 100));
    EXPECT_TRUE(caps.raster);
    EXPECT_FALSE(caps.printer);
    // The override replaces the resolution taken from the image in later deviceCaps calls.
    canvas.setLogicalResolution(150, 72);
    caps = canvas.deviceCaps();
    EXPECT_EQ(caps.logPixelsX, 150);
    EXPECT_EQ(caps.logPixelsY, 72);
}

} // namespace
