/*
 * Tests SystemClipboard copying and pasting label figures, the formats a copy offers other
 * programs (figure records, bitmap, SVG and enhanced metafile), the fitting of pasted pictures
 * into the design area, and SelectionExport's file formats. The Clipboard fixture collects the
 * clipboard's warnings and errors into lists and first puts a known text on the system clipboard,
 * so a refused copy can be seen to leave it alone. It also supplies a source document and a target
 * document to paste into. Results are judged by figure counts, selection, undo and counts of red
 * pixels.
 */
#include "DesignFileFixture.h"
#include "core/localisation/Localizer.h"
#include "io/EtikettFiler.h"
#include "io/FigureKinds.h"
#include "io/PastedPicture.h"
#include "io/SelectionExport.h"
#include "io/SystemClipboard.h"
#include "imaging/NZMetaFile.h"
#include "platform/Canvas.h"
#include "support/FuzzSeed.h"
#include "support/ImageProbe.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace DesignFileFixture;

namespace {

// A loose red test, so near-red pixels count as well: red above 200, green and blue below 60.
bool IsRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

// Counts red pixels over the whole image; an empty image gives 0.
int RedPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += IsRed(image.pixel(x, y));
    }
    return count;
}

class Clipboard : public TempDirTest
{
protected:
    // The handlers are set in the constructor so every message from a test's calls is captured;
    // the "before" text marks what the clipboard held before.
    Clipboard()
    {
        clipboard.SetWarningHandler([this](const QString &text) { warnings << text; });
        clipboard.SetErrorHandler([this](const QString &text) { errors << text; });
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }

    // A design with a red box and a nested group, both selected.
    TEinzelEtikett &Source()
    {
        TEinzelEtikett &design = *source->AddDesign();
        design.AddFigure(RedBox(&design), false);
        design.AddFigure(NestedGroup(&design), false);
        // Both figures are selected by index, so a copy takes two top-level figures, one of them a
        // group.
        design.SelectIndex(0);
        design.SelectIndex(1);
        return design;
    }

    std::unique_ptr<LabelDocument> source = std::make_unique<LabelDocument>();
    std::unique_ptr<LabelDocument> target = EmptyDocument();
    SystemClipboard clipboard;
    QStringList warnings;
    QStringList errors;
};

TEST_F(Clipboard, CopyWithoutSelectionOnlyWarns)
{
    TEinzelEtikett &design = *source->AddDesign();
    design.AddFigure(RedBox(&design), false);
    // With nothing selected the copy fails and gives exactly the IDS_NOCOPYELEMENT warning. The
    // clipboard keeps its "before" text, so CanPaste finds nothing.
    EXPECT_FALSE(clipboard.CopySelection(design));
    EXPECT_EQ(warnings, QStringList { GetText(QStringLiteral("IDS_NOCOPYELEMENT")) });
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_FALSE(clipboard.CanPaste());
}

TEST_F(Clipboard, CopiedFiguresPasteWithUndoAndSelection)
{
    TEinzelEtikett &design = Source();
    ASSERT_TRUE(clipboard.CopySelection(design));
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    // The records equal what TEtikettFiler::WriteSelection produces and end with a zero byte;
    // saveFuzzSeed keeps them as a seed input.
    const QByteArray records = mime->data(SystemClipboard::FigureMimeType);
    saveFuzzSeed(QStringLiteral("clipboard"), QStringLiteral("box-and-group"), records);
    EXPECT_EQ(records, TEtikettFiler::WriteSelection(design));
    EXPECT_EQ(records.back(), '\0');
    // Pictures for other programs: the red box shows in both.
    const QImage bitmap = qvariant_cast<QImage>(mime->imageData());
    EXPECT_GT(RedPixels(bitmap), 100);
    EXPECT_TRUE(mime->data(QStringLiteral("image/svg+xml")).contains("<svg"));

    TEinzelEtikett &pasteInto = target->Design(0);
    // The target already holds one selected box. After the paste the two new figures are selected
    // and the old box is not, and writing the selection again gives the copied records.
    pasteInto.AddFigure(RedBox(&pasteInto, 60, 60), true);
    ASSERT_TRUE(clipboard.CanPaste());
    ASSERT_TRUE(clipboard.Paste(pasteInto));
    EXPECT_TRUE(errors.isEmpty());
    ASSERT_EQ(pasteInto.FigureCount(), 3);
    EXPECT_EQ(pasteInto.SelectionCount(), 2);
    EXPECT_FALSE(pasteInto.IsSelected(pasteInto.FigureAt(0)));
    EXPECT_EQ(TEtikettFiler::WriteSelection(pasteInto), records);
    EXPECT_TRUE(target->Modified());
    // Two undo steps bring the design back to its single box.
    pasteInto.Undo();
    pasteInto.Undo();
    EXPECT_EQ(pasteInto.FigureCount(), 1);
}

