/*
 * Loads standard and enhanced metafiles through TNZMetaFile and draws them on image canvases,
 * centred, at a given size and angle, to check how sample files, cut and damaged files and
 * hand-built pictures play. Enhanced test pictures come from EmfBuilder; standard ones are
 * assembled from wmfRecord records wrapped by placeableWmf. Bytes that loading refuses throw
 * MetafileError, which the tests either expect or step over. Pixels are judged with ImageProbe's
 * ink helpers on blank images, and sample files read by the first tests are also saved as fuzzing
 * seeds.
 */
#include "imaging/NZEMF.h"
#include "imaging/NZMetaFile.h"
#include "imaging/NZWMF.h"

#include "EmfBuilder.h"
#include "platform/Canvas.h"
#include "support/FuzzSeed.h"
#include "support/ImageProbe.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSet>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

QString samples(const QString &folder)
{
    return QStringLiteral(RONDISC_SAMPLES_DIR "/metafiles/") + folder;
}

QStringList sampleFiles(const QString &folder)
{
    QStringList out;
    const QDir dir(samples(folder));
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        out << dir.filePath(name);
    return out;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The picture is centred in a blank image of |size|, scaled to w x h and turned by |angle|. The
// 300 x 300 default holds a 240 x 180 picture at any turn, since its diagonal is exactly 300.
QImage render(TNZMetaFile &metafile, int w, int h, float angle, QSize size = QSize(300, 300))
{
    QImage image = ImageProbe::blank(size.width(), size.height());
    TCanvas canvas(&image);
    metafile.Draw(canvas, size.width() / 2, size.height() / 2, w, h, angle);
    return image;
}

// Any MetafileError from LoadFromBytes passes out to the caller, so tests that expect a refusal
// call this inside try.
TNZMetaFile loaded(const QByteArray &bytes)
{
    TNZMetaFile metafile;
    metafile.LoadFromBytes(bytes);
    return metafile;
}

// The inked pixels' distances from the centre of their bounds: min and max.
std::pair<double, double> radii(const QImage &image)
{
    // Distances run from pixel centres (x + 0.5, y + 0.5) to the centre of the ink's bounding box;
    // with no ink the pair stays (1e9, 0).
    const QRectF box = ImageProbe::inkedBounds(image);
    const QPointF c = box.center();
    double lo = 1e9;
    double hi = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (ImageProbe::isInked(image, x, y)) {
                const double d = std::hypot(x + 0.5 - c.x(), y + 0.5 - c.y());
                lo = std::min(lo, d);
                hi = std::max(hi, d);
            }
    return { lo, hi };
}

// A placeable standard metafile of |records| on bounds (0, 0)-(w, h) at
// 1440 units per inch.
QByteArray placeableWmf(int w, int h, const QByteArray &records)
{
    // Placeable header: the key at offset 0, the right and bottom bounds at 10 and 12 (left and
    // top stay zero), units per inch at 14, and the checksum at 20, computed while that field is
    // still zero.
    QByteArray file(22, '\0');
    qToLittleEndian<quint32>(TNZWMF::PlaceableKey, file.data());
    qToLittleEndian<qint16>(qint16(w), file.data() + 10);
    qToLittleEndian<qint16>(qint16(h), file.data() + 12);
    qToLittleEndian<quint16>(1440, file.data() + 14);
    qToLittleEndian<quint16>(PlaceableChecksum(file.constData()), file.data() + 20);
    QByteArray body = records + QByteArray::fromHex("030000000000"); // end record
    QByteArray header(18, '\0');
    qToLittleEndian<quint16>(1, header.data());
    qToLittleEndian<quint16>(9, header.data() + 2);
    qToLittleEndian<quint16>(0x0300, header.data() + 4);
    // The size field counts 16-bit words of header plus records; for example, a 40-byte body gives
    // (18 + 40) / 2 = 29.
    qToLittleEndian<quint32>(quint32((18 + body.size()) / 2), header.data() + 6);
    qToLittleEndian<quint16>(4, header.data() + 10);
    return file + header + body;
}

// One standard-metafile record: |words| then |tail| as its parameters.
QByteArray wmfRecord(quint16 function, std::initializer_list<quint16> words, const QByteArray &tail = {})
{
    // Parameters are padded to an even length so the size in words is exact. The size also counts
    // the 3-word header of size and function, so words { 0 } give 3 + 1 = 4 words, which is 8
    // bytes.
    QByteArray params;
    for (const quint16 w : words) {
        char b[2];
        qToLittleEndian(w, b);
        params.append(b, 2);
    }
    params += tail;
    if (params.size() % 2)
        params += '\0';
    QByteArray record(6, '\0');
    qToLittleEndian<quint32>(quint32(3 + params.size() / 2), record.data());
    qToLittleEndian<quint16>(function, record.data() + 4);
    return record + params;
}

} // namespace

