/*
 * Checks the bitmap loading and drawing helpers against files made by the fixture's converter.
 * LoadBitmapFile scales a picture down when it exceeds twice the given screen size and keeps files
 * with the .bmt suffix at their own size. It returns a 50 x 50 crossed placeholder for a file it
 * cannot read or find. StretchBitmapToCanvas is checked on a two-pixel bitmap drawn into a
 * rectangle of a blank image.
 */
#include "imaging/LoadBitmapFile.h"

#include "MagickFiles.h"
#include "imaging/StretchBitmapToCanvas.h"
#include "platform/Canvas.h"
#include "support/ImageProbe.h"
#include "support/QtPrinters.h"

#include <QFile>

#include <gtest/gtest.h>

using LoadBitmapFileTest = MagickFilesTest;

TEST_F(LoadBitmapFileTest, PicturesBeyondTwiceTheScreenAreReduced)
{
    const QString big = convert(QStringLiteral("-size 5000x3000 gradient:red-blue").split(QLatin1Char(' ')),
        QStringLiteral("big.png"));
    // Twice 1024 x 768 is 2048 x 1536. The scale is set by the width: 2048 / 5000 = 0.4096, and
    // 3000 x 0.4096 = 1228.8 rounds to 1229. An image of exactly 2048 x 1536 is kept as it is.
    const QImage image = LoadBitmapFile(big, QSize(1024, 768));
    EXPECT_EQ(image.size(), QSize(2048, 1229));
    // Reduced, not cropped: the gradient still runs from red to blue.
    EXPECT_GT(qRed(image.pixel(1000, 2)), 200);
    EXPECT_GT(qBlue(image.pixel(1000, 1226)), 200);

    const QString small = convert(
        QStringLiteral("-size 2048x1536 xc:white").split(QLatin1Char(' ')), QStringLiteral("fits.png"));
    EXPECT_EQ(LoadBitmapFile(small, QSize(1024, 768)).size(), QSize(2048, 1536));
}

TEST_F(LoadBitmapFileTest, PlainBitmapNamesLoadAtTheirOwnSize)
{
    const QString bmt = convert(QStringLiteral("-size 300x10 xc:blue").split(QLatin1Char(' ')),
        QStringLiteral("tile.bmt"), QStringLiteral("BMP3"));
    // The 300-pixel width exceeds twice the 100-pixel screen, yet the .bmt file is not reduced.
    const QImage image = LoadBitmapFile(bmt, QSize(100, 100));
    EXPECT_EQ(image.size(), QSize(300, 10));
    EXPECT_EQ(image.pixel(150, 5), qRgb(0, 0, 255));
}

TEST_F(LoadBitmapFileTest, UnreadableFileGivesTheCrossedPlaceholder)
{
    QFile text(path(QStringLiteral("photo.jpg")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no JPEG here");
    text.close();
    const QImage image = LoadBitmapFile(text.fileName(), QSize(1024, 768));
    ASSERT_EQ(image.size(), QSize(50, 50));
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(image.pixel(i, 0), black);
        EXPECT_EQ(image.pixel(i, 49), black);
        EXPECT_EQ(image.pixel(0, i), black);
        EXPECT_EQ(image.pixel(49, i), black);
        EXPECT_EQ(image.pixel(i, i), black);
        EXPECT_EQ(image.pixel(i, 49 - i), black);
    }
    EXPECT_EQ(image.pixel(10, 20), white);
    EXPECT_EQ(image.pixel(30, 5), white);
    // The four border lines share their corners, giving 4 x 49 pixels. Each diagonal adds 48
    // beyond the two corners it touches: 196 + 96 = 292.
    EXPECT_EQ(ImageProbe::inkedCount(image), 4 * 49 + 2 * 48);
    EXPECT_EQ(LoadBitmapFile(path(QStringLiteral("missing.png")), QSize(1024, 768)), image);
}

TEST(StretchBitmapToCanvas, DrawsTheWholeBitmapIntoTheRectangle)
{
    QImage bitmap(2, 1, QImage::Format_RGB32);
    bitmap.setPixel(0, 0, qRgb(255, 0, 0));
    bitmap.setPixel(1, 0, qRgb(0, 0, 255));
    QImage target = ImageProbe::blank(20, 20);
    {
        TCanvas canvas(&target);
        EXPECT_TRUE(StretchBitmapToCanvas(canvas, bitmap, QRect(4, 5, 10, 3)));
        EXPECT_FALSE(StretchBitmapToCanvas(canvas, QImage(), QRect(0, 0, 5, 5)));
    }
    // The null bitmap returns false and draws nothing, so the inked area is exactly the first
    // rectangle, red at its left end and blue at its right.
    EXPECT_EQ(ImageProbe::inkedBounds(target), QRect(4, 5, 10, 3));
    EXPECT_EQ(target.pixel(4, 5), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(13, 7), qRgb(0, 0, 255));
}
