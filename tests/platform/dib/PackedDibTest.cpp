/*
 * Tests PackedDib, a block made of a 40-byte header, a colour table and bottom-up, 4-byte-padded
 * rows. The tests check the 24-bit layout, round trips for each supported bit count through QImage
 * and through a BMP file read back by Qt, how 16-bit pixels are read, that copies are independent,
 * and reduction of full colour to 16 colours. fromBytes is tested against blocks from
 * mutatedBlock, which builds a valid 8-bit block, lets a lambda alter the header or the bytes, and
 * then writes the header back over the start.
 */
#include "platform/dib/PackedDib.h"

#include "DibTestImages.h"
#include "support/QtPrinters.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Reads the little-endian 32-bit fields of the BMP file header, such as the file size at offset 2
// and the pixel offset at offset 10.
quint32 le32(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

// Builds an Indexed8 image whose table holds exactly |colors| entries; callers pass at most 256.
QImage indexedPattern(int width, int height, int colors)
{
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < colors; ++i)
        table.append(qRgb((i * 53) % 256, (i * 101) % 256, 255 - i));
    image.setColorTable(table);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, uint((x * 3 + y * 5) % colors));
    return image;
}

// Compares sizes first so pixel() never reads outside the smaller image. ASSERT stops at the first
// mismatch and reports its coordinates.
void expectSamePixels(const QImage &actual, const QImage &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            ASSERT_EQ(actual.pixel(x, y), expected.pixel(x, y)) << "at " << x << "," << y;
}

} // namespace

TEST(PackedDib, TwentyFourBitRowsArePaddedAndStoredBottomUp)
{
    const QImage image = DistinctColors(3, 2);
    const PackedDib dib = PackedDib::fromImage(image);
    const BitmapInfoHeader h = dib.header();
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 3);
    EXPECT_EQ(h.biHeight, 2);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 24);
    // Row size is rounded up to a multiple of 4 bytes.
    EXPECT_EQ(dib.stride(), 12); // 9 bytes of pixels padded to 12
    // biSizeImage is stride times height: 12 * 2 = 24.
    EXPECT_EQ(h.biSizeImage, 24u);
    // A 24-bit block has no colour table, so pixels start right after the 40-byte header.
    EXPECT_EQ(dib.pixelOffset(), 40);
    EXPECT_EQ(dib.bytes().size(), 40 + 24);
    // The first stored row is the picture's bottom row, blue-green-red.
    const auto *firstStored = reinterpret_cast<const uchar *>(dib.bytes().constData()) + 40;
    // In a two-row image, y = 1 is the bottom row, which a bottom-up DIB stores first.
    const QRgb bottomLeft = image.pixel(0, 1);
    EXPECT_EQ(firstStored[0], qBlue(bottomLeft));
    EXPECT_EQ(firstStored[1], qGreen(bottomLeft));
    EXPECT_EQ(firstStored[2], qRed(bottomLeft));
}

struct BitCountCase
{
    int bitCount;
    int colors; // 0: full colour
    // The table is always full size for its bit count at 4 bytes per entry, so 5 used colours at 4
    // bits still take 16 * 4 = 64 bytes.
    int colorTableBytes;
};

class PackedDibBitCounts : public ::testing::TestWithParam<BitCountCase>
{
};

TEST_P(PackedDibBitCounts, RoundTripThroughImageAndBmpFile)
{
    const BitCountCase c = GetParam();
    const QImage source = c.colors ? indexedPattern(13, 7, c.colors) : DistinctColors(13, 7);
    const PackedDib dib = PackedDib::fromImage(source, c.bitCount);
    ASSERT_FALSE(dib.isNull());
    EXPECT_EQ(dib.bitCount(), c.bitCount);
    EXPECT_EQ(dib.header().colorTableBytes(), c.colorTableBytes);
    // Equal pixels also prove that indices were looked up in the right table entries.
    expectSamePixels(dib.toImage(), source);

    // Qt's BMP reader is an independent check of the file layout.
    const QByteArray bmp = dib.toBmpFile();
    EXPECT_EQ(bmp.left(2), QByteArray("BM"));
    EXPECT_EQ(le32(bmp, 2), quint32(bmp.size()));
    // The pixel offset is the 14-byte file header plus the 40-byte header plus the table, for
    // example 14 + 40 + 1024 = 1078 at 8 bits.
    EXPECT_EQ(le32(bmp, 10), quint32(14 + 40 + c.colorTableBytes));
    expectSamePixels(QImage::fromData(bmp, "BMP"), source);
}

INSTANTIATE_TEST_SUITE_P(All, PackedDibBitCounts,
    ::testing::Values(BitCountCase { 1, 2, 8 }, BitCountCase { 4, 16, 64 }, BitCountCase { 4, 5, 64 },
        BitCountCase { 8, 256, 1024 }, BitCountCase { 8, 20, 1024 }, BitCountCase { 24, 0, 0 },
        BitCountCase { 32, 0, 0 }),
    [](const auto &info) {
        // Gives names such as "4Bits5Colors", so the two 4-bit and the two 8-bit cases stay apart.
        return std::to_string(info.param.bitCount) + "Bits" + std::to_string(info.param.colors) + "Colors";
    });

