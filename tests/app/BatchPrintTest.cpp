// Batch printing: the options of "rondisc --print" and the runner on a
// document built in code, printing into a PDF.
#include "app/BatchPrint.h"

#include "app/CommandLine.h"
#include "core/localisation/FileFaultText.h"
#include "core/localisation/Localizer.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "figures/Rechteck.h"
#include "io/EtikettFiler.h"
#include "platform/Settings.h"
#include "print/PrinterSupport.h"
#include "support/ImageProbe.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// Splits on single spaces, so no argument here may contain one, and puts the program name in
// front.
CommandLine Parse(const QString &line)
{
    return CommandLine::Parse(QStringList { QStringLiteral("rondisc") } + line.split(QLatin1Char(' ')));
}

TEST(BatchPrintOptions, ParsesEveryOption)
{
    // Every print option at once: --alternate leaves collect false, and --count leaves sheets at
    // 0.
    const CommandLine parsed = Parse(QStringLiteral("--print a.rdk --pdf out.pdf --count 4 --alternate "
                                                    "--missing 1,2,5 --designs 3,1 --copies 2 --selection"));
    ASSERT_EQ(parsed.action, CommandLine::Action::Print) << parsed.error.toStdString();
    const BatchPrintOptions &o = parsed.print;
    EXPECT_EQ(o.file, QStringLiteral("a.rdk"));
    EXPECT_EQ(o.pdf, QStringLiteral("out.pdf"));
    EXPECT_EQ(o.count, 4);
    EXPECT_FALSE(o.sheets);
    EXPECT_EQ(o.collect, false);
    EXPECT_EQ(o.missing, (QList<int> { 1, 2, 5 }));
    EXPECT_EQ(o.designs, (QList<int> { 3, 1 }));
    EXPECT_EQ(o.copies, 2);
    EXPECT_TRUE(o.selection);
    // The design file goes into print.file, not into fileToOpen.
    EXPECT_TRUE(parsed.fileToOpen.isEmpty());

    // Options given before --print count too.
    const CommandLine sheets = Parse(QStringLiteral("--sheets 2 --print b.rdk --printer Office --collect"));
    ASSERT_EQ(sheets.action, CommandLine::Action::Print) << sheets.error.toStdString();
    EXPECT_EQ(sheets.print.sheets, 2);
    EXPECT_EQ(sheets.print.printer, QStringLiteral("Office"));
    EXPECT_EQ(sheets.print.collect, true);
}

TEST(BatchPrintOptions, RejectsWhatCannotBePrinted)
{
    // Each line breaks one rule: a missing --print or file; counts and copies that are zero, too
    // large or not a number; empty, repeated or out-of-range positions; design 0; --count with
    // --sheets; a printer with a PDF; --collect with --alternate; a repeated option; a second
    // file; and --export mixed in.
    const char *const lines[] = {
        "--count 2", // no --print
        "--print", // no file
        "--print a.rdk --count 0",
        "--print a.rdk --count 10000",
        "--print a.rdk --count four",
        "--print a.rdk --copies 100",
        "--print a.rdk --missing 1,,2",
        "--print a.rdk --missing 2,2",
        "--print a.rdk --missing 1025",
        "--print a.rdk --designs 0",
        "--print a.rdk --count 2 --sheets 2",
        "--print a.rdk --printer P --pdf o.pdf",
        "--print a.rdk --collect --alternate",
        "--print a.rdk --count 2 --count 3",
        "--print a.rdk b.rdk",
        "--print a.rdk --export b.rdk -o x.png",
    };
    for (const char *line : lines) {
        const CommandLine parsed = Parse(QString::fromLatin1(line));
        EXPECT_EQ(parsed.action, CommandLine::Action::Error) << line;
        EXPECT_FALSE(parsed.error.isEmpty()) << line;
    }
    // The help text documents --missing.
    EXPECT_TRUE(CommandLine::HelpText().contains(QLatin1String("--missing")));
}

