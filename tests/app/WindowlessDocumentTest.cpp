// A document loads, draws, exports and prints without any window: the
// figures and the design reach the screen only through their host, so the
// batch commands create no widget.
#include "app/BatchExport.h"
#include "app/BatchPrint.h"
#include "app/CommandLine.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "figures/FigureGroup.h"
#include "io/EtikettFiler.h"
#include "io/SelectionExport.h"
#include "platform/Settings.h"
#include "print/PrinterSupport.h"
#include "support/DesignPicture.h"
#include "support/ImageProbe.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QImage>
#include <QTextStream>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// TColor keeps blue in the high byte and red in the low byte, so 0x0000FF is pure red.
constexpr TColor Red = 0x0000FF; // BGR

// Builds a rectangle with its top-left corner at (x, y) and pen width 0, so only the fill is
// drawn; the caller holds it until AddFigure takes it.
std::unique_ptr<TRechteck> FilledBox(TEinzelEtikett &design, double x, double y, double w, double h, TColor fill)
{
    auto box = std::make_unique<TRechteck>(&design);
    box->SetWidth(w);
    box->SetHeight(h);
    box->SetLeft(x);
    box->SetTop(y);
    box->SetPenWidth(0);
    box->SetFillColor(fill);
    return box;
}

class WindowlessDocument : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The settings file lives in the test's temporary folder. The installation is kept as a
        // member so it stays installed for the whole test.
        settings = std::make_unique<TNZRegIniFile>(path(QStringLiteral("Rondisc.ini")));
        installed = std::make_unique<SettingsInstallation>(*settings);
    }

    // A 2 x 5 sheet of 90 x 50 mm labels; the design: a red box at the
    // label's left and a group of a black box and a line at its right.
    QString SaveSheetDocument()
    {
        LabelDocument document;
        TEtikett &stock = document.Stock();
        stock.SetLabelWidth(90);
        stock.SetLabelHeight(50);
        stock.SetMarginLeft(10);
        stock.SetMarginTop(15);
        stock.SetGapX(10);
        stock.SetGapY(5);
        stock.SetColumns(2);
        stock.SetRows(5);
        TEinzelEtikett &design = *document.AddDesign();
        // The red box spans x 5 to 35 and y 5 to 45 of the label.
        design.AddFigure(FilledBox(design, 5, 5, 30, 40, Red), false);
        auto group = std::make_unique<TFigureGroup>(&design);
        group->SetCenterX(65);
        group->SetCenterY(25);
        group->SetWidth(40);
        group->SetHeight(40);
        // The black box spans x 50 to 80 and y 10 to 40, inside the group's 40 square centred at
        // (65, 25). The 30-wide line lies below it at y 43, which leaves x 35 to 50 blank.
        group->Children.Add(FilledBox(design, 50, 10, 30, 30, clBlack));
        auto line = std::make_unique<TLinie>(&design);
        line->SetCenterX(65);
        line->SetCenterY(43);
        line->SetWidth(30);
        line->SetHeight(0);
        line->SetPenWidth(1);
        group->Children.Add(std::move(line));
        design.AddFigure(std::move(group), false);
        const QString file = path(QStringLiteral("sheet.rdk"));
        // The document is saved and only its path is returned, so the test loads it back through
        // TEtikettFiler instead of drawing the in-memory objects.
        TEtikettFiler().SaveDocument(document, file);
        return file;
    }

    std::unique_ptr<TNZRegIniFile> settings;
    std::unique_ptr<SettingsInstallation> installed;
};

// The set of live widgets, compared before and after the whole run to show that no widget was
// made.
QSet<QWidget *> Widgets()
{
    const QWidgetList all = QApplication::allWidgets();
    return QSet<QWidget *>(all.begin(), all.end());
}