TEST(PackedDib, SixteenBitDibsReadAsFiveFiveFive)
{
    PackedDib dib = PackedDib::create(2, 1, 16);
    ASSERT_FALSE(dib.isNull());
    // 0x7C00 sets the five red bits (bits 10 to 14) of a 5-5-5 pixel and 0x001F the five blue
    // bits. The value is stored low byte first, as the DIB stores it.
    qToLittleEndian<quint16>(0x7C00, dib.scanLine(0)); // pure red
    qToLittleEndian<quint16>(0x001F, dib.scanLine(0) + 2); // pure blue
    const QImage image = dib.toImage();
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    // A full five-bit channel (31) must read as 255, not as 31 * 8 = 248.
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 255));
}

TEST(PackedDib, CopiesAreIndependent)
{
    PackedDib a = PackedDib::fromImage(DistinctColors(2, 2));
    // Writing through a's scanLine must leave b's bytes as they were.
    const PackedDib b = a;
    a.scanLine(0)[0] = 0x55;
    EXPECT_NE(a.bytes(), b.bytes());
}

TEST(PackedDib, FullColourReducedToFourBitsUsesTheStandardSixteen)
{
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 0, 255));
    // Pure red and pure blue are among the standard 16 colours, so they must come back exactly.
    const PackedDib dib = PackedDib::fromImage(image, 4);
    ASSERT_EQ(dib.bitCount(), 4);
    EXPECT_EQ(dib.toImage().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(dib.toImage().pixel(1, 0), qRgb(0, 0, 255));
}

namespace {

// A valid 8-bit DIB block of 5 x 3 pixels with 4 colours, then |mutate|d.
QByteArray mutatedBlock(const std::function<void(BitmapInfoHeader &, QByteArray &)> &mutate)
{
    // Fields not set here keep their defaults, which must already form a valid header.
    BitmapInfoHeader h;
    h.biWidth = 5;
    h.biHeight = 3;
    h.biBitCount = 8;
    h.biClrUsed = 4;
    // Four table entries of 0x7f bytes (16 bytes), then three rows of 5 one-byte pixels padded to
    // 8 (24 bytes), each pixel being index 1.
    QByteArray block = h.toBytes() + QByteArray(4 * 4, '\x7f') + QByteArray(8 * 3, '\x01');
    mutate(h, block);
    // The header is written back after |mutate|, so header changes take effect, while byte changes
    // to the rest survive.
    block.replace(0, BitmapInfoHeader::Size, h.toBytes());
    return block;
}

} // namespace

TEST(PackedDib, AcceptsABlockWithAShortColourTable)
{
    const PackedDib dib = PackedDib::fromBytes(mutatedBlock([](auto &, auto &) {}));
    ASSERT_FALSE(dib.isNull());
    // The table is only as long as biClrUsed says: 4 * 4 bytes, not 1024.
    EXPECT_EQ(dib.pixelOffset(), 40 + 16);
    EXPECT_EQ(dib.colorTable().size(), 4);
    // Index 1 selects an entry whose bytes are all 0x7f, giving grey.
    EXPECT_EQ(dib.toImage().pixel(4, 2), qRgb(0x7f, 0x7f, 0x7f));
}

TEST(PackedDib, RefusesBlocksItCannotHold)
{
    using Mutation = std::function<void(BitmapInfoHeader &, QByteArray &)>;
    const std::vector<std::pair<const char *, Mutation>> cases {
        { "header of another size",
            [](auto &h, auto &) {
                h.biSize = 12;
            } },
        { "no width",
            [](auto &h, auto &) {
                h.biWidth = 0;
            } },
        { "top-down rows",
            [](auto &h, auto &) {
                h.biHeight = -3;
            } },
        { "two planes",
            [](auto &h, auto &) {
                h.biPlanes = 2;
            } },
        { "two bits",
            [](auto &h, auto &) {
                h.biBitCount = 2;
            } },
        { "run-length coded",
            [](auto &h, auto &) {
                h.biCompression = 1;
            } },
        { "more colours than 8 bits hold",
            [](auto &h, auto &) {
                // 257 entries is more than 2^8 = 256.
                h.biClrUsed = 257;
            } },
        { "huge width",
            [](auto &h, auto &) {
                // A row this wide needs far more bytes than the block holds.
                h.biWidth = 0x7fffffff;
            } },
        { "rows cut short",
            [](auto &, auto &b) {
                // The rows end one byte short of 3 * 8.
                b.chop(1);
            } },
        { "only a header",
            [](auto &, auto &b) {
                b.truncate(BitmapInfoHeader::Size);
            } },
    };
    for (const auto &[name, mutate] : cases)
        EXPECT_TRUE(PackedDib::fromBytes(mutatedBlock(mutate)).isNull()) << name;
    // 39 bytes cannot hold even the 40-byte header.
    EXPECT_TRUE(PackedDib::fromBytes(QByteArray(39, '\0')).isNull());
}