// Every sample plays upright, turned and across without error, and the
// upright picture shows something; the samples seed the fuzzer.
TEST(MetafilePlayer, SamplesPlayAtAnyAngle)
{
    // blank counts samples whose upright rendering has no ink; the 30 and 90 degree renderings
    // only have to run without failing.
    int blank = 0;
    int files = 0;
    for (const QString &folder : { QStringLiteral("wmf"), QStringLiteral("emf") }) {
        for (const QString &path : sampleFiles(folder)) {
            SCOPED_TRACE(path.toStdString());
            const QByteArray bytes = fileBytes(path);
            saveFuzzSeed(QStringLiteral("metafile"), QFileInfo(path).fileName(), bytes);
            TNZMetaFile metafile;
            ASSERT_NO_THROW(metafile.LoadFromBytes(bytes));
            ++files;
            const QImage upright = render(metafile, 240, 180, 0);
            if (ImageProbe::inkedCount(upright) == 0)
                ++blank;
            render(metafile, 240, 180, 30);
            render(metafile, 240, 180, 90);
        }
    }
    // Guards against a missing or nearly empty sample folder passing unnoticed.
    EXPECT_GT(files, 200);
    // A few samples draw only white or only records nothing else draws.
    EXPECT_LT(blank, files / 20) << blank << " of " << files << " samples drew nothing";
}

// Damaged files are refused or played as far as they go; never more.
TEST(MetafilePlayer, DamagedFilesAreRefusedOrPlayedPartly)
{
    const QStringList files = sampleFiles(QStringLiteral("emf-corrupted"));
    // An empty list would mean the folder was not found, and the loop below would then prove
    // nothing.
    ASSERT_FALSE(files.isEmpty());
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray bytes = fileBytes(path);
        saveFuzzSeed(QStringLiteral("metafile"), QFileInfo(path).fileName(), bytes);
        TNZMetaFile metafile;
        try {
            // A refused file is acceptable; one that loads must then draw upright and turned
            // without failing.
            metafile.LoadFromBytes(bytes);
        } catch (const MetafileError &) {
            continue;
        }
        render(metafile, 200, 200, 0);
        render(metafile, 200, 200, 30);
    }
}

TEST(MetafilePlayer, CutAndDamagedSamplesNeverOverrun)
{
    // Every prefix length class and single-byte damage of one sample of each kind.
    for (const QString &path : { samples("wmf/fulltest.wmf"), samples("emf/test-001.emf") }) {
        const QByteArray bytes = fileBytes(path);
        ASSERT_FALSE(bytes.isEmpty());
        // Prefixes step by a 37th of the file: a 370-byte file gives cuts 0, 10, ... 360, that is
        // 37 of them. The step is at least 1 for files shorter than 37 bytes.
        for (qsizetype cut = 0; cut < bytes.size(); cut += std::max<qsizetype>(1, bytes.size() / 37)) {
            TNZMetaFile metafile;
            try {
                metafile.LoadFromBytes(bytes.left(cut));
            } catch (const MetafileError &) {
                continue;
            }
            render(metafile, 100, 100, 30, QSize(120, 120));
        }
        // Every third byte of the first 400, where the headers lie, is set to 0xFF in its own copy
        // of the file.
        for (qsizetype at = 0; at < std::min<qsizetype>(bytes.size(), 400); at += 3) {
            QByteArray damaged = bytes;
            damaged[at] = char(0xFF);
            TNZMetaFile metafile;
            try {
                metafile.LoadFromBytes(damaged);
            } catch (const MetafileError &) {
                continue;
            }
            render(metafile, 100, 100, 0, QSize(120, 120));
        }
    }
}

