// The label printer on the PDF writer: where labels land, what the serial
// counters hold while each label is drawn, cancelling, calibration, cell
// clipping, copies and die-cut pieces. The order of positions itself is
// covered by LabelSequenceTest; here it is checked through a whole job.
#include "PrintFixture.h"
#include "core/fill/FillData.h"
#include "core/localisation/Localizer.h"
#include "document/DocumentView.h"
#include "support/ImageProbe.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The sheet of the missing-label cases: 2 x 5 labels of 90 x 50 mm.
TEtikett TenLabelSheet()
{
    return GridStock(2, 5, 90, 50, 10, 15, 10, 5);
}

// Counts pixels whose grey value is below 128, so the direct and bitmap renderings of one page can
// be compared by their amount of ink.
int DarkCount(const QImage &image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    return dark;
}

// Turns a recorded label into a (sheet, position) pair, so EXPECT_EQ can compare it with the
// expected tables and print both sides.
std::pair<int, int> SheetAndPosition(const SeenLabel &seen)
{
    return { seen.sheet, seen.position };
}

// A choice that prints |count| labels of design 0 alone; |mask| marks positions already used on
// the first sheet, and |collect| decides whether each design's labels stay together or the designs
// alternate.
LabelPrintChoice ByCount(int count, QString mask, bool collect = true)
{
    LabelPrintChoice choice;
    choice.designs = { 0 };
    choice.designCount = count;
    choice.mask = std::move(mask);
    choice.collect = collect;
    return choice;
}

// Cancels the job as soon as |cancelNow| is set.
class CancellingChoices : public FixedPrintChoices
{
public:
    // Polled by the printer during the job; setting cancelNow from inside a label's drawing stops
    // the job before the next label.
    bool Cancelled() const override { return cancelNow; }
    bool cancelNow = false;
};

// The design window with "Mark off labels" switched on.
class MarkingOffView : public DocumentView
{
public:
    TPYWindow *View() const override { return nullptr; }
    // Returning true is what switches on the clipping to die-cut pieces; the other overrides only
    // satisfy the interface and do nothing.
    bool LabelClipActive() const override { return true; }
    QList<Region> ScreenClipRegions() const override { return {}; }
    void RefreshTools() override { }
    void SelectArrowTool() override { }
    void DocumentModified() override { }
    void FieldListChanged() override { }
    const TFillData &CurrentFill() const override { return fill; }
    TColor CurrentPenColor() const override { return clBlack; }

    // Default-constructed; it exists only so CurrentFill has something to return by reference.
    TFillData fill;
};

class EtikettPrinterTest : public PrintFixture
{
protected:
    // One design holding an 80 x 40 mm black box at (5, 5), with no pen, so it covers the middle
    // of each 90 x 50 cell and adds a SeenLabel to |seen| every time it is drawn.
    EtikettPrinterTest()
        : document(TenLabelSheet())
    {
        TEinzelEtikett &design = *document.AddDesign();
        auto box = std::make_unique<RecordingBox>(&design, seen);
        box->SetWidth(80);
        box->SetHeight(40);
        box->SetLeft(5);
        box->SetTop(5);
        box->SetPenWidth(0);
        box->SetFillColor(clBlack);
        // Kept before ownership moves into the design. The pointer stays valid as long as
        // |document| holds the figure.
        recorder = box.get();
        design.AddFigure(std::move(box), false);
    }

    LabelDocument document;
    std::vector<SeenLabel> seen;
    RecordingBox *recorder = nullptr;
};

// One job: the label count, the (sheet, position) each label must land on in order, and how many
// PDF pages must result.
struct MissingCase
{
    int count;
    std::vector<std::pair<int, int>> expected; // sheet, position
    int pages;
};

