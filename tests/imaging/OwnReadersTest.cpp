// The PCX and Targa readers of our own, checked against an independent
// reader (netpbm) on files ImageMagick wrote and on crafted layouts.
#include "MagickFiles.h"
#include "imaging/PcxDecoder.h"
#include "imaging/PictureDecoder.h"
#include "imaging/TgaDecoder.h"

#include <QFile>
#include <QProcess>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

namespace {

// netpbm's reading of a PCX or Targa file.
QImage decodeWithNetpbm(const QString &path)
{
    // The converter is picked by file extension: tgatoppm for names ending in .tga, pcxtoppm for
    // everything else.
    QProcess process;
    const bool targa = path.endsWith(QLatin1String(".tga"));
    process.start(targa ? QStringLiteral("tgatoppm") : QStringLiteral("pcxtoppm"), { path });
    // A converter that is missing, hangs past 60 seconds or exits with an error yields a null
    // image, which expectSamePixels rejects, so the test fails instead of comparing against
    // nothing.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    // The PPM it writes on standard output is brought to RGB32 so its QRgb values compare directly
    // with ours.
    return QImage::fromData(process.readAllStandardOutput(), "PPM").convertToFormat(QImage::Format_RGB32);
}

QImage decodeOurs(const QString &path)
{
    // Our reading goes through the PictureDecoder entry point and is brought to the same RGB32
    // format as the netpbm reading.
    return PictureDecoder().DecodeFile(path).toImage().convertToFormat(QImage::Format_RGB32);
}

void expectSamePixels(const QImage &actual, const QImage &expected)
{
    // A null reference stops the check first; then sizes must match and pixels are compared row by
    // row, stopping at the first difference and reporting its column and row.
    ASSERT_FALSE(expected.isNull());
    ASSERT_EQ(actual.size(), expected.size());
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            ASSERT_EQ(actual.pixel(x, y), expected.pixel(x, y)) << "at " << x << "," << y;
}

// Run-length codes one stream of plane bytes the way PC Paintbrush does.
QByteArray runLengthCoded(const QByteArray &raw)
{
    QByteArray out;
    for (qsizetype i = 0; i < raw.size();) {
        qsizetype run = 1;
        // A run grows while the next byte repeats, up to 63 bytes, the most the low six bits of a
        // count byte can hold: 0xC0 | 63 is 0xFF.
        while (i + run < raw.size() && raw[i + run] == raw[i] && run < 63)
            ++run;
        // A count byte is written for any run longer than one and also for a single byte whose top
        // two bits are both set, since a bare 0xC5 would read as a count; it becomes 0xC1 0xC5,
        // while a lone 0x41 stays bare.
        if (run > 1 || (uchar(raw[i]) & 0xC0) == 0xC0)
            out.append(char(0xC0 | run));
        out.append(raw[i]);
        i += run;
    }
    return out;
}

// One crafted layout: bits per pixel in each plane, the number of planes, and whether run coding
// spans the whole picture rather than each line.
struct PcxLayout
{
    const char *name;
    int bits;
    int planes;
    bool runsCrossLines;
};

// Lets GoogleTest print a layout by its name in failure messages.
void PrintTo(const PcxLayout &l, std::ostream *os)
{
    *os << l.name;
}

// A PCX file of 13 x 5 pixels whose colour index at (x, y) is index(x, y).
QByteArray pcxFile(const PcxLayout &layout, const std::function<int(int, int)> &index)
{
    constexpr int Width = 13;
    constexpr int Height = 5;
    // Each plane line holds Width * bits bits, rounded up to a whole even number of bytes: for 13
    // pixels, 1 bit gives 2 bytes, 2 bits give 4 and 4 bits give 8.
    const int bytesPerLine = ((Width * layout.bits + 15) / 16) * 2;
    QByteArray header(PcxDecoder::HeaderSize, '\0');
    auto *h = reinterpret_cast<uchar *>(header.data());
    // The first three bytes are the PCX header's fixed marker, version and encoding fields; the
    // size fields at 8 and 10 hold the last column and row, 12 and 4, with the zero-filled origin
    // fields before them.
    h[0] = 0x0A;
    h[1] = 5;
    h[2] = 1;
    h[3] = uchar(layout.bits);
    qToLittleEndian<quint16>(Width - 1, h + 8);
    qToLittleEndian<quint16>(Height - 1, h + 10);
    for (int i = 0; i < 16; ++i) { // a palette no default would match
        // Entry i takes three bytes from offset 16 on; entry 1, for example, is 17, 242, 97.
        h[16 + 3 * i] = uchar(17 * i);
        h[17 + 3 * i] = uchar(255 - 13 * i);
        h[18 + 3 * i] = uchar((i * 97) % 256);
    }
    // The plane count at 65 and the bytes per plane line at 66 tell the reader how to split each
    // decoded line.
    h[65] = uchar(layout.planes);
    qToLittleEndian<quint16>(quint16(bytesPerLine), h + 66);

    QByteArray data;
    QByteArray all;
    for (int y = 0; y < Height; ++y) {
        // One decoded line is all planes back to back, each bytesPerLine long and zero past the
        // last pixel.
        QByteArray line(bytesPerLine * layout.planes, '\0');
        for (int x = 0; x < Width; ++x) {
            const int value = index(x, y);
            if (layout.planes == 1) {
                // With a single plane several pixels share a byte, leftmost in the high bits: at 2
                // bits, x = 5 lands in byte 1 shifted left by 4.
                const int perByte = 8 / layout.bits;
                line[x / perByte]
                    = char(uchar(line[x / perByte]) | (value << (8 - layout.bits * (x % perByte + 1))));
                continue;
            }
            // With several planes each holds one bit per pixel; bit p of the index is set in plane
            // p's stretch of the line, most significant bit first, so index 5 at x = 0 sets 0x80
            // in planes 0 and 2.
            for (int plane = 0; plane < layout.planes; ++plane)
                if (value & (1 << plane))
                    line[plane * bytesPerLine + x / 8]
                        = char(uchar(line[plane * bytesPerLine + x / 8]) | (0x80 >> (x % 8)));
        }
        // Both the plain line and its run-coded form are kept, so either coding can be chosen once
        // all lines are built.
        all += line;
        data += runLengthCoded(line);
    }
    // Coding all lines as one stream lets a run cover the end of one line and the start of the
    // next.
    return header + (layout.runsCrossLines ? runLengthCoded(all) : data);
}

} // namespace

