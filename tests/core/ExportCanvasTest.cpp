#include "core/canvas/ExportBMPCanvas.h"
#include "core/canvas/ExportWMFCanvas.h"
#include "support/ImageProbe.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

class ExportCanvasTest : public TempDirTest
{
protected:
    // A filled 20 x 10 mm rectangle 5 mm from the top-left corner, drawn as
    // the selection renderer does: origin moved to the selection's corner.
    // Answers the pixel size the rectangle covers.
    static QSize DrawSelection(TExportCanvas &out)
    {
        TScaleCanvas &scale = out.ScaleCanvas();
        scale.SetOriginX(scale.DeviceX(5));
        scale.SetOriginY(scale.DeviceY(5));
        scale.Pen() = TPen(clBlack, 1);
        scale.Brush() = TBrush(makeColor(0, 0, 255));
        scale.Rectangle(5, 5, 25, 15);
        return QSize(scale.DeviceX(25) + 1, scale.DeviceY(15) + 1);
    }

    static int Pixels(const TExportCanvas &out, float mm)
    {
        return const_cast<TExportCanvas &>(out).ScaleCanvas().DeviceLength(mm);
    }

    // The picture holds the rectangle at its place, filled blue.
    static void ExpectRectangle(const QImage &image, QSize size, int tolerance)
    {
        const int width = size.width(), height = size.height();
        ASSERT_FALSE(image.isNull());
        const QRect inked = ImageProbe::inkedBounds(image);
        EXPECT_NEAR(inked.left(), 0, tolerance);
        EXPECT_NEAR(inked.top(), 0, tolerance);
        EXPECT_NEAR(inked.width(), width, tolerance);
        EXPECT_NEAR(inked.height(), height, tolerance);
        const QRgb inside = image.pixel(inked.left() + inked.width() / 4, inked.center().y());
        EXPECT_LT(qRed(inside), 40);
        EXPECT_GT(qBlue(inside), 200);
    }
};

} // namespace