// Positions 1, 2 and 5 are used. Four labels fit on 3, 4, 6 and 7 of one page. Nine use all seven
// free places, then positions 1 and 2 of a second, whole sheet. lfdNr runs 1..n and GesNr holds
// the total only while drawing.
TEST_F(EtikettPrinterTest, MissingLabelsAreSkippedAndCountersRunWhileDrawing)
{
    const MissingCase cases[] = {
        { 4, { { 1, 3 }, { 1, 4 }, { 1, 6 }, { 1, 7 } }, 1 },
        { 9, { { 1, 3 }, { 1, 4 }, { 1, 6 }, { 1, 7 }, { 1, 8 }, { 1, 9 }, { 1, 10 }, { 2, 1 }, { 2, 2 } },
            2 },
    };
    for (const MissingCase &c : cases) {
        SCOPED_TRACE(c.count);
        // |seen| belongs to the fixture and is shared by both cases, so it is emptied before each
        // job.
        seen.clear();
        FixedPrintChoices choices;
        choices.recordProgress = true;
        choices.labels = ByCount(c.count, MaskWithout({ 1, 2, 5 }));
        ASSERT_EQ(PrintToPdf(document, choices, QStringLiteral("missing.pdf")), PrintOutcome::Printed);

        ASSERT_EQ(seen.size(), c.expected.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(SheetAndPosition(seen[i]), c.expected[i]) << "label " << i;
            EXPECT_EQ(seen[i].lfdNr, QString::number(i + 1)) << "label " << i;
            EXPECT_EQ(seen[i].gesNr, QString::number(c.count)) << "label " << i;
        }
        // After the job the design's search table is back at lfdNr "1" and GesNr "##", so the
        // counters the labels saw do not remain in the document.
        const TSuchTabelle &table = document.Design(0).SearchTable();
        EXPECT_EQ(table.LookupEntry(QStringLiteral("lfdNr")), QStringLiteral("1"));
        EXPECT_EQ(table.LookupEntry(QStringLiteral("GesNr")), QStringLiteral("##"));
        EXPECT_FALSE(choices.ProgressShown());
        EXPECT_TRUE(choices.ProgressTexts().contains(
            FormatText(QStringLiteral("IDS_DLGDRUCKABBRECHENMSG2"), { 3, 1 })));

        // The page with the number c.pages must exist, rendered at a low 20 dpi only to test that
        // it is there; the page after it must not.
        EXPECT_FALSE(Page(QStringLiteral("missing.pdf"), 20, c.pages).isNull());
        EXPECT_TRUE(Page(QStringLiteral("missing.pdf"), 20, c.pages + 1).isNull()) << "no blank page follows";
    }
}

// A second design with its own recording box; each design's lfdNr must count only its own labels.
TEST_F(EtikettPrinterTest, EachDesignCountsItsOwnLabels)
{
    TEinzelEtikett &second = *document.AddDesign();
    second.AddFigure(std::make_unique<RecordingBox>(&second, seen), false);
    for (const bool collect : { true, false }) {
        SCOPED_TRACE(collect);
        seen.clear();
        FixedPrintChoices choices;
        choices.labels = ByCount(3, MaskWithout({}), collect);
        // Set after ByCount so that both designs are printed, three labels each: six labels on
        // positions 1 to 6 of one sheet.
        choices.labels->designs = { 0, 1 };
        ASSERT_EQ(PrintToPdf(document, choices, QStringLiteral("two.pdf")), PrintOutcome::Printed);
        ASSERT_EQ(seen.size(), 6u);
        int counted[2] = { 0, 0 };
        for (size_t i = 0; i < seen.size(); ++i) {
            const int design = seen[i].design == &second ? 1 : 0;
            // Kept together gives designs 0,0,0,1,1,1 (i / 3); alternating gives 0,1,0,1,0,1 (i %
            // 2).
            EXPECT_EQ(design, collect ? int(i) / 3 : int(i) % 2) << "label " << i;
            EXPECT_EQ(seen[i].lfdNr, QString::number(++counted[design])) << "label " << i;
            EXPECT_EQ(seen[i].position, int(i) + 1);
        }
    }
}

// Checks the ink at each cell's centre: only the four cells the job chose may be dark.
TEST_F(EtikettPrinterTest, InkLandsOnThePrintedCellsOnly)
{
    FixedPrintChoices choices;
    choices.labels = ByCount(4, MaskWithout({ 1, 2, 5 }));
    ASSERT_EQ(PrintToPdf(document, choices, QStringLiteral("cells.pdf")), PrintOutcome::Printed);
    constexpr int dpi = 100;
    const QImage page = Page(QStringLiteral("cells.pdf"), dpi);
    ASSERT_FALSE(page.isNull());
    const TEtikett &stock = document.Stock();
    for (int position = 1; position <= 10; ++position) {
        // Cell origin plus half the 90 x 50 label. For position 1, (55, 40) mm becomes pixel (217,
        // 157) at 100 dpi after qRound.
        const QPointF centre = stock.LabelOrigin(position) + QPointF(45, 25);
        const bool inked
            = ImageProbe::isInked(page, qRound(centre.x() / 25.4 * dpi), qRound(centre.y() / 25.4 * dpi));
        const bool printed = position == 3 || position == 4 || position == 6 || position == 7;
        EXPECT_EQ(inked, printed) << "position " << position;
    }
}

