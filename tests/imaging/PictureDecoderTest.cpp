/*
 * Checks that PictureDecoder::DecodeFile turns pictures written by ImageMagick in many formats
 * into a PackedDib with the expected size, bit depth and colours, and that it refuses oversized,
 * non-picture and missing files. A parameterised suite builds each input through the fixture's
 * convert helper. It starts from either the quadrants or the black-and-white argument list, adds
 * the case's extra arguments, and then samples pixels at fixed probe points within a tolerance.
 * Further fixture tests cover colour tables, multi-page TIFF, transparency, the pixel limit,
 * misnamed files and the list of supported suffixes.
 */
#include "imaging/PictureDecoder.h"

#include "MagickFiles.h"
#include "support/QtPrinters.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// A pixel position in the decoded picture and the colour expected there.
struct Probe
{
    int x;
    int y;
    QRgb color;
};

// These are the centres of the four 24x16 quadrants of the 48x32 picture: (12, 8) is the middle of
// the top-left quadrant and (36, 24) of the bottom-right one. Sampling at the centres keeps the
// probes away from the borders between colours.
const QList<Probe> QuadrantProbes { { 12, 8, qRgb(255, 0, 0) }, { 36, 8, qRgb(0, 255, 0) },
    { 12, 24, qRgb(0, 0, 255) }, { 36, 24, qRgb(255, 255, 255) } };
// The black-and-white picture has a black left half and a white right half, so one probe sits
// mid-height in each half.
const QList<Probe> BlackWhiteProbes { { 12, 16, qRgb(0, 0, 0) }, { 36, 16, qRgb(255, 255, 255) } };

// One row of the parameterised suite: how ImageMagick writes the file, and what the decoder must
// give back for it.
struct DecodeCase
{
    const char *name;
    bool quadrants; // else black and white
    const char *extraArgs;
    const char *fileName; // may carry an ImageMagick "FORMAT:" prefix
    int bitCount; // 0: not checked
    // The largest per-channel difference allowed at each probe; among the listed cases only the
    // lossy JPEG has a nonzero tolerance.
    int tolerance;
};

// Lets GoogleTest print a failing parameter by its name instead of dumping the struct's raw bytes;
// argument-dependent lookup finds it in this namespace.
void PrintTo(const DecodeCase &c, std::ostream *os)
{
    *os << c.name;
}

// Measures colour distance as the largest absolute difference in any one channel, ignoring alpha.
// For example, qRgb(250, 10, 0) against qRgb(255, 0, 0) gives max(5, 10, 0) = 10.
int channelDistance(QRgb a, QRgb b)
{
    return std::max(
        { std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)) });
}

void expectColors(const PackedDib &dib, const QList<Probe> &probes, int tolerance)
{
    // Converts once, so every probe reads from the same QImage.
    const QImage image = dib.toImage();
    // Uses EXPECT, not ASSERT, so one failure still lets every other probe be reported, each with
    // the actual pixel printed in hex.
    for (const Probe &p : probes)
        EXPECT_LE(channelDistance(image.pixel(p.x, p.y), p.color), tolerance)
            << "at " << p.x << "," << p.y << ": " << std::hex << image.pixel(p.x, p.y);
}

} // namespace

// Joins the MagickFilesTest helpers (convert, quadrants, blackWhite) with the DecodeCase
// parameter.
class DecodeFormat : public MagickFilesTest, public ::testing::WithParamInterface<DecodeCase>
{
};

TEST_P(DecodeFormat, GivesTheSizeAndColoursImageMagickWrote)
{
    const DecodeCase &c = GetParam();
    QStringList args = c.quadrants ? quadrants() : blackWhite();
    // An empty extraArgs adds nothing; otherwise the string is split on single spaces, so each
    // token becomes one ImageMagick argument.
    if (*c.extraArgs)
        args += QString::fromLatin1(c.extraArgs).split(QLatin1Char(' '));
    const QString spec = QString::fromLatin1(c.fileName);
    // Splits off an optional format prefix. For "BMP3:q.bmp" the colon is at 4, giving the file
    // "q.bmp" and the format "BMP3". For "q.png" indexOf gives -1, so mid(0) keeps the whole name
    // and the format is a null QString.
    const qsizetype colon = spec.indexOf(QLatin1Char(':'));
    const QString file = convert(args, spec.mid(colon + 1), colon > 0 ? spec.left(colon) : QString());

    // A default-constructed decoder, so the default picture limits apply.
    const PackedDib dib = PictureDecoder().DecodeFile(file);
    // Asserting here stops the test before the size and pixel checks run on a null DIB.
    ASSERT_FALSE(dib.isNull());
    EXPECT_EQ(dib.size(), QSize(48, 32));
    // A bitCount of 0 leaves the depth unchecked, as for the PNG, GIF and TIFF cases.
    if (c.bitCount) {
        EXPECT_EQ(dib.bitCount(), c.bitCount);
    }
    expectColors(dib, c.quadrants ? QuadrantProbes : BlackWhiteProbes, c.tolerance);
}