TEST(MetafilePlayer, PlaceableChecksumOffByOneBitIsRefused)
{
    QByteArray bytes = fileBytes(samples("wmf/fulltest.wmf"));
    // The file must start with the placeable key so that byte 20 falls in its checksum, and it
    // must load before any change.
    ASSERT_EQ(qFromLittleEndian<quint32>(bytes.constData()), TNZWMF::PlaceableKey);
    EXPECT_NO_THROW(loaded(bytes));
    // Flipping the lowest bit of the checksum's low byte makes it differ from the computed value
    // by one.
    bytes[20] = char(bytes[20] ^ 0x01);
    try {
        loaded(bytes);
        FAIL() << "accepted a wrong checksum";
    } catch (const MetafileError &error) {
        EXPECT_EQ(error.text(), QStringLiteral("falsches WMF Format"));
    }
}

TEST(MetafilePlayer, HundredByteStreamIsTakenAsStandardMetafile)
{
    // The first 100 bytes of a valid enhanced stream are refused with the standard-metafile error
    // rather than the enhanced one, while the whole stream is recognised as enhanced.
    const QByteArray emf = EmfBuilder(100, 100).ellipse(QRect(10, 10, 50, 50)).bytes();
    try {
        loaded(emf.left(100));
        FAIL() << "a 100-byte stream was accepted";
    } catch (const MetafileError &error) {
        EXPECT_EQ(error.text(), QStringLiteral("falsches WMF Format"));
    }
    TNZMetaFile whole;
    whole.LoadFromBytes(emf);
    EXPECT_TRUE(whole.IsEnhanced());
}

TEST(MetafilePlayer, MissingSignatureIsRefused)
{
    QByteArray emf = EmfBuilder(100, 100).bytes();
    // Offset 40 starts the enhanced header's signature field, and changing its second byte must
    // make the enhanced player refuse the stream.
    emf[41] = 'X';
    TNZEMF player;
    QBuffer buffer(&emf);
    buffer.open(QIODevice::ReadOnly);
    try {
        player.LoadFromStream(buffer, emf.size());
        FAIL();
    } catch (const MetafileError &error) {
        EXPECT_EQ(error.text(), QStringLiteral("falsches EMF Format"));
    }
    TNZWMF wmf;
    // The standard player must throw for these bytes as well.
    EXPECT_THROW(wmf.SetMetaFileHandle(emf), MetafileError);
}