TEST_F(ExportCanvasTest, BitmapSavesPngAndBmp)
{
    TExportBMPCanvas out;
    EXPECT_EQ(out.GetCanvas(), nullptr);
    const int w = Pixels(out, 20) + 2, h = Pixels(out, 10) + 2;
    out.SetSize(w, h);
    ASSERT_NE(out.GetCanvas(), nullptr);
    EXPECT_EQ(out.ScaleCanvas().Canvas(), out.GetCanvas());
    const QSize drawn = DrawSelection(out);
    ExpectRectangle(out.Bitmap(), drawn, 0);

    for (const char *name : { "sel.png", "sel.BMP" }) {
        ASSERT_TRUE(out.SaveToFile(path(QString::fromLatin1(name)))) << name;
        QImageReader reader(path(QString::fromLatin1(name)));
        EXPECT_EQ(reader.format(), QByteArray(name).mid(4).toLower());
        const QImage read = reader.read().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(read.size(), QSize(w, h));
        ExpectRectangle(read, drawn, 0);
    }
    EXPECT_FALSE(out.SaveToFile(path(QStringLiteral("sel.jpg"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("sel.jpg"))));
}

TEST_F(ExportCanvasTest, BitmapSizeIsBounded)
{
    TExportBMPCanvas out;
    out.SetSize(1 << 30, -5);
    EXPECT_EQ(out.Width(), TExportCanvas::kMaxSide);
    EXPECT_EQ(out.Height(), 0);
    EXPECT_EQ(out.GetCanvas(), nullptr);
    out.ScaleCanvas().Rectangle(0, 0, 10, 10); // no surface: nothing happens
    EXPECT_FALSE(out.SaveToFile(path(QStringLiteral("empty.png"))));
}

TEST_F(ExportCanvasTest, VectorPictureSavesSvg)
{
    TExportWMFCanvas out;
    const int w = Pixels(out, 20) + 1, h = Pixels(out, 10) + 1;
    out.SetSize(w, h);
    const QSize drawn = DrawSelection(out);
    const QString file = path(QStringLiteral("sel.svg"));
    ASSERT_TRUE(out.SaveToFile(file));

    QSvgRenderer svg(file);
    ASSERT_TRUE(svg.isValid());
    QImage image = ImageProbe::blank(w, h);
    QPainter painter(&image);
    svg.render(&painter, QRectF(0, 0, w, h));
    painter.end();
    ExpectRectangle(image, drawn, 1);
}

TEST_F(ExportCanvasTest, VectorPictureSavesPdfAndDrawingGoesOn)
{
    TExportWMFCanvas out;
    const int w = Pixels(out, 40) + 1, h = Pixels(out, 10) + 1;
    out.SetSize(w, h);
    const QSize left = DrawSelection(out);
    ASSERT_TRUE(out.SaveToFile(path(QStringLiteral("first.pdf"))));
    out.ScaleCanvas().Brush() = TBrush(makeColor(0, 0, 255));
    out.ScaleCanvas().Rectangle(25, 5, 45, 15); // the right half, after saving
    ASSERT_TRUE(out.SaveToFile(path(QStringLiteral("both.pdf"))));
    EXPECT_FALSE(out.SaveToFile(path(QStringLiteral("both.tif"))));
    EXPECT_TRUE(out.SaveToFile(path(QStringLiteral("both.emf"))));

    const int dpi = qRound(out.ScaleCanvas().PixelsPerMMY() * 25.4);
    const QImage first = ImageProbe::rasterisePdf(path(QStringLiteral("first.pdf")), dpi);
    const QImage both = ImageProbe::rasterisePdf(path(QStringLiteral("both.pdf")), dpi);
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(both.isNull());
    EXPECT_NEAR(both.width(), w, 1);
    EXPECT_NEAR(both.height(), h, 1);
    ExpectRectangle(first, left, 2);
    ExpectRectangle(both, QSize(w, h), 2);
}

// Thin outlines reach other programs: every pen of the enhanced metafile is
// a geometric pen at least one device pixel wide through the file's own
// mapping (LibreOffice drew the former cosmetic pens of one logical unit, a
// sixteenth of a pixel, as nothing).
TEST_F(ExportCanvasTest, EnhancedMetafilePensAreAtLeastOnePixelWide)
{
    TExportWMFCanvas out;
    out.SetSize(Pixels(out, 40) + 1, Pixels(out, 30) + 1);
    // Strokes as the metafile player and Qt's SVG renderer draw them: a
    // cosmetic hairline, a one-pixel and a three-pixel pen.
    QPainter *painter = out.GetCanvas()->painter();
    ASSERT_NE(painter, nullptr);
    for (const int width : { 0, 1, 3 }) {
        painter->setPen(QPen(Qt::black, width));
        painter->drawLine(5 + width * 10, 5, 5 + width * 10, 60);
    }
    const QByteArray emf = out.EnhancedMetafile();
    ASSERT_GT(emf.size(), 100);
    const auto u32 = [&emf](qsizetype at) { return qFromLittleEndian<quint32>(emf.constData() + at); };
    double windowX = 0, viewportX = 0;
    QList<double> pens;
    for (qsizetype at = 0; at + 8 <= emf.size();) {
        const quint32 type = u32(at);
        const quint32 size = u32(at + 4);
        ASSERT_GE(size, 8u);
        ASSERT_LE(at + qsizetype(size), emf.size());
        if (type == 9)
            windowX = qint32(u32(at + 8));
        if (type == 11)
            viewportX = qint32(u32(at + 8));
        if (type == 95) {
            EXPECT_TRUE(u32(at + 28) & 0x00010000) << "geometric pen";
            pens << double(u32(at + 32));
        }
        at += size;
    }
    ASSERT_GT(windowX, 0);
    ASSERT_EQ(pens.size(), 3);
    for (const double pen : pens)
        EXPECT_GE(pen * viewportX / windowX, 0.99);
}

// Text keeps its size through the recording: the PDF's ink is as wide as the
// canvas measured the text.
TEST_F(ExportCanvasTest, VectorPictureKeepsTextSize)
{
    TExportWMFCanvas out(400, 80);
    TScaleCanvas &scale = out.ScaleCanvas();
    TFont font(QStringLiteral("Arial"), -40);
    scale.SetFont(font);
    scale.Brush() = TBrush(clWhite, TBrushStyle::Clear);
    const QString text = QStringLiteral("HIH HIH");
    const int measured = scale.DeviceLength(scale.TextWidth(text));
    scale.TextOut(scale.ModelX(10), scale.ModelY(10), text);
    const QString file = path(QStringLiteral("text.pdf"));
    ASSERT_TRUE(out.SaveToFile(file));
    const QImage page = ImageProbe::rasterisePdf(file, qRound(scale.PixelsPerMMY() * 25.4));
    ASSERT_FALSE(page.isNull());
    const QRect ink = ImageProbe::inkedBounds(page);
    EXPECT_NEAR(ink.left(), 10 + 3, 3); // H has a small left bearing
    EXPECT_NEAR(ink.width(), measured - 6, 4); // less both bearings
    EXPECT_GT(ink.height(), 20);
    EXPECT_LT(ink.height(), 40);
}
