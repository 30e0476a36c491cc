// Damaged and lying picture files: every decode ends, without a crash, with
// either nothing or a picture within the limits. Run under the sanitizers to
// catch what a crash would not show.
#include "MagickFiles.h"
#include "imaging/PictureDecoder.h"
#include "support/FuzzSeed.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// One picture file as written by the fixture. suffix is the text after the file name's last dot
// and is passed to the decoder as its format hint, so p.bmp, p4.bmp and p1.bmp all carry "bmp".
struct Sample
{
    QString suffix;
    QByteArray bytes;
};

// Decodes from a read-only in-memory buffer, so cut and patched copies never touch the disk.
// Without a limits argument, a default-constructed PictureLimits is used.
PackedDib decodeBytes(const QByteArray &bytes, const QString &suffix, const PictureLimits &limits = {})
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return PictureDecoder(limits).Decode(buffer, suffix.toLatin1());
}

// Returns a copy of bytes with value stored at offset in the chosen byte order. A field that would
// run past the end leaves the copy unchanged; for example, a 4-byte value at offset 18 of a
// 20-byte array.
template<typename T> QByteArray patched(QByteArray bytes, qsizetype offset, T value, bool bigEndian = false)
{
    if (offset + qsizetype(sizeof(T)) <= bytes.size()) {
        auto *p = reinterpret_cast<uchar *>(bytes.data()) + offset;
        bigEndian ? qToBigEndian(value, p) : qToLittleEndian(value, p);
    }
    return bytes;
}

// Offset of the width and height fields in the first JPEG frame header.
qsizetype jpegFrameSize(const QByteArray &jpeg)
{
    // Scanning starts after the two-byte start-of-image marker and looks for a baseline (C0) or
    // progressive (C2) frame marker. i + 5 skips the marker, the two-byte length and the precision
    // byte, and i + 9 < size keeps the four size bytes inside the array. Returns -1 when no such
    // marker is found.
    for (qsizetype i = 2; i + 9 < jpeg.size(); ++i)
        if (uchar(jpeg[i]) == 0xFF && (uchar(jpeg[i + 1]) == 0xC0 || uchar(jpeg[i + 1]) == 0xC2))
            return i + 5;
    return -1;
}

} // namespace

class DamagedPicturesTest : public MagickFilesTest
{
protected:
    // Written once for the whole suite; the bytes outlive the test folders.
    const QList<Sample> &samples()
    {
        // The list is function-local and static, so the files are converted only on the first call
        // and every later test reuses the same byte arrays.
        static QList<Sample> cached;
        if (cached.isEmpty())
            cached = writeSamples();
        return cached;
    }

    QList<Sample> writeSamples()
    {
        const QStringList plasma = QStringLiteral("-size 64x48 plasma:red-blue").split(QLatin1Char(' '));
        const QStringList palette = plasma + QStringList { QStringLiteral("-colors"), QStringLiteral("12") };
        const QStringList mono = plasma + QStringList { QStringLiteral("-monochrome") };
        const struct
        {
            QStringList args;
            QString name;
            QString format;
        } files[] = {
            { plasma, QStringLiteral("p.bmp"), QStringLiteral("BMP3") },
            { palette, QStringLiteral("p4.bmp"), QStringLiteral("BMP3") },
            { mono, QStringLiteral("p1.bmp"), QStringLiteral("BMP3") },
            { plasma, QStringLiteral("p.png"), {} },
            { plasma, QStringLiteral("p.jpg"), {} },
            { plasma, QStringLiteral("p.gif"), {} },
            { plasma, QStringLiteral("p.tif"), {} },
            { plasma, QStringLiteral("p.webp"), {} },
            { plasma, QStringLiteral("p.tga"), {} },
            { palette + QStringList { QStringLiteral("-compress"), QStringLiteral("RLE") },
                QStringLiteral("r.tga"), {} },
            { plasma, QStringLiteral("p.ppm"), {} },
            { mono, QStringLiteral("p.pbm"), {} },
            { plasma, QStringLiteral("p.pcx"), {} },
            { palette, QStringLiteral("p8.pcx"), {} },
        };
        QList<Sample> result;
        for (const auto &f : files) {
            QFile file(convert(f.args, f.name, f.format));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << f.name.toStdString();
            const Sample sample { f.name.section(QLatin1Char('.'), -1), file.readAll() };
            // The fuzzer's input is "<suffix>\n<file>".
            saveFuzzSeed(
                QStringLiteral("picture_decoder"), f.name, sample.suffix.toLatin1() + '\n' + sample.bytes);
            result.append(sample);
        }
        return result;
    }

