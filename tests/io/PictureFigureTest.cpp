/*
 * Tests the picture figure TBild32: loading bitmaps and metafiles, fitting its box to the
 * picture's aspect ratio, rotation limits, drawing, record round trips, upgrading old TBild
 * records, exporting a selection as an enhanced metafile, and pasting from the clipboard. RecordOf
 * and FigureOf write a figure through TypedValueWriter and read it back with ReadFigure, all in
 * memory. The fixture registers all figure kinds and picture paste in its constructor, before any
 * test reads a record or pastes. Rendered output is judged by ImageProbe ink counts and by the
 * ShareNear overlap measure rather than by exact pixels, because different renderers produce
 * slightly different pixels.
 */
#include "DesignFileFixture.h"
#include "core/canvas/ExportBMPCanvas.h"
#include "core/canvas/ExportWMFCanvas.h"
#include "core/canvas/ScaleCanvas.h"
#include "core/stream/RawStream.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "figures/FigureRegistry.h"
#include "imaging/Bild32.h"
#include "imaging/NZMetaFile.h"
#include "imaging/PMTRotate90DIB.h"
#include "io/EtikettFiler.h"
#include "io/FigureKinds.h"
#include "io/SelectionExport.h"
#include "io/SystemClipboard.h"
#include "platform/Canvas.h"
#include "shapes/ShapeFigure.h"
#include "text/Text.h"
#include "support/ImageProbe.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

#include <gtest/gtest.h>

using namespace DesignFileFixture;

namespace {

QString Sample(const QString &name)
{
    // Paths are built under the samples folder fixed at build time.
    return QStringLiteral(RONDISC_SAMPLES_DIR "/metafiles/") + name;
}

QByteArray RecordOf(const TFigure &figure)
{
    // The QBuffer owns its own array; buffer.data() returns what one SaveToFiler call wrote in the
    // default encoding.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TypedValueWriter writer(buffer);
    figure.SaveToFiler(writer);
    return buffer.data();
}

std::unique_ptr<TFigure> FigureOf(const QByteArray &record, FigureHost *host)
{
    // A copy of the record, because the QBuffer needs an array it can point at.
    QByteArray bytes = record;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TypedValueReader reader(buffer);
    // ReadFigure picks the figure kind from the record's tag and builds it inside host.
    return ReadFigure(reader, host);
}

std::unique_ptr<TBild32> MetafilePicture(FigureHost *host, const QString &file, double x, double y, double w, double h)
{
    auto picture = std::make_unique<TBild32>(host);
    // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(picture->LoadFromFile(file));
    picture->SetCenterX(x);
    picture->SetCenterY(y);
    picture->SetWidth(w);
    picture->SetHeight(h);
    // Called after the size and position setters, as the other tests also do once they have set
    // geometry.
    picture->GeometryChanged();
    return picture;
}

// The share of |image|'s ink within |radius| pixels of ink of |other|.
double ShareNear(const QImage &image, const QImage &other, int radius)
{
    // For each inked pixel of image, checks whether other has any ink in the (2·radius+1)-sided
    // square around that pixel, clipped to other's bounds. Radius 2 gives a 5 by 5 window. The
    // measure is one-sided, so tests call it in both directions; a blank image yields 0.
    qint64 inked = 0;
    qint64 matched = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (!ImageProbe::isInked(image, x, y))
                continue;
            ++inked;
            const QRect near = QRect(x - radius, y - radius, 2 * radius + 1, 2 * radius + 1) & other.rect();
            matched += ImageProbe::inkedCount(other, near) > 0 ? 1 : 0;
        }
    return inked ? double(matched) / inked : 0;
}

class PictureFigure : public TempDirTest
{
protected:
    PictureFigure()
    {
        RegisterAllFigureKinds();
        RegisterPicturePaste();
    }
    // document is declared before design, so it is built first; design refers to that document's
    // first design.
    std::unique_ptr<LabelDocument> document = EmptyDocument();
    TEinzelEtikett &design = document->Design(0);
};

} // namespace