// Cancelling while the third label is drawn must stop the job there, reset the counters and leave
// the document ready for a fresh job.
TEST_F(EtikettPrinterTest, CancelStopsTheJobAndLeavesEverythingUsable)
{
    CancellingChoices choices;
    choices.labels = ByCount(9, MaskWithout({}));
    recorder->onPrint = [&](TEtikettPrinter &) {
        // onPrint runs before the box records itself, so two entries mean the third label is being
        // drawn.
        if (seen.size() == 2) // this is the third label
            choices.cancelNow = true;
    };
    EXPECT_EQ(PrintToPdf(document, choices, QStringLiteral("cancel.pdf")), PrintOutcome::Cancelled);
    EXPECT_EQ(seen.size(), 3u) << "no label is drawn after the cancel";
    EXPECT_FALSE(choices.ProgressShown());
    // GesNr is back at "##" even though the job did not finish.
    EXPECT_EQ(document.Design(0).SearchTable().LookupEntry(QStringLiteral("GesNr")), QStringLiteral("##"));

    // Removed so that the second job runs unhindered; the new job uses its own choices, |again|.
    recorder->onPrint = nullptr;
    seen.clear();
    FixedPrintChoices again;
    again.labels = ByCount(2, MaskWithout({}));
    EXPECT_EQ(PrintToPdf(document, again, QStringLiteral("after.pdf")), PrintOutcome::Printed);
    EXPECT_EQ(seen.size(), 2u);
    // lfdNr starts again at 1, so nothing from the cancelled job is carried over.
    EXPECT_EQ(seen.front().lfdNr, QStringLiteral("1"));
}

TEST_F(EtikettPrinterTest, CancelledDialogPrintsNothing)
{
    // Neither labels nor singleLabel is set, which the printer treats as nothing chosen: no
    // drawing, no progress text and no file.
    FixedPrintChoices choices; // no answer: the wizard was cancelled
    choices.recordProgress = true;
    EXPECT_EQ(PrintToPdf(document, choices, QStringLiteral("none.pdf")), PrintOutcome::NothingChosen);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(choices.ProgressTexts().isEmpty());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("none.pdf"))));
}

TEST_F(EtikettPrinterTest, PdfWithoutTargetFileFailsWithoutDrawing)
{
    FixedPrintChoices choices;
    choices.labels = ByCount(1, MaskWithout({}));
    // The folder does not exist, so the PDF writer cannot open its file. The job must fail before
    // any label is drawn.
    support.Device().setOutputFileName(path(QStringLiteral("missing-folder/out.pdf")));
    TEtikettPrinter job(document, false, choices, support);
    EXPECT_EQ(job.Execute(), PrintOutcome::PrinterFailed);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(choices.ProgressShown());
}

// A single column's cells reach half the left margin into the border on
// both sides, and half the gap towards the rows above and below.
TEST_F(PrintFixture, SingleColumnCellReachesIntoTheBorder)
{
    // One column of 100 x 60 mm labels, left margin 20, top margin 30, row gap 20. The box reaches
    // far past the label on every side, so the ink shows the clip rectangle itself.
    LabelDocument document(GridStock(1, 3, 100, 60, 20, 30, 0, 20));
    TEinzelEtikett &design = *document.AddDesign();
    design.AddFigure(BlackBox(design, -50, -50, 200, 160), false);
    FixedPrintChoices choices;
    // Position 1 is used, so the single label lands on row 2: label y 110..170 grows by half the
    // gap to 100..180, and x 20..120 grows by 10 on both sides to 10..130.
    choices.labels = ByCount(1, MaskWithout({ 1 }));
    ASSERT_EQ(PrintToPdf(document, choices, QStringLiteral("column.pdf")), PrintOutcome::Printed);

    constexpr int dpi = 200;
    const QImage page = Page(QStringLiteral("column.pdf"), dpi);
    ASSERT_FALSE(page.isNull());
    const QRect ink = ImageProbe::inkedBounds(page);
    const auto px = [](double mm) {
        return mm / 25.4 * dpi;
    };
    EXPECT_NEAR(ink.left(), px(10), 2) << "half the left margin left of the label";
    // right() is the last inked pixel, so adding 1 gives the edge. Two pixels at 200 dpi is about
    // 0.25 mm.
    EXPECT_NEAR(ink.right() + 1, px(130), 2) << "the left margin stands in for the right one";
    EXPECT_NEAR(ink.top(), px(100), 2) << "half the gap above the second row";
    EXPECT_NEAR(ink.bottom() + 1, px(180), 2) << "half the gap below it";
}