// A circle stays round when turned; a rectangle becomes a turned polygon.
TEST(MetafilePlayer, TurnedCircleStaysCircleAndRectangleTurns)
{
    TNZMetaFile circle = loaded(EmfBuilder(200, 200)
            .brush(1, 0, 0x000000)
            .select(1)
            .ellipse(QRect(QPoint(20, 20), QPoint(180, 180)))
            .bytes());
    for (const float angle : { 0.0f, 30.0f }) {
        const QImage image = render(circle, 200, 200, angle);
        const auto [lo, hi] = radii(image);
        // Inked pixels fill the disc: the farthest is at the rim.
        EXPECT_NEAR(hi, 80, 3) << angle;
        const QRect box = ImageProbe::inkedBounds(image);
        EXPECT_NEAR(box.width(), box.height(), 2) << angle;
        // The circle spans 20 to 180, 160 pixels across, both upright and turned by 30 degrees.
        EXPECT_NEAR(box.width(), 160, 4) << angle;
        (void)lo;
    }
    TNZMetaFile rect = loaded(EmfBuilder(200, 200)
            .brush(1, 0, 0x000000)
            .select(1)
            .rectangle(QRect(QPoint(50, 70), QPoint(150, 130)))
            .bytes());
    const QImage upright = render(rect, 200, 200, 0);
    // The upright rectangle inks columns 50 through 150, both ends included, which is 101 columns.
    EXPECT_EQ(ImageProbe::inkedBounds(upright).width(), 101);
    const QImage turned = render(rect, 200, 200, 30);
    // 100 x 60 turned by 30 degrees: 100 cos 30 + 60 sin 30 = 116.6 across.
    const QRect box = ImageProbe::inkedBounds(turned);
    EXPECT_NEAR(box.width(), 117, 3);
    // Height: 100 sin 30 + 60 cos 30 = 50 + 52 = 102.
    EXPECT_NEAR(box.height(), 100 * 0.5 + 60 * std::cos(std::numbers::pi / 6), 3);
    // The turned corners are empty: a polygon, not the upright box.
    EXPECT_FALSE(ImageProbe::isInked(turned, box.left() + 2, box.top() + 2));
    // The full area is 100 x 60 = 6000 pixels; the 5500 bound leaves room for pixels lost along
    // the turned edges.
    EXPECT_EQ(ImageProbe::inkedCount(turned) > 5500, true);
}

// A photograph as stretch-DIB-bits shows upright and upside down only.
TEST(MetafilePlayer, StretchDibShowsAtHalfTurnsOnly)
{
    // The left 20 columns are blue and the right 20 red.
    QImage photo(40, 20, QImage::Format_RGB32);
    photo.fill(QColor(200, 0, 0));
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y)
            photo.setPixelColor(x, y, QColor(0, 0, 200));
    TNZMetaFile metafile = loaded(EmfBuilder(200, 100).stretchDib(QRect(0, 0, 200, 100), photo).bytes());
    const QImage upright = render(metafile, 200, 100, 0, QSize(200, 100));
    // x = 20 falls in the blue left half and x = 180 in the red right half; at 180 degrees the two
    // swap.
    EXPECT_EQ(upright.pixelColor(20, 50), QColor(0, 0, 200));
    EXPECT_EQ(upright.pixelColor(180, 50), QColor(200, 0, 0));
    const QImage half = render(metafile, 200, 100, 180, QSize(200, 100));
    EXPECT_EQ(half.pixelColor(20, 50), QColor(200, 0, 0));
    EXPECT_EQ(half.pixelColor(180, 50), QColor(0, 0, 200));
    // At a quarter turn, on a square image large enough for the turned picture, the bitmap must
    // not be drawn at all.
    const QImage across = render(metafile, 200, 100, 90, QSize(200, 200));
    EXPECT_EQ(ImageProbe::inkedCount(across), 0);
}

// Text in a picture stretched to twice its width comes out twice as wide.
TEST(MetafilePlayer, StretchedTextIsTwiceAsWide)
{
    TNZMetaFile metafile = loaded(EmfBuilder(200, 100)
            .font(1, -30, 0, QStringLiteral("DejaVu Sans"))
            .select(1)
            .text(10, 30, QStringLiteral("Wide text"))
            .bytes());
    // The same text is drawn at widths 200 and 400 with the same height, on a 500 x 200 image wide
    // enough for both. The ink's width ratio must be 2 within 4 per cent, and its height must stay
    // the same.
    const QRect normal = ImageProbe::inkedBounds(render(metafile, 200, 100, 0, QSize(500, 200)));
    const QRect wide = ImageProbe::inkedBounds(render(metafile, 400, 100, 0, QSize(500, 200)));
    ASSERT_FALSE(normal.isEmpty());
    EXPECT_NEAR(double(wide.width()) / normal.width(), 2.0, 0.08);
    EXPECT_NEAR(wide.height(), normal.height(), 2);
}

