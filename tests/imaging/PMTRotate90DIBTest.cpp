/*
 * Tests the picture holder TPMTRotate90DIB: what it keeps for an imported file or a pasted
 * picture, how it writes and reads its stored block, and how it draws. A stored block is an
 * extension string followed by picture bytes; savedBlock, loadBlock, splitBlock and blockOf move
 * blocks in and out through in-memory QBuffers so tests can inspect or forge them. An imported
 * file is kept as its own bytes plus a copy in the temp folder that goes away with Clear or the
 * holder, while a pasted picture is written as BMP. The drawing tests cover quarter turns, screen
 * cache size, averaging versus picking on reduction, the destination rectangle and printing to
 * PDF.
 */
#include "imaging/PMTRotate90DIB.h"

#include "MagickFiles.h"
#include "core/stream/RawStream.h"
#include "core/stream/StreamError.h"
#include "platform/Canvas.h"
#include "support/ImageProbe.h"
#include "support/QtPrinters.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// An unreadable file gives an empty array, which then differs from any saved bytes.
QByteArray sampleBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// SaveToStream writes into an in-memory buffer, and those bytes are the holder's whole stored
// block.
QByteArray savedBlock(const TPMTRotate90DIB &holder)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    holder.SaveToStream(buffer);
    return buffer.data();
}

// The extension string and the bytes after it.
std::pair<QString, QByteArray> splitBlock(const QByteArray &block)
{
    QBuffer buffer;
    buffer.setData(block);
    buffer.open(QIODevice::ReadOnly);
    // StreamReadString consumes the extension prefix, leaving the buffer at the first picture
    // byte.
    const QString extension = StreamReadString(buffer);
    return { extension, buffer.readAll() };
}

// Returns LoadFromStream's result; a StreamError it throws passes on to the caller.
bool loadBlock(TPMTRotate90DIB &holder, const QByteArray &block)
{
    QBuffer buffer;
    buffer.setData(block);
    buffer.open(QIODevice::ReadOnly);
    return holder.LoadFromStream(buffer);
}

// Builds a block by hand in the layout splitBlock takes apart, so tests can feed blocks no holder
// wrote.
QByteArray blockOf(const QString &extension, const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    StreamWriteString(buffer, extension);
    buffer.write(bytes);
    return buffer.data();
}

// A 4 x 2 picture: red, lime, blue, white on top; black below.
PackedDib smallPicture()
{
    // Filling black first leaves row 1 black, so a turn can be checked against known colours in
    // row 0.
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::black);
    const QRgb top[] = { qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255) };
    for (int x = 0; x < 4; ++x)
        image.setPixel(x, 0, top[x]);
    return PackedDib::fromImage(image);
}

PackedDib checks(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    // Black where x + y is even and white where it is odd, so an even-sided area averages to mid
    // grey, about 127, while picking single pixels gives only 0 or 255.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return PackedDib::fromImage(image);
}

} // namespace

class PictureHolderTest : public MagickFilesTest
{
protected:
    // Written anew on each call from the quadrants picture at JPEG quality 90; the tests expect it
    // at 48 x 32.
    QString jpeg()
    {
        return convert(
            quadrants() << QStringLiteral("-quality") << QStringLiteral("90"), QStringLiteral("q.jpg"));
    }
};

TEST_F(PictureHolderTest, ImportedJpegSavesItsOwnBytes)
{
    const QString file = jpeg();
    TPMTRotate90DIB holder;
    ASSERT_TRUE(holder.ImportFile(file));
    EXPECT_EQ(holder.PictureWidth(), 48);
    EXPECT_EQ(holder.PictureHeight(), 32);
    EXPECT_EQ(holder.SourceExt(), QStringLiteral(".jpg"));
    const auto [extension, bytes] = splitBlock(savedBlock(holder));
    EXPECT_EQ(extension, QStringLiteral(".jpg"));
    // The stored bytes are the file's own bytes, not a re-encoding.
    EXPECT_EQ(bytes, sampleBytes(file));

    // The original may go away; the design keeps its own copy.
    QFile::remove(file);
    EXPECT_EQ(splitBlock(savedBlock(holder)).second.size(), bytes.size());
}