// A landscape design lies turned counter-clockwise on its cell: its top
// edge runs up the cell's left edge.
TEST_F(PrintFixture, LandscapeDesignIsTurnedOntoItsCell)
{
    TEtikett stock = GridStock(2, 5, 90, 50, 10, 15, 10, 5);
    stock.SetLandscape(1);
    LabelDocument document(stock);
    // Turned, the design is as wide as the cell is high: 50 mm.
    ASSERT_FLOAT_EQ(document.DesignWidth(), 50);
    TEinzelEtikett &design = *document.AddDesign();
    design.AddFigure(BlackBox(design, 5, 10, 10, 20), false); // 10 wide, 20 high, centre (10, 20)
    FixedPrintChoices choices;
    choices.labels = ByCount(1, MaskWithout({}));
    ASSERT_EQ(PrintToPdf(document, choices, QStringLiteral("turned.pdf")), PrintOutcome::Printed);

    constexpr int dpi = 200;
    const QRect ink = ImageProbe::inkedBounds(Page(QStringLiteral("turned.pdf"), dpi));
    const auto px = [](double mm) {
        return mm / 25.4 * dpi;
    };
    // Centre (10, 20) of the design goes to (20, -10) from the cell's
    // lower-left corner (10, 65): (30, 55) on the sheet, 20 wide, 10 high.
    EXPECT_NEAR(ink.left(), px(20), 2) << ::testing::PrintToString(ink);
    // On the sheet the 10 x 20 box becomes 20 x 10 around (30, 55): x 20..40, y 50..60.
    EXPECT_NEAR(ink.right() + 1, px(40), 2) << ::testing::PrintToString(ink);
    EXPECT_NEAR(ink.top(), px(50), 2) << ::testing::PrintToString(ink);
    EXPECT_NEAR(ink.bottom() + 1, px(60), 2) << ::testing::PrintToString(ink);
    // The turn applied for printing is undone afterwards: the figure's own centre and angle are
    // unchanged.
    EXPECT_DOUBLE_EQ(design.FigureAt(0)->CenterX(), 10) << "the figure is put back";
    EXPECT_DOUBLE_EQ(design.FigureAt(0)->Angle(), 0);
}