TEST_F(WindowlessDocument, LoadsDrawsExportsAndPrintsWithoutAWidget)
{
    const QString file = SaveSheetDocument();
    // Taken after saving, so the final comparison covers only loading, drawing, exporting and
    // printing.
    const QSet<QWidget *> before = Widgets();

    // Load.
    TEtikettFiler filer;
    const std::unique_ptr<LabelDocument> document = filer.LoadDocument(file);
    ASSERT_EQ(document->DesignCount(), 1);
    TEinzelEtikett &design = document->Design(0);
    ASSERT_EQ(design.FigureCount(), 2);
    // A freshly loaded figure has no screen mapping, since no window hosts the design.
    EXPECT_EQ(design.FigureAt(0)->ScreenMapping(), nullptr);

    // Draw, for every target that has no window.
    for (const DrawTarget target : { DrawTarget::Plain, DrawTarget::Screen, DrawTarget::Printer }) {
        // The probes multiply millimetre positions by 4, the last argument. For example, (20, 25)
        // lands at pixel (80, 100) in the red box, (65, 25) at (260, 100) in the black box, and
        // (42, 25) in the blank gap, which stays white.
        const QImage image = DrawDesignPicture(design, target, 90, 50, 4);
        const int t = int(target);
        EXPECT_EQ(QColor(image.pixel(20 * 4, 25 * 4)), QColor(Qt::red)) << t;
        EXPECT_EQ(QColor(image.pixel(65 * 4, 25 * 4)), QColor(Qt::black)) << t;
        // The line is only 1 wide, so it is checked for ink rather than for an exact colour.
        EXPECT_TRUE(ImageProbe::isInked(image, 65 * 4, 43 * 4)) << t << " the line";
        EXPECT_EQ(QColor(image.pixel(42 * 4, 25 * 4)), QColor(Qt::white)) << t;
    }

    // Export: the selection as a picture, and the batch export of the file.
    design.SelectAll();
    const QImage selection = SelectionExport::Bitmap(design);
    ASSERT_FALSE(selection.isNull());
    // The two boxes cover 2100 of the 3200 square units that the figures span (x 5 to 85, y 5 to
    // 45), so more than half of the selection picture is inked.
    EXPECT_GT(ImageProbe::inkedCount(selection), selection.width() * selection.height() / 2);
    ExportRequest request;
    request.input = file;
    request.output = path(QStringLiteral("design.png"));
    request.dpi = 100;
    QString errors;
    QTextStream errorStream(&errors);
    // Run is expected to return 0. Its messages go into errors and are printed if it does not.
    EXPECT_EQ(BatchExport::Run(request, errorStream), 0) << errors.toStdString();
    const QImage exported(request.output);
    ASSERT_FALSE(exported.isNull());
    // At 100 dpi, 20 mm is 20 / 25.4 * 100 = 78.7, rounded to pixel 79, and 25 mm rounds to pixel
    // 98, a point inside the red box.
    EXPECT_EQ(QColor(exported.pixel(qRound(20 / 25.4 * 100), qRound(25 / 25.4 * 100))), QColor(Qt::red));

    // Print: every label of the sheet into a PDF.
    TPrinterSupport support;
    const QString pdf = path(QStringLiteral("sheet.pdf"));
    // Parsed as a program command line: print the saved file into the PDF, one sheet.
    const CommandLine parsed = CommandLine::Parse(
        { QStringLiteral("rondisc"), QStringLiteral("--print"), file, QStringLiteral("--pdf"), pdf,
            QStringLiteral("--sheets"), QStringLiteral("1") });
    // On a parse failure, the parser's error text is printed.
    ASSERT_EQ(parsed.action, CommandLine::Action::Print) << parsed.error.toStdString();
    QString error;
    ASSERT_TRUE(BatchPrint(parsed.print).Print(*document, support, error)) << error.toStdString();
    constexpr int dpi = 50;
    const QImage page = ImageProbe::rasterisePdf(pdf, dpi);
    ASSERT_FALSE(page.isNull());
    // Positions 1 to 10 are every label of the 2 x 5 sheet. Each red box centre is the label's
    // origin plus (20, 25) mm, converted to pixels at 50 dpi.
    for (int position = 1; position <= 10; ++position) {
        const QPointF redCentre = document->Stock().LabelOrigin(position) + QPointF(20, 25);
        EXPECT_TRUE(ImageProbe::isInked(page, qRound(redCentre.x() / 25.4 * dpi), qRound(redCentre.y() / 25.4 * dpi)))
            << "label " << position;
    }

    EXPECT_EQ(Widgets(), before) << "no widget was created";
}

} // namespace