TEST_F(PictureFigure, FitAspectKeepsTheLimitingSide)
{
    // A 2:1 picture. In a 50 by 50 box the width limits the size, so the height becomes 50 / 2 =
    // 25.
    QImage wide(400, 200, QImage::Format_RGB32);
    wide.fill(Qt::red);
    ASSERT_TRUE(wide.save(path("wide.png")));
    TBild32 picture(&design);
    ASSERT_TRUE(picture.LoadFromFile(path("wide.png")));
    EXPECT_EQ(picture.Mode, TBild32::ModeBitmap);
    picture.SetWidth(50);
    picture.SetHeight(50);
    picture.FitAspect();
    EXPECT_DOUBLE_EQ(picture.Width(), 50);
    EXPECT_DOUBLE_EQ(picture.Height(), 25);
    // A tall box: the width follows the height.
    picture.SetWidth(80);
    picture.SetHeight(10);
    // With an 80 by 10 box the height limits the size, so the width becomes 10 × 2 = 20.
    picture.FitAspect();
    EXPECT_DOUBLE_EQ(picture.Width(), 20);
    EXPECT_DOUBLE_EQ(picture.Height(), 10);
}

TEST_F(PictureFigure, BitmapsTurnInQuarterTurnsOnly)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.save(path("p.bmp"));
    TBild32 picture(&design);
    ASSERT_TRUE(picture.LoadFromFile(path("p.bmp")));
    // A 30-degree turn leaves a bitmap at angle 0, while a quarter turn is applied. The metafile
    // below takes 30 degrees as given.
    picture.RotateBy(30);
    EXPECT_EQ(picture.Angle(), 0);
    picture.RotateBy(90);
    EXPECT_EQ(picture.Angle(), 90);
    TBild32 drawing(&design);
    ASSERT_TRUE(drawing.LoadFromFile(Sample("wmf/ant.wmf")));
    drawing.RotateBy(30);
    EXPECT_EQ(drawing.Angle(), 30);
}

// Drag feedback draws the box's frame with the caller's pen, never the
// picture; the plain target draws the picture.
TEST_F(PictureFigure, OutlineIsTheFrameOnly)
{
    QImage blue(40, 20, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(path("outline.png")));
    TBild32 picture(&design);
    ASSERT_TRUE(picture.LoadFromFile(path("outline.png")));
    picture.SetCenterX(25);
    picture.SetCenterY(25);
    picture.SetWidth(20);
    picture.SetHeight(10);
    for (const bool outline : { true, false }) {
        SCOPED_TRACE(outline ? "outline" : "plain");
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPoint centre;
        {
            QPainter painter(&image);
            TCanvas device(&painter);
            TScaleCanvas canvas(&device);
            // At 4 pixels per mm, the 20 by 10 mm box covers about 80 by 40 pixels. The outline
            // leaves its centre white, and the plain draw fills it with blue.
            canvas.SetPixelsPerMMX(4);
            canvas.SetPixelsPerMMY(4);
            centre = QPoint(canvas.DeviceX(25), canvas.DeviceY(25));
            if (outline)
                picture.Draw(canvas, DrawContext::OutlineOnly());
            else
                picture.Draw(canvas, DrawTarget::Plain);
        }
        ASSERT_TRUE(image.rect().contains(centre));
        EXPECT_GT(ImageProbe::inkedCount(image), 0);
        EXPECT_EQ(image.pixel(centre), QColor(outline ? Qt::white : Qt::blue).rgb());
    }
}