class BatchPrintTest : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        settings = std::make_unique<TNZRegIniFile>(path(QStringLiteral("Rondisc.ini")));
        installed = std::make_unique<SettingsInstallation>(*settings);
    }

    // A 2 x 5 sheet of 90 x 50 mm labels; each design a full black label.
    void MakeSheetDocument(int designs)
    {
        // Margins of 10 and 15 mm and gaps of 10 and 5 mm. Each design is one box filling its 90 x
        // 50 mm label with no pen, so a label's centre is inked exactly when that label was
        // printed.
        TEtikett &stock = document.Stock();
        stock.SetLabelWidth(90);
        stock.SetLabelHeight(50);
        stock.SetMarginLeft(10);
        stock.SetMarginTop(15);
        stock.SetGapX(10);
        stock.SetGapY(5);
        stock.SetColumns(2);
        stock.SetRows(5);
        for (int i = 0; i < designs; ++i) {
            TEinzelEtikett &design = *document.AddDesign();
            auto box = std::make_unique<TRechteck>(&design);
            box->SetWidth(90);
            box->SetHeight(50);
            box->SetLeft(0);
            box->SetTop(0);
            box->SetPenWidth(0);
            box->SetFillColor(clBlack);
            design.AddFigure(std::move(box), false);
        }
    }

    bool Print(const QString &line, QString &error)
    {
        // The file name is there only to satisfy the parser. Print works on the fixture's document
        // and never opens that file.
        const CommandLine parsed = Parse(QStringLiteral("--print unused.rdk ") + line);
        EXPECT_EQ(parsed.action, CommandLine::Action::Print) << parsed.error.toStdString();
        return BatchPrint(parsed.print).Print(document, support, error);
    }

    // Which of the ten positions of page |page| carry ink.
    QList<int> InkedPositions(const QString &pdf, int page = 1) const
    {
        // 50 dpi is enough to tell a filled label centre from bare paper.
        constexpr int dpi = 50;
        const QImage image = ImageProbe::rasterisePdf(pdf, dpi, page);
        QList<int> inked;
        // A page that does not exist gives a null image, and so an empty list.
        for (int p = 1; p <= 10 && !image.isNull(); ++p) {
            // The label origin plus half the label, in mm, converted to pixels. For example, a
            // centre 55 mm across lands at 55 / 25.4 x 50 = 108.3, which is pixel 108.
            const QPointF centre = document.Stock().LabelOrigin(p) + QPointF(45, 25);
            if (ImageProbe::isInked(image, qRound(centre.x() / 25.4 * dpi), qRound(centre.y() / 25.4 * dpi)))
                inked << p;
        }
        return inked;
    }

    std::unique_ptr<TNZRegIniFile> settings;
    std::unique_ptr<SettingsInstallation> installed;
    TPrinterSupport support;
    LabelDocument document;
};

TEST_F(BatchPrintTest, PrintsTheChosenLabelsIntoAPdf)
{
    MakeSheetDocument(2);
    const QString pdf = path(QStringLiteral("batch.pdf"));
    QString error;
    // Four labels on a sheet whose positions 1, 2 and 5 are already used, so the first four free
    // positions are printed.
    ASSERT_TRUE(Print(QStringLiteral("--pdf %1 --count 4 --missing 1,2,5 --designs 2").arg(pdf), error))
        << error.toStdString();
    EXPECT_EQ(InkedPositions(pdf), (QList<int> { 3, 4, 6, 7 }));

    // Two sheets: the first fills the seven free positions and the second fills all ten.
    ASSERT_TRUE(Print(QStringLiteral("--pdf %1 --sheets 2 --missing 1,2,5 --alternate").arg(pdf), error))
        << error.toStdString();
    EXPECT_EQ(InkedPositions(pdf, 1), (QList<int> { 3, 4, 6, 7, 8, 9, 10 }));
    EXPECT_EQ(InkedPositions(pdf, 2).size(), 10);
    // No third page exists.
    EXPECT_TRUE(ImageProbe::rasterisePdf(pdf, 20, 3).isNull());
    const QImage page = ImageProbe::rasterisePdf(pdf, 20);
    // 210 / 25.4 x 20 = 165.4 pixels.
    EXPECT_NEAR(page.width(), 210 / 25.4 * 20, 1) << "the page is the stock's sheet";
}

