/*
 * Renders through TCanvas onto vector devices: a PDF writer, a printer set to PDF output and an
 * SVG generator. The PDF tests draw a black square in device pixels and read the canvas's device
 * caps. Destroying the canvas at the end of a block finishes the file. The test then rasterises
 * the PDF at the same resolution and expects the square shifted by the reported physical offset.
 * The SVG test only checks that shapes and text arrive as paths.
 */
#include "platform/Canvas.h"
#include "support/ImageProbe.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>

#include <gtest/gtest.h>

namespace {

constexpr int kDpi = 600;
// 10 mm at 600 dpi: 236.22 pixels.
constexpr int kTenMillimetres = 236;
// Equal 10 mm margins make the physical offset kTenMillimetres in each direction.
const QMarginsF kMargins(10, 10, 10, 10);
// A small sheet keeps the rasterised page small: 60 mm are 1417 pixels.
const QPageSize kSheet(QSizeF(60, 60), QPageSize::Millimeter);
constexpr int kSheetPixels = 1417;
// Qt keeps page margins in whole points; half a point is 4 pixels here.
constexpr int kPointRounding = 4;

// Draws a solid black 10 mm square at device pixel (118, 118) and returns
// the pixels it covers.
QRect drawSquare(TCanvas &canvas)
{
    canvas.Brush() = TBrush(clBlack);
    // 118 is half of 236, so the square's corner sits 5 mm from the canvas origin.
    canvas.Rectangle(118, 118, 118 + kTenMillimetres, 118 + kTenMillimetres);
    return QRect(118, 118, kTenMillimetres, kTenMillimetres);
}

class VectorOutput : public TempDirTest
{
protected:
    void expectSquareOnSheet(const QString &pdf, QRect square, QPoint offset)
    {
        // Rasterising at the same 600 dpi makes page pixels and canvas pixels the same unit, so
        // the canvas square plus the physical offset gives its place on the page.
        const QImage page = ImageProbe::rasterisePdf(pdf, kDpi);
        ASSERT_FALSE(page.isNull()) << "pdftoppm failed";
        const QRect ink = ImageProbe::inkedBounds(page);
        const QRect expected = square.translated(offset);
        EXPECT_NEAR(ink.left(), expected.left(), 1);
        EXPECT_NEAR(ink.top(), expected.top(), 1);
        EXPECT_NEAR(ink.right(), expected.right(), 1);
        EXPECT_NEAR(ink.bottom(), expected.bottom(), 1);
    }
};

TEST_F(VectorOutput, PdfWriterPutsTheSquareWhereItBelongs)
{
    const QString file = path(QStringLiteral("square.pdf"));
    QPdfWriter writer(file);
    writer.setResolution(kDpi);
    writer.setPageSize(kSheet);
    writer.setPageMargins(kMargins, QPageLayout::Millimeter);
    QRect square;
    DeviceCaps caps;
    {
        TCanvas canvas(&writer);
        ASSERT_TRUE(canvas.isActive());
        caps = canvas.deviceCaps();
        square = drawSquare(canvas);
    }
    // A PDF writer reports itself as neither a raster device nor a printer.
    EXPECT_FALSE(caps.raster);
    EXPECT_FALSE(caps.printer);
    EXPECT_EQ(caps.logPixelsX, kDpi);
    EXPECT_EQ(caps.logPixelsY, kDpi);
    EXPECT_NEAR(caps.physicalOffset.x(), kTenMillimetres, kPointRounding);
    EXPECT_NEAR(caps.physicalSize.width(), kSheetPixels, kPointRounding);
    expectSquareOnSheet(file, square, caps.physicalOffset);
}

TEST_F(VectorOutput, PrinterToPdfReportsItsPrintableArea)
{
    const QString file = path(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setResolution(kDpi);
    printer.setPageSize(kSheet);
    printer.setPageMargins(kMargins, QPageLayout::Millimeter);
    QRect square;
    DeviceCaps caps;
    {
        TCanvas canvas(&printer);
        ASSERT_TRUE(canvas.isActive());
        caps = canvas.deviceCaps();
        square = drawSquare(canvas);
    }
    EXPECT_TRUE(caps.printer);
    EXPECT_FALSE(caps.raster);
    EXPECT_NEAR(caps.physicalOffset.y(), kTenMillimetres, kPointRounding);
    // The printable height is the sheet minus both margins, 1417 − 2 × 236 = 945, so the slack
    // allows for rounding twice.
    EXPECT_NEAR(caps.printableSize.height(), kSheetPixels - 2 * kTenMillimetres, 2 * kPointRounding);
    expectSquareOnSheet(file, square, caps.physicalOffset);
}

TEST(VectorDevices, SvgReceivesShapesAndText)
{
    QBuffer buffer;
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(200, 100));
    svg.setResolution(96);
    {
        TCanvas canvas(&svg);
        ASSERT_TRUE(canvas.isActive());
        EXPECT_FALSE(canvas.deviceCaps().raster);
        canvas.Pen().setMode(TPenMode::NotXor); // drawn as copy on vectors
        canvas.Ellipse(10, 10, 50, 50);
        canvas.setFont(TFont(QStringLiteral("Arial"), -20));
        canvas.TextOut(60, 10, QStringLiteral("Rondisc"));
    }
    const QByteArray out = buffer.data();
    EXPECT_TRUE(out.contains("<path")) << out.left(400).constData();
    // The ellipse gives one path, so a count above one means the text added its glyph outlines as
    // further paths.
    EXPECT_GT(out.count("<path"), 1) << "the text arrives as glyph shapes";
}

} // namespace