// OffsetX 1.5 and OffsetY -2 move the print 1.5 mm right and 2 mm up.
TEST_F(PrintFixture, CalibrationMovesThePrint)
{
    LabelDocument document;
    TEinzelEtikett &design = *document.AddDesign();
    design.AddFigure(BlackBox(design, 50, 60, 10, 10), false);
    FixedPrintChoices choices;
    // A default single-label choice; the same choices print both files, so only the settings
    // differ.
    choices.singleLabel = SingleLabelPrintChoice {};
    ASSERT_EQ(PrintToPdf(document, choices, QStringLiteral("plain.pdf")), PrintOutcome::Printed);
    // The offsets are written between the two prints, so the first file is the uncalibrated
    // reference.
    settings->WriteFloat(QStringLiteral("Drucker"), QStringLiteral("OffsetX"), 1.5);
    settings->WriteFloat(QStringLiteral("Drucker"), QStringLiteral("OffsetY"), -2);
    ASSERT_EQ(PrintToPdf(document, choices, QStringLiteral("moved.pdf")), PrintOutcome::Printed);

    constexpr int dpi = 600;
    const auto px = [](double mm) {
        return qRound(mm / 25.4 * dpi);
    };
    // 0.1 mm at 600 dpi is about 2.4 pixels.
    const double tolerance = 0.1 / 25.4 * dpi;
    // Only the area around the square: a whole A4 page at 600 dpi is large.
    const QRect area(px(40), px(50), px(30), px(30));
    // inkedBounds is measured within the cropped area, so area's own origin is added back before
    // comparing with sheet positions.
    const QRect plain = ImageProbe::inkedBounds(PageArea(QStringLiteral("plain.pdf"), dpi, area));
    const QRect moved = ImageProbe::inkedBounds(PageArea(QStringLiteral("moved.pdf"), dpi, area));
    EXPECT_NEAR(area.left() + plain.left(), px(50), tolerance) << ::testing::PrintToString(plain);
    EXPECT_NEAR(area.top() + plain.top(), px(60), tolerance) << ::testing::PrintToString(plain);
    EXPECT_NEAR(plain.width(), px(10), tolerance);
    // 51.5 mm is 1217 pixels against 1181 for 50 mm; y goes from 60 to 58 mm, i.e. up.
    EXPECT_NEAR(area.left() + moved.left(), px(51.5), tolerance) << ::testing::PrintToString(moved);
    EXPECT_NEAR(area.top() + moved.top(), px(58), tolerance) << ::testing::PrintToString(moved);
    // The offset moves the print without scaling it.
    EXPECT_NEAR(moved.width(), plain.width(), 1);
}

TEST_F(PrintFixture, PdfWriterRepeatsThePageForCopies)
{
    LabelDocument document;
    TEinzelEtikett &design = *document.AddDesign();
    std::vector<SeenLabel> seen;
    auto box = std::make_unique<RecordingBox>(&design, seen);
    box->SetWidth(20);
    box->SetHeight(20);
    box->SetCenterX(50);
    box->SetCenterY(50);
    box->SetFillColor(clBlack);
    design.AddFigure(std::move(box), false);
    FixedPrintChoices choices;
    choices.recordProgress = true;
    // Three copies, not as a page bitmap. The PDF device allows one copy (checked next), so the
    // printer must repeat the page itself.
    choices.singleLabel = SingleLabelPrintChoice { 3, false, false };
    ASSERT_EQ(support.MaxCopies(), 1);
    ASSERT_EQ(PrintToPdf(document, choices, QStringLiteral("copies.pdf")), PrintOutcome::Printed);

    ASSERT_EQ(seen.size(), 3u);
    for (int page = 1; page <= 3; ++page) {
        // Each copy is drawn anew on its own page, with lfdNr 1, 2, 3 and GesNr 3.
        EXPECT_EQ(seen[size_t(page - 1)].sheet, page);
        EXPECT_EQ(seen[size_t(page - 1)].lfdNr, QString::number(page));
        EXPECT_EQ(seen[size_t(page - 1)].gesNr, QStringLiteral("3"));
        EXPECT_TRUE(choices.ProgressTexts().contains(
            FormatText(QStringLiteral("IDS_DLGDRUCKABBRECHENMSG1"), { page })));
    }
    EXPECT_GT(ImageProbe::inkedCount(Page(QStringLiteral("copies.pdf"), 20, 3)), 0);
    // No fourth page follows the three copies.
    EXPECT_TRUE(Page(QStringLiteral("copies.pdf"), 20, 4).isNull());
}