// A clone of a JPEG picture has its own copy of the file and saves the
// same bytes; the record reads back the same picture.
TEST_F(PictureFigure, JpegCloneSavesTheSameBytes)
{
    QImage photo(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            photo.setPixelColor(x, y, QColor(x * 4, y * 5, 100));
    ASSERT_TRUE(photo.save(path("photo.jpg"), "JPG", 80));
    auto picture = std::make_unique<TBild32>(&design);
    ASSERT_TRUE(picture->LoadFromFile(path("photo.jpg")));
    const std::unique_ptr<TFigure> clone = picture->Clone();
    auto *copy = dynamic_cast<TBild32 *>(clone.get());
    ASSERT_NE(copy, nullptr);
    // The two SourceCopy values differ while the picture blocks match.
    EXPECT_NE(copy->Picture().SourceCopy(), picture->Picture().SourceCopy());
    EXPECT_EQ(copy->PictureBlock(), picture->PictureBlock());
    QByteArray block = copy->PictureBlock();
    QBuffer buffer(&block);
    buffer.open(QIODevice::ReadOnly);
    // The block is the extension string followed by the JPEG file's bytes, unchanged.
    EXPECT_EQ(StreamReadString(buffer), QStringLiteral(".jpg"));
    QFile original(path("photo.jpg"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(buffer.readAll(), original.readAll());
    // The record round trip keeps bytes and geometry.
    picture->SetWidth(30);
    const std::unique_ptr<TFigure> read = FigureOf(RecordOf(*picture), &design);
    auto *again = dynamic_cast<TBild32 *>(read.get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->PictureBlock(), picture->PictureBlock());
    EXPECT_EQ(again->Width(), 30);
    EXPECT_EQ(again->PictureSize(), QSize(64, 48));
}

TEST_F(PictureFigure, MetafileRecordRoundTrip)
{
    auto picture = MetafilePicture(&design, Sample("emf/test-025.emf"), 30, 20, 40, 30);
    picture->SetAngle(30);
    const std::unique_ptr<TFigure> read = FigureOf(RecordOf(*picture), &design);
    auto *again = dynamic_cast<TBild32 *>(read.get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Mode, TBild32::ModeMetafile);
    // Mode, metafile bytes and angle all survive the record.
    EXPECT_EQ(again->MetaFile().Bytes(), picture->MetaFile().Bytes());
    EXPECT_EQ(again->Angle(), 30);
    // A damaged metafile keeps its bytes for the next save.
    QByteArray damaged = picture->MetaFile().Bytes();
    // One byte is overwritten. The metafile then fails to parse and is empty, but PictureBlock
    // still returns the damaged bytes, so a later save writes them back unchanged.
    damaged[41] = 'X';
    TBild32 broken(&design);
    broken.SetPictureBlock(TBild32::ModeMetafile, damaged);
    EXPECT_TRUE(broken.MetaFile().IsEmpty());
    EXPECT_EQ(broken.PictureBlock(), damaged);
}

// An old picture record (tag 8) comes back as a picture figure.
TEST_F(PictureFigure, OldPictureIsUpgraded)
{
    // Kind 1 stores a BMP in PictureBytes; kind 0 stores the bytes of a WMF sample.
    for (const int kind : { 1, 0 }) {
        TBild old(&design);
        old.SetCenterX(12);
        old.SetCenterY(8);
        old.SetWidth(20);
        old.SetHeight(10);
        old.PictureKind = kind;
        if (kind == 1) {
            QImage image(30, 15, QImage::Format_RGB32);
            image.fill(Qt::green);
            QBuffer buffer(&old.PictureBytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "BMP");
        } else {
            QFile file(Sample("wmf/ant.wmf"));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            old.PictureBytes = file.readAll();
        }
        // Writing the old record and reading it back must give a TBild32 that keeps the old
        // geometry.
        const std::unique_ptr<TFigure> read = FigureOf(RecordOf(old), &design);
        auto *picture = dynamic_cast<TBild32 *>(read.get());
        ASSERT_NE(picture, nullptr) << kind;
        EXPECT_EQ(picture->Kind(), fkBild32);
        EXPECT_EQ(picture->Width(), 20);
        EXPECT_EQ(picture->CenterX(), 12);
        if (kind == 1) {
            EXPECT_EQ(picture->Mode, TBild32::ModeBitmap);
            EXPECT_EQ(picture->PictureSize(), QSize(30, 15));
            // Bitmaps come back as 24-bit DIBs.
            EXPECT_EQ(picture->Picture().DIB().bitCount(), 24);
        } else {
            EXPECT_EQ(picture->Mode, TBild32::ModeMetafile);
            EXPECT_FALSE(picture->MetaFile().IsEmpty());
        }
    }
}

// A selection exported as an enhanced metafile plays back in the player
// like the selection itself.
// A selection of a rectangle, a line, an ellipse, a text, a photograph and
// two metafile pictures, exported as EMF by our writer, plays back in our
// player like the bitmap export of the same selection. With
// RONDISC_PICTURE_DIR set the EMF is kept there, for opening in other
// programs.
TEST_F(PictureFigure, ExportedEmfPlaysBackLikeTheOriginal)
{
    // Seven figures: a box, a line, two metafile pictures, an ellipse, a text and a JPEG
    // photograph.
    design.AddFigure(RedBox(&design, 20, 10), true);
    auto line = std::make_unique<TLinie>(&design);
    line->SetCenterX(30);
    line->SetCenterY(25);
    line->SetWidth(30);
    line->SetHeight(12);
    line->SetPenWidth(0.5f);
    design.AddFigure(std::move(line), true);
    design.AddFigure(MetafilePicture(&design, Sample("wmf/ant.wmf"), 50, 20, 30, 20), true);
    design.AddFigure(MetafilePicture(&design, Sample("emf/test-025.emf"), 45, 40, 25, 18), true);
    auto ellipse = std::make_unique<TEllipse>(&design);
    ellipse->SetCenterX(15);
    ellipse->SetCenterY(45);
    ellipse->SetWidth(22);
    ellipse->SetHeight(14);
    ellipse->SetFillColor(0xFF8000);
    ellipse->GeometryChanged();
    design.AddFigure(std::move(ellipse), true);
    auto text = std::make_unique<TText>(&design);
    text->SetCenterX(30);
    text->SetCenterY(60);
    text->SetWidth(50);
    text->SetHeight(10);
    text->Text = QStringLiteral("Rondisc 2026");
    text->SetFontName(QStringLiteral("Arial"));
    text->SetFontSize(16);
    text->GeometryChanged();
    design.AddFigure(std::move(text), true);
    QImage photo(120, 80, QImage::Format_RGB32);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            photo.setPixelColor(x, y, QColor::fromHsv((x * 3) % 360, 200, 100 + y));
    ASSERT_TRUE(photo.save(path("photo.jpg"), "JPG", 90));
    auto picture = std::make_unique<TBild32>(&design);
    ASSERT_TRUE(picture->LoadFromFile(path("photo.jpg")));
    picture->SetCenterX(70);
    picture->SetCenterY(50);
    picture->SetWidth(24);
    picture->SetHeight(16);
    picture->GeometryChanged();
    design.AddFigure(std::move(picture), true);
    // Selects all seven figures, the set that both the bitmap and the EMF renderings draw.
    for (int i = 0; i < design.FigureCount(); ++i)
        design.SelectIndex(i);

    TExportBMPCanvas bitmap;
    // The scale argument is 2.
    ASSERT_TRUE(SelectionExport::Render(design, bitmap, 2));
    ASSERT_TRUE(bitmap.SaveToFile(path("original.png")));
    const QImage original(path("original.png"));
    ASSERT_TRUE(SelectionExport::ExportToFile(design, path("selection.emf"), {}));

    TNZMetaFile metafile;
    metafile.LoadFromFile(path("selection.emf"));
    ASSERT_TRUE(metafile.IsEnhanced());
    // The metafile's width must match the bitmap's width minus one, within one unit.
    EXPECT_NEAR(metafile.Width(), original.width() - 1, 1);
    // A blank image the size of the bitmap export. The metafile is drawn centred at its own size
    // with angle 0, so both images line up.
    QImage played = ImageProbe::blank(original.width(), original.height());
    {
        TCanvas canvas(&played);
        metafile.Draw(canvas, metafile.Width() / 2, metafile.Height() / 2, metafile.Width(), metafile.Height(), 0);
    }
    // When the picture folder variable is set, the images and the EMF are also copied there for
    // viewing.
    if (!qEnvironmentVariableIsEmpty("RONDISC_PICTURE_DIR")) {
        const QString out = qEnvironmentVariable("RONDISC_PICTURE_DIR");
        original.save(out + "/emf-roundtrip-original.png");
        played.save(out + "/emf-roundtrip-played.png");
        QFile::remove(out + "/emf-roundtrip.emf");
        QFile::copy(path("selection.emf"), out + "/emf-roundtrip.emf");
    }
    // Checking both directions with radius 2 allows the two renderers a small shift. The ink-count
    // check catches a playback that draws only part of the selection.
    EXPECT_GT(ShareNear(played, original, 2), 0.97);
    EXPECT_GT(ShareNear(original, played, 2), 0.97);
    EXPECT_GT(ImageProbe::inkedCount(played), ImageProbe::inkedCount(original) * 9 / 10);
}

// An SVG drawing from the clipboard becomes a metafile picture that prints
// to PDF as vectors.
TEST_F(PictureFigure, PastedSvgPrintsAsVectors)
{
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100' viewBox='0 0 200 100'>"
                           "<circle cx='50' cy='50' r='40' fill='#ff0000' stroke='black' stroke-width='4'/>"
                           "<rect x='110' y='20' width='80' height='60' fill='#0000ff'/>"
                           "<text x='10' y='95' font-size='12' font-family='DejaVu Sans'>Clip art</text></svg>";
    auto mime = std::make_unique<QMimeData>();
    mime->setData(QStringLiteral("image/svg+xml"), svg);
    // setMimeData takes ownership, so release() hands the object over.
    QGuiApplication::clipboard()->setMimeData(mime.release());
    SystemClipboard clipboard;
    ASSERT_TRUE(clipboard.Paste(design));
    auto *picture = dynamic_cast<TBild32 *>(design.FigureAt(0));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Mode, TBild32::ModeMetafile);
    EXPECT_TRUE(picture->MetaFile().IsEnhanced());
    // The SVG's 200 by 100 size must come back as a 2:1 box.
    EXPECT_NEAR(picture->Width() / picture->Height(), 2.0, 0.02);
    picture->SetAngle(30);

    {
        QPdfWriter pdf(path("svg.pdf"));
        pdf.setResolution(300);
        QPainter painter(&pdf);
        TCanvas device(&painter);
        TScaleCanvas canvas(&device);
        // 300 dpi divided by 25.4 mm per inch gives about 11.81 pixels per mm, matching the PDF's
        // resolution.
        canvas.SetPixelsPerMMX(300 / 25.4f);
        canvas.SetPixelsPerMMY(300 / 25.4f);
        picture->Draw(canvas, DrawTarget::Plain);
    }
    QProcess images;
    images.start(QStringLiteral("pdfimages"), { QStringLiteral("-list"), path("svg.pdf") });
    ASSERT_TRUE(images.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(images.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // If the picture had been embedded as a raster image, pdfimages would list it below its header
    // lines.
    EXPECT_EQ(lines.size(), 2) << lines.join('\n').toStdString(); // the two header lines only
    const QImage page = ImageProbe::rasterisePdf(path("svg.pdf"), 72);
    ASSERT_FALSE(page.isNull());
    // Rasterising at 72 dpi shows the page is not blank.
    EXPECT_GT(ImageProbe::inkedCount(page), 500);
}

TEST_F(PictureFigure, PastedEnhancedMetafileAndBitmap)
{
    QFile file(Sample("emf/test-025.emf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    auto mime = std::make_unique<QMimeData>();
    // EMF data under image/x-emf becomes a metafile picture.
    mime->setData(QStringLiteral("image/x-emf"), file.readAll());
    QGuiApplication::clipboard()->setMimeData(mime.release());
    SystemClipboard clipboard;
    ASSERT_TRUE(clipboard.Paste(design));
    auto *picture = dynamic_cast<TBild32 *>(design.FigureAt(0));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Mode, TBild32::ModeMetafile);

    auto bitmap = std::make_unique<QMimeData>();
    bitmap->setImageData(ImageProbe::blank(300, 100, Qt::blue));
    QGuiApplication::clipboard()->setMimeData(bitmap.release());
    ASSERT_TRUE(clipboard.Paste(design));
    auto *raster = dynamic_cast<TBild32 *>(design.FigureAt(1));
    ASSERT_NE(raster, nullptr);
    EXPECT_EQ(raster->Mode, TBild32::ModeBitmap);
    // Plain image data becomes a bitmap picture whose box keeps the 300 by 100 ratio of 3:1.
    EXPECT_NEAR(raster->Width() / raster->Height(), 3.0, 0.01);
}

// With RONDISC_PICTURE_DIR set: a design file with a turned clip-art
// metafile, a photograph and a pasted SVG drawing, for looking at in the
// program and on its printed page.
TEST_F(PictureFigure, DemoLabelFile)
{
    const QString out = qEnvironmentVariable("RONDISC_PICTURE_DIR");
    // The test produces files for a person to look at, so it does nothing unless an output folder
    // is given.
    if (out.isEmpty())
        GTEST_SKIP() << "RONDISC_PICTURE_DIR not set";
    auto clipArt = MetafilePicture(&design, Sample("wmf/ant.wmf"), 60, 45, 50, 33);
    clipArt->SetAngle(30);
    design.AddFigure(std::move(clipArt), false);
    QImage photo(600, 400, QImage::Format_RGB32);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x)
            photo.setPixelColor(x, y, QColor::fromHsv((x / 3 + y / 5) % 360, 160, 120 + (x * y) % 120));
    ASSERT_TRUE(photo.save(path("photo.jpg"), "JPG", 85));
    auto picture = std::make_unique<TBild32>(&design);
    ASSERT_TRUE(picture->LoadFromFile(path("photo.jpg")));
    picture->SetCenterX(70);
    picture->SetCenterY(85);
    picture->SetWidth(45);
    picture->SetHeight(30);
    // A quarter turn, the only kind a bitmap takes.
    picture->RotateBy(90);
    design.AddFigure(std::move(picture), false);
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='120' height='120'>"
                           "<circle cx='60' cy='60' r='50' fill='#ffd700' stroke='#b8860b' stroke-width='6'/>"
                           "<path d='M35 70 Q60 100 85 70' fill='none' stroke='black' stroke-width='6'/>"
                           "<circle cx='42' cy='48' r='7'/><circle cx='78' cy='48' r='7'/></svg>";
    auto mime = std::make_unique<QMimeData>();
    mime->setData(QStringLiteral("image/svg+xml"), svg);
    QGuiApplication::clipboard()->setMimeData(mime.release());
    SystemClipboard clipboard;
    ASSERT_TRUE(clipboard.Paste(design));
    // The pasted drawing is the last figure in the design; it is moved, resized and turned by -20
    // degrees.
    TFigure *smiley = design.FigureAt(design.FigureCount() - 1);
    smiley->SetCenterX(40);
    smiley->SetCenterY(75);
    smiley->SetWidth(25);
    smiley->SetHeight(25);
    smiley->SetAngle(-20);
    smiley->GeometryChanged();
    // The design is saved into the output folder as pictures.rdk.
    TEtikettFiler().SaveDocument(*document, out + QStringLiteral("/pictures.rdk"));
}