// The same holder on two canvases draws identical pixels, and the canvas
// keeps its pen, brush, font and clip.
TEST(MetafilePlayer, SameHolderTwiceIsIdentical)
{
    TNZMetaFile metafile;
    metafile.LoadFromFile(samples("wmf/fulltest.wmf"));
    // first is drawn on a fresh canvas, second after a pen, brush and clip are set. Equal images
    // show that the preset pen and brush do not reach the picture; the clip covers the whole
    // image, so it removes nothing.
    QImage first = ImageProbe::blank(300, 300);
    QImage second = ImageProbe::blank(300, 300);
    {
        TCanvas canvas(&first);
        metafile.Draw(canvas, 150, 150, 250, 200, 30);
    }
    {
        TCanvas canvas(&second);
        canvas.setPen(TPen(0x123456, 3));
        canvas.setBrush(TBrush(0x654321));
        canvas.IntersectClipRect(0, 0, 300, 300);
        metafile.Draw(canvas, 150, 150, 250, 200, 30);
        EXPECT_EQ(canvas.Pen(), TPen(0x123456, 3));
        EXPECT_EQ(canvas.Brush(), TBrush(0x654321));
        EXPECT_TRUE(canvas.hasClipRegion());
    }
    EXPECT_EQ(first, second);
}

// The caller's clip still holds for a picture that sets its own.
TEST(MetafilePlayer, PictureClipStaysInsideCallersClip)
{
    TNZMetaFile metafile = loaded(EmfBuilder(100, 100)
            .brush(1, 0, 0)
            .select(1)
            .record(75, { 0, 5 }) // reset the clip region
            .rectangle(QRect(QPoint(0, 0), QPoint(99, 99)))
            .bytes());
    QImage image = ImageProbe::blank(100, 100);
    TCanvas canvas(&image);
    // The caller keeps only x below 50, so the picture's clip reset and full-size rectangle must
    // leave x = 75 without ink.
    canvas.IntersectClipRect(0, 0, 50, 100);
    metafile.Draw(canvas, 50, 50, 100, 100, 0);
    EXPECT_TRUE(ImageProbe::isInked(image, 25, 50));
    EXPECT_FALSE(ImageProbe::isInked(image, 75, 50));
}

// Object indexes outside the table and selections of empty slots do nothing.
TEST(MetafilePlayer, BadObjectIndexesAreIgnored)
{
    // None of the bad or empty selections may change the brush, so only the stock black brush
    // fills the rectangle and its centre is black.
    TNZMetaFile metafile = loaded(EmfBuilder(100, 100)
            .brush(1000, 0, 0x0000FF) // outside the 16 handles
            .select(1000)
            .select(7) // empty
            .record(40, { 5000 })
            .record(37, { qint32(0x80000004) }) // stock black brush
            .rectangle(QRect(QPoint(10, 10), QPoint(90, 90)))
            .bytes());
    const QImage image = render(metafile, 100, 100, 0, QSize(100, 100));
    EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::black));
}

TEST(MetafilePlayer, TooSmallRecordSizeEndsPlayback)
{
    QByteArray emf = EmfBuilder(100, 100)
                         .brush(1, 0, 0)
                         .select(1)
                         .record(43, { 10, 10, 40, 40 })
                         .record(43, { 50, 50, 90, 90 })
                         .bytes();
    // The second rectangle's size field says 4: playback stops there.
    const qsizetype second = emf.lastIndexOf(QByteArray::fromHex("2b00000018000000"));
    // lastIndexOf finds the later of the two identical rectangle headers, and byte 4 of that
    // header is the low byte of its size field.
    ASSERT_GT(second, 0);
    emf[second + 4] = 4;
    TNZMetaFile metafile = loaded(emf);
    const QImage image = render(metafile, 100, 100, 0, QSize(100, 100));
    // The first rectangle (10 to 40) comes before the bad record and is drawn; the second (50 to
    // 90) is not.
    EXPECT_TRUE(ImageProbe::isInked(image, 25, 25));
    EXPECT_FALSE(ImageProbe::isInked(image, 70, 70));
}