// Each test is named after its case's name field. Pcx24 and Pcx8 write the same q.pcx and differ
// only in -type palette. PngWithAlphaChannel must still come out at 24 bits. PcxUnderAnotherName
// writes PCX data under a .picture name.
INSTANTIATE_TEST_SUITE_P(ImageMagick, DecodeFormat,
    ::testing::Values(DecodeCase { "Bmp24", true, "", "BMP3:q.bmp", 24, 0 },
        DecodeCase { "Bmp4", true, "-type palette", "BMP3:q.bmp", 4, 0 },
        DecodeCase { "Bmp1", false, "-type palette", "BMP3:bw.bmp", 1, 0 },
        DecodeCase { "Png", true, "", "q.png", 0, 0 },
        DecodeCase { "PngWithAlphaChannel", true, "-alpha on", "PNG32:q.png", 24, 0 },
        DecodeCase { "Jpeg", true, "-quality 95", "q.jpg", 24, 24 },
        DecodeCase { "Gif", true, "", "q.gif", 0, 0 }, DecodeCase { "Tiff", true, "", "q.tif", 0, 0 },
        DecodeCase { "WebP", true, "-define webp:lossless=true", "q.webp", 24, 0 },
        DecodeCase { "Ppm", true, "", "q.ppm", 24, 0 }, DecodeCase { "Pgm", false, "", "bw.pgm", 8, 0 },
        DecodeCase { "Pbm", false, "", "bw.pbm", 1, 0 }, DecodeCase { "Pcx24", true, "", "q.pcx", 24, 0 },
        DecodeCase { "Pcx8", true, "-type palette", "q.pcx", 8, 0 },
        DecodeCase { "PcxUnderAnotherName", true, "", "PCX:q.picture", 24, 0 }),
    [](const auto &info) { return std::string(info.param.name); });

using PictureDecoderTest = MagickFilesTest;

// Builds a 23x1 row: a red, a lime and a blue pixel, then a 20-pixel black-to-white gradient,
// reduced to a palette. That makes x = 3 the gradient's black end and x = 22 its white end. Exact
// equality shows the colour table came through unchanged.
TEST_F(PictureDecoderTest, EightBitBmpKeepsItsColourTable)
{
    const QString file
        = convert(QStringLiteral("-size 1x1 xc:red -size 1x1 xc:lime -size 1x1 xc:blue "
                                 "+append -size 20x1 gradient:black-white +append -type palette")
                      .split(QLatin1Char(' ')),
            QStringLiteral("p8.bmp"), QStringLiteral("BMP3"));
    const PackedDib dib = PictureDecoder().DecodeFile(file);
    ASSERT_EQ(dib.bitCount(), 8);
    const QImage image = dib.toImage();
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(2, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(3, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(22, 0), qRgb(255, 255, 255));
}

TEST_F(PictureDecoderTest, FirstPageOfAMultiPageTiff)
{
    // Two images written to one .tif give a two-page file, a 5x3 red page followed by a 7x2 blue
    // one. The decoder must return the first page's size and colour.
    const QString file = convert(QStringLiteral("-size 5x3 xc:red -size 7x2 xc:blue").split(QLatin1Char(' ')),
        QStringLiteral("pages.tif"));
    const PackedDib dib = PictureDecoder().DecodeFile(file);
    EXPECT_EQ(dib.size(), QSize(5, 3));
    EXPECT_EQ(dib.toImage().pixel(2, 1), qRgb(255, 0, 0));
}

TEST_F(PictureDecoderTest, TransparentPixelsBecomeWhite)
{
    // xc:none is a fully transparent canvas, and PNG32 keeps its alpha in the file. The expected
    // white shows that transparent pixels are not decoded as black.
    const QString file = convert(QStringLiteral("-size 4x4 xc:none").split(QLatin1Char(' ')),
        QStringLiteral("clear.png"), QStringLiteral("PNG32"));
    const PackedDib dib = PictureDecoder().DecodeFile(file);
    ASSERT_FALSE(dib.isNull());
    EXPECT_EQ(dib.toImage().pixel(1, 1), qRgb(255, 255, 255));
}

TEST_F(PictureDecoderTest, RefusesPicturesBeyondThePixelLimit)
{
    const QString file = convert(
        QStringLiteral("-size 2000x1000 xc:gray").split(QLatin1Char(' ')), QStringLiteral("big.png"));
    // 2000x1000 is exactly 2,000,000 pixels, so a limit one below refuses the file and a limit
    // equal to it accepts it: the limit is inclusive.
    EXPECT_TRUE(PictureDecoder(PictureLimits { .maxPixels = 1'999'999 }).DecodeFile(file).isNull());
    EXPECT_EQ(
        PictureDecoder(PictureLimits { .maxPixels = 2'000'000 }).DecodeFile(file).size(), QSize(2000, 1000));
}

TEST_F(PictureDecoderTest, MisnamedPicturesAreReadByTheirContent)
{
    // Each file holds PNG data under the suffix of another format; getting the 48x32 size back
    // shows it was read by its contents.
    for (const char *name : { "really-a-png.tga", "really-a-png.pcx", "really-a-png.jpg" }) {
        const QString file = convert(quadrants(), QString::fromLatin1(name), QStringLiteral("PNG"));
        const PackedDib dib = PictureDecoder().DecodeFile(file);
        EXPECT_EQ(dib.size(), QSize(48, 32)) << name;
    }
}

TEST_F(PictureDecoderTest, RejectsWhatIsNoPicture)
{
    // A .jpg name holding plain text, and a path that was never written, must both give a null
    // DIB.
    QFile text(path(QStringLiteral("letter.jpg")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Dear reader, this is not a picture.\n");
    text.close();
    EXPECT_TRUE(PictureDecoder().DecodeFile(text.fileName()).isNull());
    EXPECT_TRUE(PictureDecoder().DecodeFile(path(QStringLiteral("missing.png"))).isNull());
}

// Needs no files, only the static suffix list, which must hold pcx next to the common formats.
TEST(PictureDecoder, ListsThePcxSuffixBesidesQtFormats)
{
    const QStringList suffixes = PictureDecoder::SupportedSuffixes();
    for (const char *s : { "bmp", "jpg", "png", "gif", "tif", "webp", "tga", "pbm", "pgm", "ppm", "pcx" })
        EXPECT_TRUE(suffixes.contains(QLatin1String(s))) << s;
}
