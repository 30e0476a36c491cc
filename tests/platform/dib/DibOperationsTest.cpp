/*
 * Tests DibOperations on PackedDib blocks built from QImages: quarter-turn rotation, resampling,
 * bit-depth conversion and fitting a size into a box. Results are read back with toImage() to
 * check where pixels land, or compared byte for byte through bytes() when two operations must
 * produce the same block. Rotation tests trace every source pixel to its expected position, so a
 * row or column that has been mirrored or shifted fails at that pixel.
 */
#include "platform/dib/DibOperations.h"

#include "DibTestImages.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(DibOperations, QuarterTurnsMovePixelsClockwise)
{
    const QImage source = DistinctColors(4, 3);
    const PackedDib dib = PackedDib::fromImage(source);
    const QImage r90 = DibOperations::rotated(dib, 90).toImage();
    const QImage r180 = DibOperations::rotated(dib, 180).toImage();
    const QImage r270 = DibOperations::rotated(dib, 270).toImage();
    ASSERT_EQ(r90.size(), QSize(3, 4));
    ASSERT_EQ(r180.size(), QSize(4, 3));
    ASSERT_EQ(r270.size(), QSize(3, 4));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Each source pixel of the 4 x 3 image has a distinct colour, so one colour identifies
            // exactly one position in every rotated result.
            const QRgb c = source.pixel(x, y);
            EXPECT_EQ(r90.pixel(2 - y, x), c); // the top-left corner goes to the top-right
            // A half turn maps (x, y) to (3 - x, 2 - y), so (0, 0) lands at (3, 2), the
            // bottom-right corner.
            EXPECT_EQ(r180.pixel(3 - x, 2 - y), c);
            // Three quarter turns map (x, y) to (y, 3 - x) in the 3 x 4 result, so (0, 0) lands at
            // (0, 3), the bottom-left corner.
            EXPECT_EQ(r270.pixel(y, 3 - x), c);
        }
    }
    // Angles are reduced to a quarter turn before rotating: -90 must give the same bytes as 270,
    // 450 the same as 90, and 0 must return the input bytes unchanged.
    EXPECT_EQ(DibOperations::rotated(dib, -90).bytes(), DibOperations::rotated(dib, 270).bytes());
    EXPECT_EQ(DibOperations::rotated(dib, 450).bytes(), DibOperations::rotated(dib, 90).bytes());
    EXPECT_EQ(DibOperations::rotated(dib, 0).bytes(), dib.bytes());
    // An angle that is not a multiple of 90 gives a null DIB rather than an approximate turn.
    EXPECT_TRUE(DibOperations::rotated(dib, 45).isNull());
}

TEST(DibOperations, TurningKeepsBitCountAndColourTable)
{
    // The image is always built as Indexed8 but packed at 1, 4 or 8 bits, with a table of 2, 16 or
    // 256 entries.
    for (const int bits : { 1, 4, 8 }) {
        QImage image(9, 5, QImage::Format_Indexed8);
        const int colors = 1 << bits;
        QList<QRgb> table;
        for (int i = 0; i < colors; ++i)
            table.append(qRgb(i, 255 - i, (i * 7) % 256));
        image.setColorTable(table);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 9; ++x)
                image.setPixel(x, y, uint((x + y * 9) % colors));
        const PackedDib dib = PackedDib::fromImage(image, bits);
        const PackedDib turned = DibOperations::rotated(dib, 90);
        EXPECT_EQ(turned.bitCount(), bits);
        EXPECT_EQ(turned.colorTable(), dib.colorTable());
        // A 9 x 5 image turned clockwise becomes 5 x 9, and source (8, 0) maps to (5 - 1 - 0, 8) =
        // (4, 8). Comparing colours, not indices, also checks that the table still matches the
        // pixels.
        EXPECT_EQ(turned.toImage().pixel(4, 8), image.pixel(8, 0)) << bits;
    }
}

TEST(DibOperations, ReducingAveragesInsteadOfPickingPixels)
{
    // One-pixel black and white checks: picking pixels gives black or white,
    // averaging gives the grey the eye sees.
    QImage checks(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            checks.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    // Each of the 16 x 16 target pixels covers a 4 x 4 block of 8 black and 8 white source pixels,
    // so the mean is 127.5.
    const PackedDib reduced = DibOperations::resampled(PackedDib::fromImage(checks), QSize(16, 16));
    ASSERT_EQ(reduced.size(), QSize(16, 16));
    EXPECT_EQ(reduced.bitCount(), 24);
    const QImage image = reduced.toImage();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_NEAR(qGray(image.pixel(x, y)), 127, 3) << x << "," << y;
}

TEST(DibOperations, ResamplingRefusesEmptyTargets)
{
    const PackedDib dib = PackedDib::fromImage(DistinctColors(4, 4));
    // A zero width is refused even when the other side is positive.
    EXPECT_TRUE(DibOperations::resampled(dib, QSize(0, 3)).isNull());
    // A default-constructed PackedDib is null, and resampling it gives null as well.
    EXPECT_TRUE(DibOperations::resampled(PackedDib(), QSize(3, 3)).isNull());
}

TEST(DibOperations, OneBitToFourAndBackIsLossless)
{
    QImage mono(11, 3, QImage::Format_Mono);
    mono.setColorTable({ qRgb(0, 0, 0), qRgb(255, 255, 255) });
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 11; ++x)
            mono.setPixel(x, y, uint((x * y) % 2));
    const PackedDib one = PackedDib::fromImage(mono, 1);
    const PackedDib four = DibOperations::converted(one, 4);
    EXPECT_EQ(four.bitCount(), 4);
    EXPECT_EQ(four.toImage().convertToFormat(QImage::Format_RGB32),
        one.toImage().convertToFormat(QImage::Format_RGB32));
    // Converting back to 1 bit must reproduce the original block exactly, including row padding
    // and the two-entry table.
    EXPECT_EQ(DibOperations::converted(four, 1).bytes(), one.bytes());
}

TEST(DibOperations, FittingKeepsTheAspectRatio)
{
    const QSize box(2048, 1536);
    // The scale is the smaller of the two box ratios: 2048 / 5000 = 0.4096 beats 1536 / 3000 =
    // 0.512, so 3000 * 0.4096 = 1228.8 rounds to 1229.
    EXPECT_EQ(DibOperations::fittedInto({ 5000, 3000 }, box), QSize(2048, 1229));
    // Here the height limits: 1536 / 4000 = 0.384, and 1000 * 0.384 = 384.
    EXPECT_EQ(DibOperations::fittedInto({ 1000, 4000 }, box), QSize(384, 1536));
    EXPECT_EQ(DibOperations::fittedInto({ 2048, 1536 }, box), QSize(2048, 1536));
    // A size that already fits is returned as is and is not enlarged.
    EXPECT_EQ(DibOperations::fittedInto({ 300, 200 }, box), QSize(300, 200));
    // The scaled height 1 * 0.02048 would round to 0; it stays 1, so no side collapses to zero.
    EXPECT_EQ(DibOperations::fittedInto({ 100000, 1 }, box), QSize(2048, 1));
}