// Other programs find the selection as an enhanced metafile under each of
// its names; read back from the clipboard it plays like the bitmap copy.
TEST_F(Clipboard, CopyOffersTheSelectionAsAnEnhancedMetafile)
{
    TEinzelEtikett &design = *source->AddDesign();
    design.AddFigure(RedBox(&design), false);
    design.AddFigure(RedBox(&design, 45, 30), false);
    design.SelectIndex(0);
    design.SelectIndex(1);
    ASSERT_TRUE(clipboard.CopySelection(design));
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    const QImage bitmap = qvariant_cast<QImage>(mime->imageData());
    ASSERT_FALSE(bitmap.isNull());
    // Three MIME names for the same metafile; bytes 40 to 43 of each hold the " EMF" signature of
    // the EMF header.
    ASSERT_EQ(SystemClipboard::EmfMimeTypes.size(), 3);
    for (const QString &type : SystemClipboard::EmfMimeTypes) {
        ASSERT_TRUE(mime->hasFormat(type)) << type.toStdString();
        const QByteArray bytes = mime->data(type);
        EXPECT_EQ(bytes.mid(40, 4), QByteArray(" EMF")) << type.toStdString();
        TNZMetaFile metafile;
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        metafile.LoadFromStream(buffer, bytes.size());
        ASSERT_TRUE(metafile.IsEnhanced()) << type.toStdString();
        // The metafile's width and height must be within one of the bitmap's size minus one.
        EXPECT_NEAR(metafile.Width(), bitmap.width() - 1, 1);
        EXPECT_NEAR(metafile.Height(), bitmap.height() - 1, 1);
        QImage played = ImageProbe::blank(bitmap.width(), bitmap.height());
        {
            TCanvas canvas(&played);
            // Drawn centred at half its size over the full image, so its pixels line up with the
            // bitmap's.
            metafile.Draw(canvas, metafile.Width() / 2, metafile.Height() / 2, metafile.Width(), metafile.Height(), 0);
        }
        // When RONDISC_PICTURE_DIR is set, both pictures are saved there for inspection; otherwise
        // nothing is written.
        if (!qEnvironmentVariableIsEmpty("RONDISC_PICTURE_DIR")) {
            bitmap.save(qEnvironmentVariable("RONDISC_PICTURE_DIR") + "/clipboard-bitmap.png");
            played.save(qEnvironmentVariable("RONDISC_PICTURE_DIR") + "/clipboard-emf.png");
        }
        // The red box where the bitmap has it, give or take its edge.
        EXPECT_NEAR(RedPixels(played), RedPixels(bitmap), RedPixels(bitmap) / 10) << type.toStdString();
        // At the quarter point, the bitmap and the played metafile must agree on whether the pixel
        // is red.
        EXPECT_TRUE(IsRed(played.pixel(bitmap.width() / 4, bitmap.height() / 4))
            == IsRed(bitmap.pixel(bitmap.width() / 4, bitmap.height() / 4)));
    }

    // Pasted back from another program that offers only the metafile, it
    // becomes a metafile picture.
    auto foreign = std::make_unique<QMimeData>();
    // Only the last EMF name carries data, taken from the first, standing for a program that
    // offers a single format. RegisterPicturePaste is called first so the paste can make a picture
    // figure from it.
    foreign->setData(SystemClipboard::EmfMimeTypes.last(), mime->data(SystemClipboard::EmfMimeTypes.first()));
    QGuiApplication::clipboard()->setMimeData(foreign.release());
    RegisterPicturePaste();
    TEinzelEtikett &pasteInto = target->Design(0);
    ASSERT_TRUE(clipboard.Paste(pasteInto));
    EXPECT_EQ(pasteInto.FigureCount(), 1);
}

TEST_F(Clipboard, DamagedFigureDataAddsNothing)
{
    const QByteArray records = TEtikettFiler::WriteSelection(Source());
    // Three damaged inputs: the records without their last byte, only their first 40 bytes, and
    // two bytes. Each paste fails and adds no figure, giving three errors, the first being
    // IDS_CANNOTPASTE.
    for (const QByteArray &damaged : { records.chopped(1), records.left(40), QByteArray("\x17\x00", 2) }) {
        auto mime = std::make_unique<QMimeData>();
        mime->setData(SystemClipboard::FigureMimeType, damaged);
        QGuiApplication::clipboard()->setMimeData(mime.release());
        EXPECT_FALSE(clipboard.Paste(target->Design(0)));
        EXPECT_EQ(target->Design(0).FigureCount(), 0);
    }
    EXPECT_EQ(errors.size(), 3);
    EXPECT_EQ(errors.front(), GetText(QStringLiteral("IDS_CANNOTPASTE")));
}