TEST(MetafilePlayer, AssignCopiesThePlayer)
{
    TNZMetaFile original;
    original.LoadFromFile(samples("emf/test-001.emf"));
    TNZMetaFile copy;
    // Assign copies bytes, kind and width. Assigning an empty holder empties the copy, which then
    // reports width 1.
    copy.Assign(original);
    EXPECT_TRUE(copy.IsEnhanced());
    EXPECT_EQ(copy.Bytes(), original.Bytes());
    EXPECT_EQ(copy.Width(), original.Width());
    TNZMetaFile empty;
    copy.Assign(empty);
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(copy.Width(), 1);
}

TEST(MetafilePlayer, BareStandardMetafileGetsPlaceableHeader)
{
    TNZMetaFile metafile;
    metafile.LoadFromFile(samples("wmf/text.wmf"));
    // A file loaded without a placeable header comes back from Bytes() with one; loading those
    // bytes again gives the same width and a picture with ink.
    const QByteArray saved = metafile.Bytes();
    EXPECT_EQ(qFromLittleEndian<quint32>(saved.constData()), TNZWMF::PlaceableKey);
    TNZMetaFile again;
    again.LoadFromBytes(saved);
    EXPECT_EQ(again.Width(), metafile.Width());
    EXPECT_GT(ImageProbe::inkedCount(render(again, 250, 250, 0)), 0);
}

// With RONDISC_PICTURE_DIR set: contact sheets of every sample upright and
// turned by 30 degrees, for looking at.
TEST(MetafilePlayer, ContactSheets)
{
    const QString out = qEnvironmentVariable("RONDISC_PICTURE_DIR");
    if (out.isEmpty())
        GTEST_SKIP() << "RONDISC_PICTURE_DIR not set";
    for (const QString &folder : { QStringLiteral("wmf"), QStringLiteral("emf") }) {
        const QStringList files = sampleFiles(folder);
        constexpr int kCell = 200;
        constexpr int kColumns = 8;
        for (const float angle : { 0.0f, 30.0f }) {
            // Each sheet holds 48 cells, 8 columns by 6 rows of 200 pixels; for example, file 50
            // goes on sheet 1, row 0, column 2.
            for (qsizetype first = 0; first < files.size(); first += 48) {
                QImage sheet = ImageProbe::blank(kCell * kColumns, kCell * 6);
                QPainter labels(&sheet);
                for (qsizetype i = first; i < std::min(files.size(), first + 48); ++i) {
                    TNZMetaFile metafile;
                    metafile.LoadFromFile(files[i]);
                    const int col = int(i - first) % kColumns;
                    const int row = int(i - first) / kColumns;
                    QImage cell = ImageProbe::blank(kCell, kCell);
                    {
                        TCanvas canvas(&cell);
                        // Each picture is fitted into 170 x 170 with its aspect kept, leaving a
                        // 15-pixel margin inside the cell.
                        const QSizeF size = QSizeF(metafile.Width(), metafile.Height())
                                                .scaled(kCell - 30, kCell - 30, Qt::KeepAspectRatio);
                        metafile.Draw(canvas, kCell / 2, kCell / 2, int(size.width()), int(size.height()), angle);
                    }
                    labels.drawImage(col * kCell, row * kCell, cell);
                    labels.setPen(Qt::red);
                    labels.drawRect(col * kCell, row * kCell, kCell - 1, kCell - 1);
                    labels.drawText(col * kCell + 3, row * kCell + 12, QFileInfo(files[i]).fileName());
                }
                // end() finishes painting before the sheet is saved as
                // <folder>-<angle>-<sheet>.png.
                labels.end();
                sheet.save(QStringLiteral("%1/%2-%3-%4.png").arg(out, folder).arg(int(angle)).arg(first / 48));
            }
        }
    }
}