    static void expectBounded(const PackedDib &dib, const PictureLimits &limits)
    {
        if (!dib.isNull()) {
            // The product is taken in 64 bits, because 65535 x 65535 is about 4.29 billion and
            // would overflow int.
            EXPECT_LE(qint64(dib.width()) * dib.height(), limits.maxPixels);
        }
    }
};

TEST_F(DamagedPicturesTest, CutFilesEndCleanly)
{
    const PictureLimits limits { .maxPixels = 1'000'000 };
    for (const Sample &s : samples()) {
        SCOPED_TRACE(s.suffix.toStdString());
        // The intact file must decode first; otherwise a null result from a cut copy would prove
        // nothing. For a file of 60 bytes or fewer, a cut of 60 gives back the whole file, since
        // left() then returns everything.
        ASSERT_FALSE(decodeBytes(s.bytes, s.suffix, limits).isNull());
        for (const qsizetype length : { qsizetype(0), qsizetype(5), qsizetype(20), qsizetype(60),
                 s.bytes.size() / 3, s.bytes.size() / 2, s.bytes.size() - 1 })
            expectBounded(decodeBytes(s.bytes.left(length), s.suffix, limits), limits);
    }
}

TEST_F(DamagedPicturesTest, FlippedBytesEndCleanly)
{
    const PictureLimits limits { .maxPixels = 1'000'000 };
    QRandomGenerator random(20261213);
    for (const Sample &s : samples()) {
        SCOPED_TRACE(s.suffix.toStdString());
        for (int round = 0; round < 40; ++round) {
            QByteArray bytes = s.bytes;
            // Headers hold the interesting fields, so most flips land there.
            const int flips = 1 + int(random.bounded(4));
            for (int i = 0; i < flips; ++i) {
                const qsizetype span = round % 2 ? bytes.size() : std::min<qsizetype>(bytes.size(), 64);
                bytes[random.bounded(int(span))] = char(random.bounded(256));
            }
            expectBounded(decodeBytes(bytes, s.suffix, limits), limits);
        }
    }
}

TEST_F(DamagedPicturesTest, HugeSizesInTheHeaderAreRefused)
{
    QHash<QString, QByteArray> bySuffix;
    // Later samples with the same suffix replace earlier ones, so bmp, tga and pcx end up mapped
    // to p1.bmp, r.tga and p8.pcx.
    for (const Sample &s : samples())
        bySuffix.insert(s.suffix, s.bytes);
    const QByteArray jpeg = bySuffix.value(QStringLiteral("jpg"));
    const qsizetype sof = jpegFrameSize(jpeg);
    ASSERT_GT(sof, 0);
    // The patched offsets are the size fields of each format's header: BMP width 18 and height 22,
    // PNG IHDR width 16 and height 20 (big-endian), the JPEG frame size, GIF screen 6 and 8, PCX
    // Xmax 8 and Ymax 10, and TGA 12 and 14.
    const QList<Sample> liars {
        { QStringLiteral("bmp"),
            patched<qint32>(patched<qint32>(bySuffix.value("bmp"), 18, 60000), 22, 60000) },
        { QStringLiteral("bmp"), patched<qint32>(bySuffix.value("bmp"), 18, 0x7fffffff) },
        { QStringLiteral("png"),
            patched<quint32>(patched<quint32>(bySuffix.value("png"), 16, 100000, true), 20, 100000, true) },
        { QStringLiteral("jpg"),
            patched<quint16>(patched<quint16>(jpeg, sof, 65000, true), sof + 2, 65000, true) },
        { QStringLiteral("gif"),
            patched<quint16>(patched<quint16>(bySuffix.value("gif"), 6, 65535), 8, 65535) },
        { QStringLiteral("pcx"),
            patched<quint16>(patched<quint16>(bySuffix.value("pcx"), 8, 65535), 10, 65535) },
        { QStringLiteral("tga"),
            patched<quint16>(patched<quint16>(bySuffix.value("tga"), 12, 65535), 14, 65535) },
    };
    for (const Sample &s : liars) {
        SCOPED_TRACE(s.suffix.toStdString());
        // Default limits are used here, so the fixed bound of ten million pixels holds whatever
        // the default maximum is. For comparison, 60000 x 60000 claims 3.6 billion pixels.
        const PackedDib dib = decodeBytes(s.bytes, s.suffix);
        expectBounded(dib, PictureLimits());
        EXPECT_LT(qint64(dib.width()) * dib.height(), 10'000'000);
    }
}
