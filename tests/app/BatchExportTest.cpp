/*
 * Tests the single-design export. Each case writes a label file through TEtikettFiler, builds an
 * ExportRequest with Request and passes it to BatchExport::Run through the fixture's Run, which
 * gathers everything printed into messages. The pictures are checked pixel by pixel, so every
 * expected size follows from the dpi and the stock's millimetres. The last test checks the same
 * request fields as CommandLine::Parse fills them from arguments, including the defaults it
 * applies and the argument lists it refuses.
 */
#include "app/BatchExport.h"

#include "app/CommandLine.h"
#include "core/localisation/Localizer.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "figures/Rechteck.h"
#include "io/EtikettFiler.h"
#include "support/ImageProbe.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// True for strongly red pixels. The thresholds are used instead of an exact 255, 0, 0 so that
// slightly blended pixels still count.
bool IsRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

// 254 dpi: ten pixels to the millimetre.
constexpr int kDpi = 254;

// Each test works in its own temporary folder, reached through path(); messages holds the text
// printed by the last Run.
class BatchExportTest : public TempDirTest
{
protected:
    // A 60 x 40 mm label holding a red box from (5, 4) to (35, 16) mm.
    QString WriteDesignFile(bool landscape = false)
    {
        // The fill and pen value 0x0000FF comes out red in the pictures, as the IsRed checks below
        // expect.
        TEtikett stock;
        stock.SetLabelWidth(60);
        stock.SetLabelHeight(40);
        stock.SetLandscape(landscape ? 1 : 0);
        LabelDocument document(stock);
        TEinzelEtikett &design = *document.AddDesign();
        auto box = std::make_unique<TRechteck>(&design);
        box->SetCenterX(20);
        box->SetCenterY(10);
        box->SetWidth(30);
        box->SetHeight(12);
        box->SetFillColor(0x0000FF);
        box->SetPenColor(0x0000FF);
        design.AddFigure(std::move(box), false);
        const QString file = path("label.rdk");
        TEtikettFiler().SaveDocument(document, file);
        return file;
    }

    // Only input, output and dpi are set; format, design and background keep ExportRequest's
    // defaults.
    ExportRequest Request(const QString &input, const QString &output) const
    {
        ExportRequest request;
        request.input = input;
        request.output = output;
        request.dpi = kDpi;
        return request;
    }

    int Run(const ExportRequest &request)
    {
        // Cleared first, so messages never mixes the output of two runs.
        messages.clear();
        QTextStream stream(&messages);
        return BatchExport::Run(request, stream);
    }

    QString messages;
};

TEST_F(BatchExportTest, PngCoversTheDesignAreaWithTheBoxInPlace)
{
    const QString out = path("label.png");
    const QString input = WriteDesignFile();
    // A backup of the design file beside the picture is none of its business.
    QFile backup(path("label.BAK"));
    // Six bytes, so the size check after the export shows the file was left as it was.
    ASSERT_TRUE(backup.open(QIODevice::WriteOnly) && backup.write("backup") == 6);
    backup.close();
    ASSERT_EQ(Run(Request(input, out)), 0) << messages.toStdString();
    // A successful export prints nothing at all.
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(QFileInfo(backup.fileName()).size(), 6);
    const QImage image(out);
    // 60 x 40 mm at 10 pixels to the millimetre.
    ASSERT_EQ(image.size(), QSize(600, 400));
    const QRect ink = ImageProbe::inkedBounds(image);
    // The box edges at 5, 4, 35 and 16 mm become 50, 40, 350 and 160 pixels, with one pixel of
    // slack on each edge.
    EXPECT_NEAR(ink.left(), 50, 1);
    EXPECT_NEAR(ink.top(), 40, 1);
    EXPECT_NEAR(ink.right(), 350, 1);
    EXPECT_NEAR(ink.bottom(), 160, 1);
    // Points just inside two corners and one at the centre must all be filled, not only outlined.
    for (const QPoint inside : { QPoint(52, 42), QPoint(200, 100), QPoint(348, 158) })
        EXPECT_TRUE(IsRed(image.pixel(inside))) << inside.x() << "," << inside.y();
    // Every inked pixel lies inside the box's bounds, so without the background nothing else is
    // drawn.
    EXPECT_EQ(ImageProbe::inkedCount(image), ImageProbe::inkedCount(image, ink));

    // In landscape the design area is 40 x 60 mm.
    ASSERT_EQ(Run(Request(WriteDesignFile(true), out)), 0) << messages.toStdString();
    // Width and height swap, giving 400 x 600 pixels.
    EXPECT_EQ(QImage(out).size(), QSize(400, 600));
}