class PcxLayouts : public MagickFilesTest, public ::testing::WithParamInterface<PcxLayout>
{
};

TEST_P(PcxLayouts, DecodeAsNetpbmDoes)
{
    const PcxLayout layout = GetParam();
    // Indices cycle through every colour the layout holds: 2 for Mono, 4 for FourColours, 8 for
    // three planes and 16 for the four-bit and four-plane layouts.
    const int colors = 1 << (layout.bits * layout.planes);
    QFile file(path(QStringLiteral("crafted.pcx")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // (x + 3y) % colors shifts the pattern by three each row, so rows differ and every index
    // appears; at 16 colours row 1 starts at 3.
    file.write(pcxFile(layout, [colors](int x, int y) { return (x + 3 * y) % colors; }));
    file.close();
    expectSamePixels(decodeOurs(file.fileName()), decodeWithNetpbm(file.fileName()));
}

// Each layout runs as its own test, named by its name field.
INSTANTIATE_TEST_SUITE_P(Crafted, PcxLayouts,
    ::testing::Values(PcxLayout { "Mono", 1, 1, false }, PcxLayout { "FourColours", 2, 1, false },
        PcxLayout { "SixteenColoursPacked", 4, 1, false }, PcxLayout { "EgaPlanes", 1, 4, false },
        PcxLayout { "EightColourPlanes", 1, 3, false }, PcxLayout { "RunsAcrossLines", 1, 4, true }),
    [](const auto &info) { return std::string(info.param.name); });

using OwnReadersTest = MagickFilesTest;

TEST_F(OwnReadersTest, PcxFromImageMagickDecodesAsNetpbmDoes)
{
    // The black-and-white picture is first written as a palette BMP3 file, and mono.pcx is
    // converted from that file rather than from the arguments.
    const QString bmp1 = convert(blackWhite() << QStringLiteral("-type") << QStringLiteral("palette"),
        QStringLiteral("bw.bmp"), QStringLiteral("BMP3"));
    const QStringList sources {
        convert({ bmp1 }, QStringLiteral("mono.pcx")),
        convert(
            quadrants() << QStringLiteral("-type") << QStringLiteral("palette"), QStringLiteral("pal.pcx")),
        convert(
            QStringLiteral("-size 40x30 plasma:red-blue").split(QLatin1Char(' ')), QStringLiteral("rgb.pcx")),
    };
    for (const QString &source : sources) {
        // SCOPED_TRACE names the file in any failure inside the loop.
        SCOPED_TRACE(source.toStdString());
        expectSamePixels(decodeOurs(source), decodeWithNetpbm(source));
    }
}

TEST_F(OwnReadersTest, PcxAlphaPlaneIsLaidOntoWhite)
{
    // netpbm lays alpha onto black, so ImageMagick's own flattening is the reference here.
    const QString pcx = convert(QStringLiteral("-size 40x30 plasma:red-blue -alpha on -channel A "
                                               "-evaluate set 40% +channel")
                                    .split(QLatin1Char(' ')),
        QStringLiteral("rgba.pcx"));
    // ImageMagick flattens the PCX it wrote onto white, and that PNG is the reference.
    const QString flat
        = convert({ pcx, QStringLiteral("-background"), QStringLiteral("white"), QStringLiteral("-flatten") },
            QStringLiteral("flat.png"));
    // Only the red channel is compared, with a difference of one step allowed.
    const QImage ours = decodeOurs(pcx);
    const QImage reference = QImage(flat).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(ours.size(), reference.size());
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x)
            ASSERT_LE(std::abs(qRed(ours.pixel(x, y)) - qRed(reference.pixel(x, y))), 1) << x << "," << y;
}

// ImageMagick writes these; it reads them back in file order and keeps the
// corner of origin as a tag, so netpbm is the reference for the picture.
TEST_F(OwnReadersTest, TargaVariantsDecodeAsNetpbmDoes)
{
    // A plasma gives smooth true-colour content; the variants below write it and the palette
    // quadrants picture plain, with RLE, as grey and stored top-down.
    const QStringList plasma = QStringLiteral("-size 37x23 plasma:green-yellow").split(QLatin1Char(' '));
    struct Variant
    {
        QStringList args;
        QString name;
    };
    const QList<Variant> variants {
        { quadrants(), QStringLiteral("mapped.tga") },
        { plasma, QStringLiteral("true.tga") },
        { plasma + QStringList { QStringLiteral("-compress"), QStringLiteral("RLE") },
            QStringLiteral("rle.tga") },
        { quadrants() + QStringList { QStringLiteral("-compress"), QStringLiteral("RLE") },
            QStringLiteral("mapped-rle.tga") },
        { plasma + QStringList { QStringLiteral("-colorspace"), QStringLiteral("gray") },
            QStringLiteral("grey.tga") },
        { plasma + QStringList { QStringLiteral("-orient"), QStringLiteral("TopLeft") },
            QStringLiteral("topdown.tga") },
    };
    for (const Variant &v : variants) {
        SCOPED_TRACE(v.name.toStdString());
        const QString tga = convert(v.args, v.name);
        expectSamePixels(decodeOurs(tga), decodeWithNetpbm(tga));
    }
}

TEST(TgaDecoder, AlphaIsLaidOntoWhiteWhenTheFileDeclaresIt)
{
    // A hand-built 2 x 1 file: uncompressed true-colour type 2 at offset 2, width 2 at 12, height
    // 1 at 14 and 32 bits per pixel at 16, the rest of the header zero.
    QByteArray file(TgaDecoder::HeaderSize, '\0');
    file[2] = 2;
    file[12] = 2;
    file[14] = 1;
    file[16] = 32;
    file[17] = 8; // eight alpha bits, bottom-up
    // Pixel bytes run blue, green, red, alpha.
    file += QByteArray("\x00\x00\xFF\x00"
                       "\x00\x00\xFF\xFF",
        8); // transparent red, opaque red
    // Repacking at 24 bits keeps no alpha, so the first pixel shows what the decoder laid under
    // the transparent red: white rather than red or black.
    const QImage image = PackedDib::fromImage(TgaDecoder::Decode(file, 100), 24).toImage();
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(1, 0), qRgb(255, 0, 0));
}