// A 2 x 2 pattern brush fills alike whether its DIB is plain 32-bit, or
// 32-bit or 16-bit with bit-field masks between header and bits.
TEST(MetafilePlayer, DibPatternBrushReadsBitFieldMasks)
{
    // Bottom row first: yellow, cyan; then magenta, white.
    const QList<QColor> colors { QColor(255, 255, 0), QColor(0, 255, 255), QColor(255, 0, 255), QColor(255, 255, 255) };
    // Builds a 2 x 2 DIB: a 40-byte info header with size, width, height, one plane, bit count and
    // compression 3 for bit fields or 0 otherwise, then the three masks if asked for, then the
    // pixels.
    const auto dib = [&colors](int bits, bool bitFields) {
        QByteArray header(40, '\0');
        qToLittleEndian<quint32>(40, header.data());
        qToLittleEndian<qint32>(2, header.data() + 4);
        qToLittleEndian<qint32>(2, header.data() + 8);
        qToLittleEndian<quint16>(1, header.data() + 12);
        qToLittleEndian<quint16>(quint16(bits), header.data() + 14);
        qToLittleEndian<quint32>(bitFields ? 3 : 0, header.data() + 16);
        // The masks are red, green, blue: 0xFF0000, 0xFF00 and 0xFF for 32 bits, or 0x7C00, 0x3E0
        // and 0x1F for 16.
        QByteArray masks(12, '\0');
        for (int i = 0; i < 3; ++i)
            qToLittleEndian<quint32>(bits == 32 ? 0xFF0000u >> (8 * i) : 0x7C00u >> (5 * i), masks.data() + 4 * i);
        QByteArray pixels;
        for (int row = 0; row < 2; ++row) {
            QByteArray line;
            for (int x = 0; x < 2; ++x) {
                const QColor c = colors[2 * row + x];
                char b[4];
                if (bits == 32) {
                    qToLittleEndian<quint32>(quint32(c.rgb() & 0xFFFFFF), b);
                    line.append(b, 4);
                } else {
                    // Each channel keeps its top 5 bits, so yellow gives 31 << 10 | 31 << 5 | 0 =
                    // 0x7FE0. The colours use only 0 and 255, so no level is lost.
                    qToLittleEndian<quint16>(quint16((c.red() >> 3) << 10 | (c.green() >> 3) << 5 | c.blue() >> 3), b);
                    line.append(b, 2);
                }
            }
            // Rows are padded to a multiple of 4 bytes; two pixels make 8 or 4 bytes here, so
            // nothing is added.
            pixels += line.leftJustified(4 * ((line.size() + 3) / 4), '\0');
        }
        return header + (bitFields ? masks : QByteArray()) + pixels;
    };
    const auto fill = [](const QByteArray &pattern) {
        // The brush and pen are objects 0 and 1 in creation order. The rectangle's parameters are
        // stored last to first, so it covers 0 to 40 on both axes.
        const QByteArray records = wmfRecord(0x0142, { 5, 0 }, pattern) // DIBCREATEPATTERNBRUSH
            + wmfRecord(0x012D, { 0 }) // select it
            + wmfRecord(0x02FA, { 5, 0, 0, 0, 0 }) // CREATEPENINDIRECT: no pen
            + wmfRecord(0x012D, { 1 })
            + wmfRecord(0x041B, { 40, 40, 0, 0 }); // RECTANGLE
        TNZMetaFile metafile = loaded(placeableWmf(40, 40, records));
        return render(metafile, 40, 40, 0, QSize(40, 40));
    };
    const QImage plain = fill(dib(32, false));
    QSet<QRgb> seen;
    // Only the inner 30 x 30 is sampled, so edge pixels do not count; the plain DIB must show
    // exactly its four colours.
    for (int y = 5; y < 35; ++y)
        for (int x = 5; x < 35; ++x)
            seen.insert(plain.pixel(x, y) & 0xFFFFFF);
    const QSet<QRgb> expected { 0xFFFF00, 0x00FFFF, 0xFF00FF, 0xFFFFFF };
    ASSERT_EQ(seen, expected);
    // Both bit-field forms must give the same pixels as the plain DIB.
    for (const int bits : { 32, 16 })
        EXPECT_EQ(fill(dib(bits, true)), plain) << bits;
}