TEST_F(BatchExportTest, VectorFormatsAndBackground)
{
    const QString input = WriteDesignFile();
    ExportRequest request = Request(input, path("label.pdf"));
    request.format = ExportRequest::Format::Pdf;
    ASSERT_EQ(Run(request), 0) << messages.toStdString();
    // Rasterised at the same 254 dpi, the PDF page matches the 600 x 400 pixel design area.
    const QImage pdf = ImageProbe::rasterisePdf(request.output, kDpi);
    ASSERT_FALSE(pdf.isNull());
    EXPECT_NEAR(pdf.width(), 600, 1);
    EXPECT_NEAR(pdf.height(), 400, 1);
    EXPECT_TRUE(IsRed(pdf.pixel(200, 100)));
    // (400, 300) lies to the right of and below the box, which ends at x 350 and y 160.
    EXPECT_FALSE(ImageProbe::isInked(pdf, 400, 300));

    request.output = path("label.svg");
    request.format = ExportRequest::Format::Svg;
    ASSERT_EQ(Run(request), 0) << messages.toStdString();
    QFile svg(request.output);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray text = svg.readAll();
    EXPECT_TRUE(text.contains("<svg"));
    // The viewBox is 600 by 400, the same pixel size as the PNG at this dpi.
    EXPECT_TRUE(text.contains("viewBox=\"0 0 600 400\""));

    // The label's outline appears only with the background.
    request.output = path("plain.png");
    request.format = ExportRequest::Format::Png;
    // The same request as PNG, with the background still off.
    ASSERT_EQ(Run(request), 0);
    request.output = path("background.png");
    request.background = true;
    ASSERT_EQ(Run(request), 0);
    // Rows 200 to 399 lie below the box's last row at 160, so only the background's outline can
    // put ink there.
    const QRect outside(0, 200, 600, 200);
    EXPECT_EQ(ImageProbe::inkedCount(QImage(path("plain.png")), outside), 0);
    EXPECT_GT(ImageProbe::inkedCount(QImage(path("background.png")), outside), 0);
}

TEST_F(BatchExportTest, FailuresAreExplainedAndWriteNothing)
{
    const QString input = WriteDesignFile();
    const QString out = path("out.png");

    // A missing input gives exit 1 and a message that names the path in the platform's own form.
    EXPECT_EQ(Run(Request(path("missing.rdk"), out)), 1);
    EXPECT_TRUE(messages.contains(QDir::toNativeSeparators(path("missing.rdk")))) << messages.toStdString();

    ExportRequest request = Request(input, out);
    // Only one design exists, so the message carries the file, the requested 2 and the available
    // 1.
    request.design = 2;
    EXPECT_EQ(Run(request), 1);
    EXPECT_EQ(messages.trimmed(),
        QStringLiteral("rondisc: ")
            + FormatText(QStringLiteral("IDS_EXPORTNODESIGN"), { QDir::toNativeSeparators(input), 2, 1 }));

    QFile damaged(path("damaged.rdk"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Content that the loader cannot read as a design.
    damaged.write("VOXA_0101 and then nothing that makes sense");
    damaged.close();
    EXPECT_EQ(Run(Request(damaged.fileName(), out)), 1);
    EXPECT_FALSE(messages.isEmpty());
    // None of these failures leaves an output file.
    EXPECT_FALSE(QFile::exists(out));
}

TEST(CommandLineExport, ParsesOptionsAndRefusesBadValues)
{
    // Options may come in any order. No --format is given, so the .svg extension decides the
    // format.
    const CommandLine full = CommandLine::Parse(
        { "rondisc", "--export", "a.rdk", "--design", "2", "--dpi", "600", "--background", "-o", "out.svg" });
    ASSERT_EQ(full.action, CommandLine::Action::Export) << full.error.toStdString();
    EXPECT_EQ(full.exportRequest.input, QStringLiteral("a.rdk"));
    EXPECT_EQ(full.exportRequest.output, QStringLiteral("out.svg"));
    EXPECT_EQ(full.exportRequest.design, 2);
    EXPECT_EQ(full.exportRequest.dpi, 600);
    EXPECT_TRUE(full.exportRequest.background);
    EXPECT_EQ(full.exportRequest.format, ExportRequest::Format::Svg); // from the extension

    // -o before --export is accepted. An unknown extension falls back to PNG, the dpi to 300 and
    // the design to 1.
    const CommandLine plain = CommandLine::Parse({ "rondisc", "-o", "x.out", "--export", "a.rdk" });
    ASSERT_EQ(plain.action, CommandLine::Action::Export);
    EXPECT_EQ(plain.exportRequest.format, ExportRequest::Format::Png);
    EXPECT_EQ(plain.exportRequest.dpi, 300);
    EXPECT_EQ(plain.exportRequest.design, 1);
    // An explicit --format wins over the extension and is matched without regard to case.
    EXPECT_EQ(CommandLine::Parse({ "rondisc", "--export", "a.rdk", "--format", "PDF", "-o", "x.png" })
                  .exportRequest.format,
        ExportRequest::Format::Pdf);

    // In turn: no -o, -o without a value, design 0, a design that is not a number, a dpi of
    // 100000, an unknown format, two inputs, and --design without --export.
    const QStringList bad[] = {
        { "rondisc", "--export", "a.rdk" },
        { "rondisc", "--export", "a.rdk", "-o" },
        { "rondisc", "--export", "a.rdk", "--design", "0", "-o", "x.png" },
        { "rondisc", "--export", "a.rdk", "--design", "two", "-o", "x.png" },
        { "rondisc", "--export", "a.rdk", "--dpi", "100000", "-o", "x.png" },
        { "rondisc", "--export", "a.rdk", "--format", "gif", "-o", "x.png" },
        { "rondisc", "--export", "a.rdk", "b.rdk", "-o", "x.png" },
        { "rondisc", "--design", "2", "a.rdk" },
    };
    for (const QStringList &args : bad) {
        const CommandLine parsed = CommandLine::Parse(args);
        // Every refusal sets the Error action and gives a non-empty explanation.
        EXPECT_EQ(parsed.action, CommandLine::Action::Error) << args.join(' ').toStdString();
        EXPECT_FALSE(parsed.error.isEmpty()) << args.join(' ').toStdString();
    }
}

} // namespace
