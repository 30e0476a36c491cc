// The label printer on a real CUPS queue (tests/support/CupsServer) that
// cannot reach the paper's edges: the page equals the PDF writer's, and the
// queue's own copies replace repeated pages.
#include "PrintFixture.h"
#include "support/CupsServer.h"
#include "support/ImageProbe.h"

#include <gtest/gtest.h>

namespace {

const QString LabelQueue = QStringLiteral("RondiscLabels");
// 5 mm in points, about 14.17 pt.
constexpr double LabelMarginPt = 5 / 25.4 * 72; // 5 mm

class EtikettPrinterCups : public PrintFixture
{
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        if (!cups.isRunning())
            GTEST_SKIP() << "no CUPS test server: " << cups.failure().toStdString();
        ASSERT_TRUE(cups.addPdfQueue(LabelQueue, QStringLiteral("Labels"), QStringLiteral("Desk"), LabelMarginPt))
            << cups.errorLog().toStdString();
    }

    // Sends |document| to the queue and answers the PDF cups-pdf wrote.
    QString PrintThroughQueue(LabelDocument &document, PrintChoices &choices)
    {
        // EXPECT rather than ASSERT, because this helper returns a value; failures are still
        // recorded.
        EXPECT_TRUE(support.SelectPrinter(LabelQueue));
        EXPECT_TRUE(support.Device().setPageSize(QPageSize(QPageSize::A4)));
        TEtikettPrinter job(document, false, choices, support);
        EXPECT_EQ(job.Execute(), PrintOutcome::Printed);
        const QStringList printed = cups.waitForPdfs(1, std::chrono::seconds(90));
        // Returns an empty string when no PDF appears within the wait.
        return printed.isEmpty() ? QString() : printed.first();
    }

    CupsServer cups;
};

// Differing pixels beyond a grey-level tolerance, on pages of equal size.
int DifferingPixels(const QImage &a, const QImage &b)
{
    // Only the area both images share is compared, and pixels count as different when their grey
    // levels differ by more than 64 of 255.
    int differing = 0;
    const int width = std::min(a.width(), b.width());
    const int height = std::min(a.height(), b.height());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            differing += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64 ? 1 : 0;
    }
    return differing;
}

TEST_F(EtikettPrinterCups, QueuePrintsTheSamePageAsThePdfWriter)
{
    LabelDocument document(GridStock(2, 5, 90, 50, 10, 15, 10, 5));
    TEinzelEtikett &design = *document.AddDesign();
    design.AddFigure(BlackBox(design, 5, 5, 80, 40), false);
    design.AddFigure(BlackBox(design, -20, 20, 130, 2), false); // reaches into the neighbours
    FixedPrintChoices choices;
    choices.labels = LabelPrintChoice {};
    choices.labels->designs = { 0 };
    choices.labels->designCount = 4;
    choices.labels->mask = MaskWithout({ 1, 2, 5 });

    ASSERT_EQ(PrintToPdf(document, choices, QStringLiteral("direct.pdf")), PrintOutcome::Printed);
    const QString viaQueue = PrintThroughQueue(document, choices);
    ASSERT_FALSE(viaQueue.isEmpty()) << cups.errorLog().toStdString();

    constexpr int dpi = 100;
    const QImage direct = Page(QStringLiteral("direct.pdf"), dpi);
    const QImage queued = ImageProbe::rasterisePdf(viaQueue, dpi);
    ASSERT_FALSE(direct.isNull());
    ASSERT_FALSE(queued.isNull());
    EXPECT_NEAR(queued.width(), direct.width(), 1);
    EXPECT_NEAR(queued.height(), direct.height(), 1);
    const int inked = ImageProbe::inkedCount(direct);
    EXPECT_GT(inked, 4 * 300 * 150) << "four labels of about 80 x 40 mm";
    // Edges may fall a pixel apart where the queue's whole-point margin rounds.
    EXPECT_LT(DifferingPixels(direct, queued), inked / 50);
}

TEST_F(EtikettPrinterCups, QueueMakesTheCopiesOfAOneLabelSheet)
{
    LabelDocument document;
    TEinzelEtikett &design = *document.AddDesign();
    std::vector<SeenLabel> seen;
    auto box = std::make_unique<RecordingBox>(&design, seen);
    std::vector<int> copiesWhileDrawing;
    // Records the device's copy count each time the figure is drawn, so the test can see the
    // copies that were set while drawing.
    box->onPrint = [&](TEtikettPrinter &) {
        copiesWhileDrawing.push_back(support.Device().copyCount());
    };
    design.AddFigure(std::move(box), false);
    FixedPrintChoices choices;
    // Asks for 3 copies of the single label.
    choices.singleLabel = SingleLabelPrintChoice { 3, false, false };

    ASSERT_TRUE(support.SelectPrinter(LabelQueue));
    // The queue must accept several copies, or repeated pages would be used instead.
    ASSERT_GT(support.MaxCopies(), 1);
    ASSERT_FALSE(PrintThroughQueue(document, choices).isEmpty()) << cups.errorLog().toStdString();
    ASSERT_EQ(seen.size(), 1u) << "one page, copied by the queue";
    EXPECT_EQ(seen.front().gesNr, QStringLiteral("1"));
    // The figure is drawn once, while the device is set to 3 copies.
    EXPECT_EQ(copiesWhileDrawing, std::vector<int> { 3 });
    // After the job, the copy count is back to 1.
    EXPECT_EQ(support.Device().copyCount(), 1) << "the next job starts without the copies";
}

} // namespace
