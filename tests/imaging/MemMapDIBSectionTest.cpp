/*
 * Checks a 2000 x 2000, 24-bit surface whose pixels live in a memory-mapped file: painted bytes
 * can be read back from that file, and the file is gone once the surface is destroyed. Transfer to
 * a plain image canvas copies the given source rectangle as it is. The PageSurfacePrint fixture
 * sends the whole surface to a 300 dpi PDF page and rasterises that page, to check clipping at the
 * page edge and grey output on a greyscale printer. Each test paints the surface through
 * paintHalves before it is used.
 */
#include "imaging/MemMapDIBSection.h"

#include "platform/Canvas.h"
#include "support/ImageProbe.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <QFile>
#include <QPrinter>

#include <gtest/gtest.h>

namespace {

// Paints the surface red on the left half and blue on the right.
void paintHalves(TMemMapDIBSection &surface)
{
    // The 2 x 1 image is stretched over the whole surface, so columns 0 to 999 come out red and
    // 1000 to 1999 blue.
    QImage halves(2, 1, QImage::Format_RGB32);
    halves.setPixel(0, 0, qRgb(255, 0, 0));
    halves.setPixel(1, 0, qRgb(0, 0, 255));
    surface.Canvas().StretchDIBits(QRect(0, 0, 2000, 2000), halves);
}

} // namespace

TEST(MemMapDIBSection, PixelsLiveInTheMappedFile)
{
    QString fileName;
    {
        TMemMapDIBSection surface;
        fileName = surface.FileName();
        const BitmapInfoHeader h = surface.Header();
        EXPECT_EQ(h.biWidth, 2000);
        EXPECT_EQ(h.biHeight, 2000);
        EXPECT_EQ(h.biBitCount, 24);
        // Each row is 2000 pixels x 3 bytes = 6000 bytes, already a multiple of four so no padding
        // is added, and 2000 rows give 12,000,000 bytes.
        EXPECT_EQ(h.biSizeImage, 12'000'000u);
        EXPECT_EQ(h.biXPelsPerMeter, 0);
        paintHalves(surface);
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.size(), 12'000'000);
        // Row 1, first pixel (red) and last pixel (blue), blue-green-red.
        ASSERT_TRUE(file.seek(6000));
        EXPECT_EQ(file.read(3), QByteArray("\x00\x00\xFF", 3));
        // The last pixel of row 1 starts at 6000 + 1999 x 3 = 11997, which is 12000 - 3.
        ASSERT_TRUE(file.seek(12000 - 3));
        EXPECT_EQ(file.read(3), QByteArray("\xFF\x00\x00", 3));
    }
    // The surface was destroyed at the end of the block above, and its file went with it.
    EXPECT_FALSE(QFile::exists(fileName));
}

TEST(MemMapDIBSection, OtherDevicesGetTheSourceRectangleAsItIs)
{
    TMemMapDIBSection surface;
    paintHalves(surface);
    QImage target = ImageProbe::blank(100, 100);
    {
        TCanvas canvas(&target);
        // The source rectangle runs from x = 900 to 1099 and straddles the colour boundary at
        // 1000, so each colour fills 20 of the destination's 40 columns: column 10 is red and
        // column 49 is blue.
        EXPECT_TRUE(surface.Transfer(canvas, QRect(10, 10, 40, 20), QRect(900, 0, 200, 100)));
    }
    EXPECT_EQ(ImageProbe::inkedBounds(target), QRect(10, 10, 40, 20));
    EXPECT_EQ(target.pixel(10, 15), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(49, 15), qRgb(0, 0, 255));
}

class PageSurfacePrint : public TempDirTest
{
protected:
    // Transfers the whole surface to |destination| on a 300 dpi PDF page and
    // returns the page as pixels.
    QImage print(const QRect &destination, bool grey = false)
    {
        const QString pdf = path(QStringLiteral("page.pdf"));
        {
            // At 300 dpi with the full page and no margins, page pixels match the canvas units, so
            // the destination rectangle can be read straight off the rasterised page.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setResolution(300);
            printer.setFullPage(true);
            printer.setColorMode(grey ? QPrinter::GrayScale : QPrinter::Color);
            TCanvas canvas(&printer);
            TMemMapDIBSection surface;
            paintHalves(surface);
            EXPECT_TRUE(surface.Transfer(canvas, destination, QRect(0, 0, 2000, 2000)));
        }
        // The block above has closed the canvas and the printer, so the PDF has been written
        // before it is rasterised at the same 300 dpi.
        return ImageProbe::rasterisePdf(pdf, 300);
    }
};

TEST_F(PageSurfacePrint, DestinationHalfOffThePagePrintsTheVisibleHalf)
{
    // The destination spans x = -500 to 499, so only columns 0 to 499 reach the page, and they
    // show the surface's right half; vertically it spans 100 to 100 + 1000 - 1 = 1099.
    const QImage page = print(QRect(-500, 100, 1000, 1000));
    ASSERT_FALSE(page.isNull());
    const QRect inked = ImageProbe::inkedBounds(page);
    EXPECT_NEAR(inked.left(), 0, 1);
    EXPECT_NEAR(inked.right(), 499, 1);
    EXPECT_NEAR(inked.top(), 100, 1);
    EXPECT_NEAR(inked.bottom(), 1099, 1);
    // Only the right half of the surface (blue) is on the page.
    for (const QPoint p : { QPoint(2, 110), QPoint(250, 600), QPoint(495, 1090) }) {
        EXPECT_LT(qRed(page.pixel(p)), 5) << p.x() << "," << p.y();
        EXPECT_GT(qBlue(page.pixel(p)), 250) << p.x() << "," << p.y();
    }
}

TEST_F(PageSurfacePrint, DestinationOffThePagePrintsNothing)
{
    // The destination spans x = -1200 to -201, wholly left of the page, so no ink may appear.
    const QImage page = print(QRect(-1200, 100, 1000, 1000));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(ImageProbe::inkedCount(page), 0);
}

TEST_F(PageSurfacePrint, MonochromePrinterGetsGreyLevels)
{
    const QImage page = print(QRect(100, 100, 400, 400), true);
    ASSERT_FALSE(page.isNull());
    // Red: 0.3 x 255 = 76.5, rounded half to even; blue: 0.11 x 255 = 28.05.
    const QRgb red = page.pixel(150, 300);
    const QRgb blue = page.pixel(450, 300);
    // Equal red, green and blue channels show that the page holds a grey level rather than a
    // colour.
    EXPECT_EQ(qRed(red), qGreen(red));
    EXPECT_EQ(qRed(red), qBlue(red));
    EXPECT_NEAR(qRed(red), 76, 1);
    EXPECT_NEAR(qRed(blue), 28, 1);
}