TEST_F(Clipboard, PicturesAreFittedIntoTheDesignArea)
{
    auto mime = std::make_unique<QMimeData>();
    // A 400x100 bitmap is a 4:1 picture, so the figure must end up 0.9 of the design width wide, a
    // quarter of that high, and centred in the design.
    mime->setImageData(ImageProbe::blank(400, 100, Qt::blue));
    QGuiApplication::clipboard()->setMimeData(mime.release());
    EXPECT_TRUE(clipboard.CanPaste());

    // Until a picture figure is registered, pictures cannot be pasted.
    RegisterPictureFigureFactory(nullptr);
    EXPECT_FALSE(clipboard.Paste(target->Design(0)));
    EXPECT_EQ(errors, QStringList { GetText(QStringLiteral("IDS_CANNOTPASTE")) });

    PastedPicture seen;
    // The factory makes a rectangle sized in millimetres by dividing pixels by pixelsPerMM. It is
    // unregistered straight after the paste, before any ASSERT can end the test.
    RegisterPictureFigureFactory([&seen](FigureHost *host, const PastedPicture &picture) {
        seen = picture;
        auto figure = std::make_unique<TRechteck>(host);
        figure->SetWidth(picture.image.width() / picture.pixelsPerMM);
        figure->SetHeight(picture.image.height() / picture.pixelsPerMM);
        return figure;
    });
    const bool pasted = clipboard.Paste(target->Design(0));
    RegisterPictureFigureFactory(nullptr);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(seen.kind, PastedPicture::Kind::Bitmap);
    const TFigure &figure = *target->Design(0).FigureAt(0);
    const float w = target->DesignWidth(), h = target->DesignHeight();
    EXPECT_NEAR(figure.CenterX(), w / 2, 1e-3);
    EXPECT_NEAR(figure.CenterY(), h / 2, 1e-3);
    EXPECT_NEAR(figure.Width(), 0.9 * w, 1e-3);
    EXPECT_NEAR(figure.Height(), 0.9 * w / 4, 1e-3);
    EXPECT_TRUE(target->Design(0).CanUndo());
}

TEST(PastedPictureBox, FitsNinetyPercentKeepingTheAspect)
{
    struct Case
    {
        QSizeF picture;
        QSizeF area;
        QRectF box;
    };
    // For 400x100 in 120x120 the width limits: 0.9 * 120 = 108 wide and 27 high, placed at (120 -
    // 108) / 2 = 6 and (120 - 27) / 2 = 46.5. For 10x40 in 100x50 the height gives 45, the width
    // 11.25 and x = (100 - 11.25) / 2 = 44.375. A zero width gives an empty box at the area's
    // centre.
    const Case cases[] = {
        { { 400, 100 }, { 120, 120 }, { 6, 46.5, 108, 27 } }, // wide: the width limits
        { { 10, 40 }, { 100, 50 }, { 44.375, 2.5, 11.25, 45 } }, // tall: the height limits, grows
        { { 1000, 1000 }, { 120, 60 }, { 33, 3, 54, 54 } }, // shrinks
        { { 0, 30 }, { 120, 60 }, { 60, 30, 0, 0 } }, // no size: nothing to scale
    };
    for (const Case &c : cases) {
        const QRectF box = PastedPictureBox(c.picture, c.area);
        EXPECT_NEAR(box.x(), c.box.x(), 1e-9) << c.picture.width();
        EXPECT_NEAR(box.y(), c.box.y(), 1e-9) << c.picture.width();
        EXPECT_NEAR(box.width(), c.box.width(), 1e-9) << c.picture.width();
        EXPECT_NEAR(box.height(), c.box.height(), 1e-9) << c.picture.width();
    }
}

TEST_F(Clipboard, SelectionExportsInEveryFormat)
{
    TEinzelEtikett &design = *source->AddDesign();
    design.AddFigure(RedBox(&design), false);
    // Without a selection the export fails with one warning; once the box is selected, each suffix
    // gives a non-empty file.
    EXPECT_FALSE(SelectionExport::ExportToFile(
        design, path("none.png"), [this](const QString &text) { warnings << text; }));
    EXPECT_EQ(warnings.size(), 1);
    design.SelectIndex(0);

    for (const char *name : { "box.png", "box.bmp", "box.svg", "box.pdf" }) {
        const QString file = path(QString::fromLatin1(name));
        ASSERT_TRUE(SelectionExport::ExportToFile(design, file, {})) << name;
        EXPECT_GT(QFileInfo(file).size(), 0) << name;
    }
    // The bitmap is the box's pixel bounds plus two, red all over inside.
    const QImage png(path("box.png"));
    ASSERT_FALSE(png.isNull());
    EXPECT_TRUE(IsRed(png.pixel(png.width() / 2, png.height() / 2)));
    EXPECT_GT(RedPixels(png), png.width() * png.height() / 2);
    EXPECT_EQ(QImage(path("box.bmp")).size(), png.size());
    EXPECT_TRUE(ReadAll(path("box.svg")).contains("<svg"));
    // The PDF is rasterised at 96 dots per inch to check that the box is drawn there too, red at
    // its centre.
    const QImage pdf = ImageProbe::rasterisePdf(path("box.pdf"), 96);
    ASSERT_FALSE(pdf.isNull());
    EXPECT_TRUE(IsRed(pdf.pixel(pdf.width() / 2, pdf.height() / 2)));

    // An unknown suffix and a folder that does not exist both throw LocalizedError instead of
    // returning false.
    EXPECT_THROW(SelectionExport::ExportToFile(design, path("box.xyz"), {}), LocalizedError);
    EXPECT_THROW(SelectionExport::ExportToFile(design, path("missing/box.png"), {}), LocalizedError);
}

} // namespace