// With "Mark off labels" a whole-sheet fill prints only inside the die-cut
// pieces (grown by their margin), drawn directly or through the page bitmap
// alike.
TEST_F(PrintFixture, DieCutPiecesClipDirectlyAndThroughThePageBitmap)
{
    // A stock by id, one point on a piece and one between the pieces, both in mm.
    struct PieceCase
    {
        const char *stockId;
        QPointF inside; // mm
        QPointF between;
    };
    const PieceCase cases[] = {
        { "CDKOMBI", { 64.5, 74 }, { 128, 148 } }, // built-in piece list
        { "CDRING2", { 64.5, 69.5 }, { 3, 148 } }, // clip outlines of the stock
    };
    constexpr int dpi = 100;
    const auto px = [](QPointF mm) {
        // At 100 dpi, (64.5, 74) mm becomes (254, 291) after toPoint rounding.
        return (mm / 25.4 * dpi).toPoint();
    };
    for (const PieceCase &c : cases) {
        SCOPED_TRACE(c.stockId);
        TEtikett stock;
        stock.SetStockId(QString::fromLatin1(c.stockId));
        LabelDocument document(stock);
        TEinzelEtikett &design = *document.AddDesign();
        // Covers the whole A4 sheet, so only the piece clip decides where ink appears.
        design.AddFigure(BlackBox(design, 0, 0, 210, 297), false);

        QImage pages[2];
        for (const bool bitmap : { false, true }) {
            FixedPrintChoices choices;
            choices.singleLabel = SingleLabelPrintChoice { 1, false, bitmap };
            // The file name carries the bitmap flag, so the two renderings are kept apart.
            const QString file = QStringLiteral("pieces%1.pdf").arg(bitmap);
            ASSERT_EQ(PrintToPdf(document, choices, file, true), PrintOutcome::Printed);
            pages[bitmap] = Page(file, dpi);
            ASSERT_FALSE(pages[bitmap].isNull());
            EXPECT_TRUE(ImageProbe::isInked(pages[bitmap], px(c.inside).x(), px(c.inside).y()));
            EXPECT_FALSE(ImageProbe::isInked(pages[bitmap], px(c.between).x(), px(c.between).y()));
        }
        // The page bitmap may reach the PDF compressed with losses, and its
        // edges are scaled down differently from vector edges: count dark
        // pixels, allowing for the rim.
        const int direct = DarkCount(pages[0]);
        // A 1.5 % margin of the direct count covers the rim and the lossy bitmap.
        EXPECT_NEAR(DarkCount(pages[1]), direct, direct * 0.015);
    }
}

// With "Mark off labels" on in the window, a figure prints only in the piece
// holding its centre, however far it reaches; on a sheet of labels in its
// cell.
TEST_F(PrintFixture, MarkedOffFiguresKeepToTheirPiece)
{
    // Its LabelClipActive returning true is what turns on marking off for every document it is set
    // on.
    MarkingOffView view;
    TEtikett stock;
    stock.SetStockId(QStringLiteral("CDKOMBI"));
    LabelDocument document(stock);
    document.SetView(&view);
    TEinzelEtikett &design = *document.AddDesign();
    // Its centre (64.5, 130) lies in the upper ring; it reaches into the lower.
    design.AddFigure(BlackBox(design, 14.5, 20, 100, 220), false);
    constexpr int dpi = 50;
    // Dark, not just touched: the page bitmap may come compressed with losses.
    const auto inked = [&](const QImage &page, double x, double y) {
        // Tests one pixel at the mm point converted at 50 dpi.
        return qGray(page.pixel(qRound(x / 25.4 * dpi), qRound(y / 25.4 * dpi))) < 128;
    };
    for (const bool bitmap : { false, true }) {
        SCOPED_TRACE(bitmap);
        FixedPrintChoices choices;
        choices.singleLabel = SingleLabelPrintChoice { 1, false, bitmap };
        ASSERT_EQ(PrintToPdf(document, choices, QStringLiteral("marked.pdf"), true), PrintOutcome::Printed);
        const QImage page = Page(QStringLiteral("marked.pdf"), dpi);
        EXPECT_TRUE(inked(page, 64.5, 74)) << "the upper ring";
        // The figure spans y 20..240, but its centre lies in the upper ring, so the lower ring
        // receives no ink from it.
        EXPECT_FALSE(inked(page, 64.5, 223)) << "the lower ring belongs to other figures";
    }

    LabelDocument sheet(GridStock(2, 5, 90, 50, 10, 15, 10, 5));
    // The same view turns marking off on for the sheet of labels as well.
    sheet.SetView(&view);
    TEinzelEtikett &label = *sheet.AddDesign();
    label.AddFigure(BlackBox(label, 5, 5, 80, 40), false);
    FixedPrintChoices choices;
    choices.labels = ByCount(1, MaskWithout({}));
    ASSERT_EQ(PrintToPdf(sheet, choices, QStringLiteral("sheet.pdf"), true), PrintOutcome::Printed);
    // (55, 40) is the middle of position 1's cell at (10, 15); the box covers sheet x 15..95 and y
    // 20..60 there.
    EXPECT_TRUE(inked(Page(QStringLiteral("sheet.pdf"), dpi), 55, 40)) << "the label of position 1";
}

} // namespace