TEST_F(BatchPrintTest, RunsOnADesignFile)
{
    MakeSheetDocument(1);
    const QString file = path(QStringLiteral("sheet.rdk"));
    TEtikettFiler().SaveDocument(document, file);
    const QString pdf = path(QStringLiteral("run.pdf"));
    // Unlike Print, Run reads the design from disk and reports through the stream.
    const auto run = [&](const QString &line, QString &errors) {
        const CommandLine parsed = Parse(line);
        EXPECT_EQ(parsed.action, CommandLine::Action::Print) << parsed.error.toStdString();
        QTextStream stream(&errors);
        return BatchPrint(parsed.print).Run(support, stream);
    };
    QString errors;
    EXPECT_EQ(run(QStringLiteral("--print %1 --pdf %2 --count 4 --missing 1,2,5").arg(file, pdf), errors), 0)
        << errors.toStdString();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(InkedPositions(pdf), (QList<int> { 3, 4, 6, 7 }));

    // A missing design file gives exit 1 and a message that names it.
    EXPECT_EQ(
        run(QStringLiteral("--print %1 --pdf %2").arg(path(QStringLiteral("none.rdk")), pdf), errors), 1);
    EXPECT_TRUE(errors.startsWith(QLatin1String("rondisc: "))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QLatin1String("none.rdk"))) << errors.toStdString();
}

TEST_F(BatchPrintTest, ReportsWhatItCannotPrint)
{
    MakeSheetDocument(1);
    const QString pdf = path(QStringLiteral("x.pdf"));
    struct Case
    {
        QString line;
        QString error;
    };
    // In turn: a second design that does not exist, position 11 of a ten-label sheet, an unknown
    // printer queue, and an output folder that does not exist.
    const Case cases[] = {
        { QStringLiteral("--pdf %1 --designs 2").arg(pdf),
            FormatText(QStringLiteral("IDS_BATCHPRINT2"), { 2 }) },
        { QStringLiteral("--pdf %1 --missing 11").arg(pdf),
            FormatText(QStringLiteral("IDS_BATCHPRINT3"), { 11 }) },
        { QStringLiteral("--printer NoSuchQueue"),
            FormatText(QStringLiteral("IDS_BATCHPRINT1"), { QStringLiteral("NoSuchQueue") }) },
        // The file and the reason, not only that the printer refused.
        { QStringLiteral("--pdf %1").arg(path(QStringLiteral("no/folder.pdf"))),
            FileFaultMessage(QStringLiteral("IDS_CANNOTSAVEFILE"), path(QStringLiteral("no/folder.pdf")),
                FileFault::FolderMissing) },
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(Print(c.line, error)) << c.line.toStdString();
        EXPECT_EQ(error, c.error) << c.line.toStdString();
    }
    // No failure leaves the PDF behind.
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(BatchPrintTest, OneLabelStockPrintsCopiesAndRefusesAnEmptySelection)
{
    // The stock is left as LabelDocument made it.
    TEinzelEtikett &design = *document.AddDesign();
    auto box = std::make_unique<TRechteck>(&design);
    box->SetWidth(20);
    box->SetHeight(20);
    box->SetCenterX(50);
    box->SetCenterY(50);
    box->SetFillColor(clBlack);
    design.AddFigure(std::move(box), false);
    const QString pdf = path(QStringLiteral("one.pdf"));
    QString error;
    // Two copies give exactly two pages.
    ASSERT_TRUE(Print(QStringLiteral("--pdf %1 --copies 2").arg(pdf), error)) << error.toStdString();
    EXPECT_FALSE(ImageProbe::rasterisePdf(pdf, 20, 2).isNull());
    EXPECT_TRUE(ImageProbe::rasterisePdf(pdf, 20, 3).isNull());

    // Nothing is selected yet, so the request is refused with IDS_BATCHPRINT4.
    EXPECT_FALSE(Print(QStringLiteral("--pdf %1 --selection").arg(pdf), error));
    EXPECT_EQ(error, GetText(QStringLiteral("IDS_BATCHPRINT4")));
    // Selecting the box lets the same request print.
    design.SelectIndex(0);
    EXPECT_TRUE(Print(QStringLiteral("--pdf %1 --selection").arg(pdf), error)) << error.toStdString();
}

} // namespace