TEST_F(PictureHolderTest, SourceCopyLivesInTheTempFolderAsLongAsTheHolder)
{
    const QString file = jpeg();
    QString copy;
    {
        TPMTRotate90DIB holder;
        ASSERT_TRUE(holder.ImportFile(file));
        // The copy sits directly in the temp folder and keeps the source's extension.
        copy = holder.SourceCopy();
        EXPECT_EQ(QFileInfo(copy).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        EXPECT_TRUE(copy.endsWith(QLatin1String(".jpg")));
        EXPECT_TRUE(QFile::exists(copy));
        // Clear removes the copy at once, empties the holder and resets the picture size to zero.
        holder.Clear();
        EXPECT_FALSE(QFile::exists(copy));
        EXPECT_TRUE(holder.IsEmpty());
        EXPECT_EQ(holder.PictureWidth(), 0);
        // A second import makes a fresh copy, which the end of the holder's scope must remove.
        ASSERT_TRUE(holder.ImportFile(file));
        copy = holder.SourceCopy();
    }
    EXPECT_FALSE(QFile::exists(copy));
}

TEST_F(PictureHolderTest, PastedPictureSavesAsBmpWithPixelOffset54)
{
    TPMTRotate90DIB holder;
    holder.TakeDIB(smallPicture());
    // A pasted picture has no source extension, so the block falls back to .bmp.
    EXPECT_TRUE(holder.SourceExt().isEmpty());
    const auto [extension, bmp] = splitBlock(savedBlock(holder));
    EXPECT_EQ(extension, QStringLiteral(".bmp"));
    ASSERT_GE(bmp.size(), 54);
    EXPECT_EQ(bmp.left(2), QByteArray("BM"));
    EXPECT_EQ(qFromLittleEndian<quint32>(bmp.constData() + 2), quint32(bmp.size()));
    // Offset 54 is the 14-byte file header plus the 40-byte info header with no palette between;
    // the size at offset 2 must equal the whole byte count.
    EXPECT_EQ(qFromLittleEndian<quint32>(bmp.constData() + 10), 54u);
    EXPECT_EQ(QImage::fromData(bmp, "BMP").convertToFormat(QImage::Format_RGB32), smallPicture().toImage());
}

TEST_F(PictureHolderTest, LoadedBlocksDecodeAndSaveUnchanged)
{
    TPMTRotate90DIB imported;
    ASSERT_TRUE(imported.ImportFile(jpeg()));
    TPMTRotate90DIB pasted;
    pasted.TakeDIB(smallPicture());

    // Both kinds of block, a stored JPEG and a pasted BMP, must load to the same pixels and write
    // back byte for byte.
    for (const TPMTRotate90DIB *original : { &imported, &pasted }) {
        const QByteArray block = savedBlock(*original);
        TPMTRotate90DIB loaded;
        ASSERT_TRUE(loadBlock(loaded, block));
        EXPECT_EQ(loaded.DIB().toImage(), original->DIB().toImage());
        EXPECT_EQ(savedBlock(loaded), block);
    }
}

TEST_F(PictureHolderTest, EmptyHolderWritesNothingAndAnEmptyBlockLoadsEmpty)
{
    TPMTRotate90DIB holder;
    // An empty holder writes zero bytes, and loading zero bytes succeeds and clears a holder that
    // had a picture.
    EXPECT_TRUE(savedBlock(holder).isEmpty());
    holder.TakeDIB(smallPicture());
    EXPECT_TRUE(loadBlock(holder, QByteArray()));
    EXPECT_TRUE(holder.IsEmpty());
}

TEST_F(PictureHolderTest, UndecodableStoredPictureKeepsItsBytes)
{
    const QByteArray block
        = blockOf(QStringLiteral(".psd"), QByteArray("8BPS and what a newer version wrote"));
    TPMTRotate90DIB holder;
    // The bytes cannot be decoded, so loading reports failure and there is no picture, yet the
    // holder is not empty: it keeps the block and writes it back unchanged.
    EXPECT_FALSE(loadBlock(holder, block));
    EXPECT_FALSE(holder.HasPicture());
    EXPECT_FALSE(holder.IsEmpty());
    EXPECT_EQ(savedBlock(holder), block);
}

TEST_F(PictureHolderTest, CutBlockThrows)
{
    // With empty picture bytes the block is only the extension string, so the chop cuts into it.
    QByteArray block = blockOf(QStringLiteral(".jpg"), {});
    block.chop(2); // the extension string ends early
    TPMTRotate90DIB holder;
    // The StreamError leaves loadBlock and the holder stays empty.
    EXPECT_THROW(loadBlock(holder, block), StreamError);
    EXPECT_TRUE(holder.IsEmpty());
}

TEST_F(PictureHolderTest, StoredExtensionNeverBecomesAPath)
{
    const QByteArray png = sampleBytes(convert(quadrants(), QStringLiteral("q.png")));
    // The stored extension holds path separators and parent-folder steps.
    const QByteArray block = blockOf(QStringLiteral("/../../x/evil"), png);
    TPMTRotate90DIB holder;
    EXPECT_TRUE(loadBlock(holder, block));
    // The source copy is still made directly in the temp folder, and its name takes nothing from
    // the stored extension.
    EXPECT_EQ(QFileInfo(holder.SourceCopy()).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_FALSE(holder.SourceCopy().contains(QLatin1String("evil")));
    EXPECT_EQ(savedBlock(holder), block); // the stored extension travels on as it was
}

TEST_F(PictureHolderTest, AssignedCopyHasASourceOfItsOwn)
{
    auto original = std::make_unique<TPMTRotate90DIB>();
    ASSERT_TRUE(original->ImportFile(jpeg()));
    const QByteArray block = savedBlock(*original);
    TPMTRotate90DIB copy;
    // Assign gives the copy its own temp file, which outlives the original.
    copy.Assign(*original);
    EXPECT_NE(copy.SourceCopy(), original->SourceCopy());
    original.reset();
    EXPECT_TRUE(QFile::exists(copy.SourceCopy()));
    EXPECT_EQ(savedBlock(copy), block);

    TPMTRotate90DIB pasted;
    pasted.TakeDIB(smallPicture());
    // Assigning a pasted picture drops the earlier source copy, and the block falls back to .bmp.
    copy.Assign(pasted);
    EXPECT_TRUE(copy.SourceCopy().isEmpty());
    EXPECT_EQ(splitBlock(savedBlock(copy)).first, QStringLiteral(".bmp"));
}

TEST_F(PictureHolderTest, RejectedFileLeavesTheHolderEmpty)
{
    QFile text(path(QStringLiteral("notes.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    TPMTRotate90DIB holder;
    holder.TakeDIB(smallPicture());
    // The file has a picture extension but no picture contents; the failed import also clears the
    // picture taken before.
    EXPECT_FALSE(holder.ImportFile(text.fileName()));
    EXPECT_TRUE(holder.IsEmpty());
}

TEST(PictureHolderDraw, OtherThanQuarterTurnsDrawNothing)
{
    TPMTRotate90DIB holder;
    holder.TakeDIB(smallPicture());
    QImage image = ImageProbe::blank(20, 20);
    {
        TCanvas canvas(&image);
        // A 45-degree angle and a zero-width destination each draw nothing, and the stored
        // rotation stays 0.
        holder.Draw(canvas, 45, QRect(2, 2, 8, 4));
        holder.Draw(canvas, 0, QRect(2, 2, 0, 4));
    }
    EXPECT_EQ(ImageProbe::inkedCount(image), 0);
    EXPECT_EQ(holder.Rotation(), 0);
}

TEST(PictureHolderDraw, QuarterTurnIsAppliedOnceAndReused)
{
    TPMTRotate90DIB holder;
    holder.TakeDIB(smallPicture());
    QImage image = ImageProbe::blank(20, 20);
    {
        TCanvas canvas(&image);
        // A 90-degree draw turns the stored picture itself, so the 4 x 2 picture becomes 2 x 4 and
        // Rotation records 90.
        holder.Draw(canvas, 90, QRect(0, 0, 2, 4));
        const char *turned = holder.DIB().bytes().constData();
        EXPECT_EQ(holder.Rotation(), 90);
        EXPECT_EQ(holder.PictureWidth(), 2);
        EXPECT_EQ(holder.PictureHeight(), 4);
        // 450 degrees is the same quarter turn, so the picture is not turned again: the byte
        // pointer stays the one taken after the first turn.
        holder.Draw(canvas, 450, QRect(10, 0, 2, 4));
        EXPECT_EQ(holder.DIB().bytes().constData(), turned);
    }
    // Turned clockwise: the top row runs down the right-hand column.
    EXPECT_EQ(image.pixel(1, 0), qRgb(255, 0, 0));
    // Row 0 runs down column 1: red at (1, 0), lime at (1, 1), blue at (1, 2); column 0 holds the
    // black row.
    EXPECT_EQ(image.pixel(1, 2), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    // The second draw at x = 10 puts lime at (11, 1).
    EXPECT_EQ(image.pixel(11, 1), qRgb(0, 255, 0));
}

TEST(PictureHolderDraw, ScreenCacheIsBoundedByDestinationPictureAndScreen)
{
    TPMTRotate90DIB holder;
    holder.TakeDIB(PackedDib::create(400, 300, 24));
    holder.SetScreenSize(QSize(80, 600));
    QImage image = ImageProbe::blank(200, 200);
    TCanvas canvas(&image);
    holder.Draw(canvas, 0, QRect(0, 0, 100, 50));
    // Width is min(100 + 1, 400, 80) = 80, capped by the screen; height is min(50 + 1, 300, 600) =
    // 51, one more than the destination's height.
    EXPECT_EQ(holder.Cache().size(), QSize(80, 51));
    const qint64 key = holder.Cache().cacheKey();
    holder.Draw(canvas, 0, QRect(50, 50, 100, 50));
    EXPECT_EQ(holder.Cache().cacheKey(), key); // same size: not rebuilt
    holder.Draw(canvas, 0, QRect(0, 0, 30, 20));
    // 31 x 21 is again one more than the destination in each extent.
    EXPECT_EQ(holder.Cache().size(), QSize(31, 21));
    holder.Draw(canvas, 0, QRect(0, 0, 1000, 1000));
    // Here the screen caps the width at 80 and the picture caps the height at 300.
    EXPECT_EQ(holder.Cache().size(), QSize(80, 300));
}

TEST(PictureHolderDraw, LargeReductionsAverageSmallOnesPick)
{
    TPMTRotate90DIB holder;
    holder.TakeDIB(checks(64));
    QImage image = ImageProbe::blank(100, 100);
    TCanvas canvas(&image);
    // 64 pixels into 10 is 6.4 : 1, so each cache pixel averages several checks and comes out near
    // grey.
    holder.Draw(canvas, 0, QRect(0, 0, 9, 9)); // cache 10 x 10: more than 4 : 1
    EXPECT_NEAR(qGray(holder.Cache().pixel(5, 5)), 127, 20);
    // At 3.2 : 1 pixels are picked, so the cache holds only pure black or white.
    holder.Draw(canvas, 0, QRect(0, 0, 19, 19)); // cache 20 x 20: 3.2 : 1
    const int grey = qGray(holder.Cache().pixel(5, 5));
    EXPECT_TRUE(grey == 0 || grey == 255) << grey;
}

TEST(PictureHolderDraw, DestinationExchangesExtentsForQuarterTurns)
{
    // 4 pixels per millimetre, half to even as the scale canvas rounds.
    struct Scaler
    {
        int DeviceX(double x) const { return int(std::lrint(x * 4)); }
        int DeviceY(double y) const { return int(std::lrint(y * 4)); }
    } scaler;
    // 20, 10 is the middle and 8 x 4 the extent in millimetres: at 0 degrees the rectangle is 32 x
    // 16 pixels from (64, 32), centred on (80, 40).
    EXPECT_EQ(TPMTRotate90DIB::DestinationRect(scaler, 0, 20, 10, 8, 4), QRect(64, 32, 32, 16));
    // A quarter turn exchanges the extents to 16 x 32 around the same middle, starting at (72,
    // 24); 270 does the same, and 180 keeps the result for 0.
    EXPECT_EQ(TPMTRotate90DIB::DestinationRect(scaler, 90, 20, 10, 8, 4), QRect(72, 24, 16, 32));
    EXPECT_EQ(TPMTRotate90DIB::DestinationRect(scaler, 270, 20, 10, 8, 4), QRect(72, 24, 16, 32));
    EXPECT_EQ(TPMTRotate90DIB::DestinationRect(scaler, 180, 20, 10, 8, 4), QRect(64, 32, 32, 16));
}

class PictureHolderPrint : public TempDirTest
{
};

TEST_F(PictureHolderPrint, PrinterGetsTheReducedPictureNotPickedPixels)
{
    const QString pdf = path(QStringLiteral("picture.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // At 300 dots per inch on the full page, device pixel 300 is one inch from the paper edge.
        printer.setResolution(300);
        printer.setFullPage(true);
        TCanvas canvas(&printer);
        ASSERT_TRUE(canvas.deviceCaps().printer);
        TPMTRotate90DIB holder;
        holder.TakeDIB(checks(400));
        holder.Draw(canvas, 0, QRect(300, 300, 100, 100)); // 4 : 1 reduction, one inch in
        EXPECT_TRUE(holder.Cache().isNull()); // the printer does not use the screen cache
    }
    // The PDF is rasterised at the same 300 dpi, so the picture should cover pixels 300 to 399
    // each way.
    const QImage page = ImageProbe::rasterisePdf(pdf, 300);
    ASSERT_FALSE(page.isNull());
    // pdftoppm smooths the picture's edges by up to a pixel.
    const QRect inked = ImageProbe::inkedBounds(page);
    EXPECT_NEAR(inked.left(), 300, 1);
    EXPECT_NEAR(inked.top(), 300, 1);
    EXPECT_NEAR(inked.right(), 399, 1);
    EXPECT_NEAR(inked.bottom(), 399, 1);
    // Points inside the picture read near mid grey, which only averaging the checks gives; picked
    // pixels would be black or white.
    for (const QPoint p : { QPoint(320, 320), QPoint(350, 370), QPoint(390, 310) })
        EXPECT_NEAR(qGray(page.pixel(p)), 127, 12) << p.x() << "," << p.y();
}
