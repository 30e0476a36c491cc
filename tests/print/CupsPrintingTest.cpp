// Printing through a real CUPS scheduler (tests/support/CupsServer) into a
// cups-pdf queue: the queue appears with its details, and a page printed
// through it puts the drawing on the paper where the PDF writer puts it.
#include "core/localisation/Localizer.h"
#include "platform/printing/PrintJob.h"
#include "platform/printing/PrinterCatalog.h"
#include "print/DlgSelPrinter.h"
#include "print/PrinterSupport.h"
#include "support/CupsServer.h"
#include "support/ImageProbe.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <QListWidget>

#include <gtest/gtest.h>

namespace {

// Every test in this file prints through this queue.
const QString Queue = QStringLiteral("RondiscPdf");
// The queue cannot print within 5 mm of the paper's edges.
constexpr double MarginMm = 5;
// 5 mm in points: 5 / 25.4 * 72 ≈ 14.17 pt.
constexpr double MarginPt = MarginMm / 25.4 * 72;

class CupsPrinting : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // A machine without the test server skips these tests instead of failing them.
        if (!cups.isRunning())
            GTEST_SKIP() << "no CUPS test server: " << cups.failure().toStdString();
        // Each test adds the queue with a 5 mm unprintable margin; the scheduler's error log
        // explains any failure.
        ASSERT_TRUE(cups.addPdfQueue(
            Queue, QStringLiteral("Rondisc test queue"), QStringLiteral("Test bench"), MarginPt))
            << cups.errorLog().toStdString();
    }

    CupsServer cups;
};

// A 10 mm square whose top-left corner lies 30 mm from the paper's left and
// 40 mm from its top edge, whatever margin the printer cannot reach.
void printSquare(PrinterDevice &device)
{
    ASSERT_TRUE(device.setPageSize(QPageSize(QPageSize::A4)));
    PrintJob job(device, QStringLiteral("Square"));
    ASSERT_TRUE(job.isActive());
    const PageGeometry page = device.pageGeometry();
    // Device pixels per millimetre; at 300 dpi, 30 mm is about 354.3 pixels.
    const double perMmX = page.resolutionX / 25.4;
    const double perMmY = page.resolutionY / 25.4;
    // The painter's origin is the printable area's top-left, so paper positions are shifted back
    // by that offset; this keeps the square in the same place on the paper whatever the margin.
    const QPoint offset = page.printable.topLeft() - page.paper.topLeft();
    job.painter().fillRect(
        QRectF(30 * perMmX - offset.x(), 40 * perMmY - offset.y(), 10 * perMmX, 10 * perMmY), Qt::black);
    EXPECT_TRUE(job.finish());
}

TEST_F(CupsPrinting, QueueAppearsWithItsDetails)
{
    // The default queue must become the starting printer in TPrinterSupport.
    ASSERT_TRUE(cups.makeDefault(Queue));
    TPrinterSupport support;
    EXPECT_TRUE(support.PrinterNames().contains(Queue));
    // The PDF writer is always listed last, after the CUPS queues.
    EXPECT_EQ(support.PrinterNames().last(), PrinterCatalog::PdfPrinterName);
    EXPECT_EQ(support.DeviceName(), Queue) << "the default queue is the starting printer";

    const TPrinterInfo info = support.GetPrinterInfo();
    EXPECT_EQ(info.PrinterName, Queue);
    EXPECT_TRUE(info.DriverName.contains(QLatin1String("CUPS-PDF"))) << info.DriverName.toStdString();
    EXPECT_EQ(info.Comment, QStringLiteral("Rondisc test queue"));
    EXPECT_EQ(info.Location, QStringLiteral("Test bench"));
    EXPECT_TRUE(info.PortName.startsWith(QLatin1String("cups-pdf:/"))) << info.PortName.toStdString();
    EXPECT_EQ(support.PortName(), info.PortName);
    // The status text joins two localised strings with "; ".
    EXPECT_EQ(info.Status,
        GetText(QStringLiteral("IDS_PRINTSUPP2")) + QLatin1String("; ")
            + GetText(QStringLiteral("IDS_PRINTSUPP3")));
    EXPECT_GT(support.MaxCopies(), 1);
    // Settings are stored under a section named after the queue.
    EXPECT_EQ(support.SettingsSection(), QStringLiteral("Druckoption\\") + Queue);

    support.Device().setOrientation(QPageLayout::Landscape);
    const TPageMetrics metrics = support.GetPageMetrics();
    // GetPageMetrics resets the orientation to portrait even after landscape was set.
    EXPECT_EQ(support.Device().orientation(), QPageLayout::Portrait);
    EXPECT_GT(support.LogPixelsX(), 0);
    // Qt places the printable area in whole points: 5 mm (14.17 pt) become
    // 14 pt, and the painter's origin lies there too.
    EXPECT_NEAR(metrics.PhysOffsetLeft, MarginMm / 25.4 * support.LogPixelsX(), support.LogPixelsX() / 72.0);
    EXPECT_NEAR(metrics.PhysOffsetTop, MarginMm / 25.4 * support.LogPixelsY(), support.LogPixelsY() / 72.0);
    for (const float mm :
        { metrics.OffsetLeftMm, metrics.OffsetTopMm, metrics.MarginRightMm, metrics.MarginBottomMm })
        EXPECT_NEAR(mm, MarginMm, 25.4 / 72);
    EXPECT_NEAR(metrics.PageWidthMm, 210, 0.2) << "the queue's default paper is A4";
    EXPECT_NEAR(metrics.PageHeightMm, 297, 0.2);
}

TEST_F(CupsPrinting, PrintedSquareLandsWhereThePdfWriterPutsIt)
{
    TPrinterSupport support;
    ASSERT_TRUE(support.SelectPrinter(Queue));
    printSquare(support.Device());
    // cups-pdf writes its file some time after the job is sent, so the test waits for it.
    const QStringList printed = cups.waitForPdfs(1, std::chrono::seconds(90));
    ASSERT_EQ(printed.size(), 1) << cups.errorLog().toStdString();

    // The same square is then printed straight to the PDF writer, which has no margin, for
    // comparison.
    ASSERT_TRUE(support.SelectPrinter(PrinterCatalog::PdfPrinterName));
    support.Device().setOutputFileName(path(QStringLiteral("direct.pdf")));
    printSquare(support.Device());

    constexpr int dpi = 100;
    const QImage viaCups = ImageProbe::rasterisePdf(printed.first(), dpi);
    const QImage direct = ImageProbe::rasterisePdf(path(QStringLiteral("direct.pdf")), dpi);
    ASSERT_FALSE(viaCups.isNull());
    ASSERT_FALSE(direct.isNull());
    EXPECT_NEAR(viaCups.width(), direct.width(), 1) << "both pages are A4";
    EXPECT_NEAR(viaCups.height(), direct.height(), 1);

    // At 100 dpi: 30 mm → 118, 40 mm → 157 and 10 mm → 39 pixels.
    const QRect expected(
        qRound(30 / 25.4 * dpi), qRound(40 / 25.4 * dpi), qRound(10 / 25.4 * dpi), qRound(10 / 25.4 * dpi));
    const QRect cupsSquare = ImageProbe::inkedBounds(viaCups);
    const QRect directSquare = ImageProbe::inkedBounds(direct);
    // Both pages must put the square at the same paper position, so the margin correction works
    // for the queue and the PDF writer alike.
    for (const QRect &square : { cupsSquare, directSquare }) {
        EXPECT_NEAR(square.left(), expected.left(), 2) << ::testing::PrintToString(square);
        EXPECT_NEAR(square.top(), expected.top(), 2) << ::testing::PrintToString(square);
        EXPECT_NEAR(square.width(), expected.width(), 2) << ::testing::PrintToString(square);
        EXPECT_NEAR(square.height(), expected.height(), 2) << ::testing::PrintToString(square);
    }
}

TEST_F(CupsPrinting, PrinterChooserSelectsTheClickedQueueAtOnce)
{
    ASSERT_TRUE(
        cups.addPdfQueue(QStringLiteral("Another"), QStringLiteral("Second"), QStringLiteral("Shelf")));
    TPrinterSupport support;
    ASSERT_TRUE(support.SelectPrinter(Queue));
    support.Device().setCopyCount(4);

    TDlgSelPrinter dialog(support);
    QListWidget *list = dialog.PrinterList();
    // Two queues plus the PDF writer.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentItem()->text(), Queue);
    EXPECT_EQ(list->item(2)->text(), TPrinterSupport::DisplayName(PrinterCatalog::PdfPrinterName));

    // Choosing a row switches the device at once, before any OK.
    list->setCurrentRow(0);
    EXPECT_EQ(support.DeviceName(), QStringLiteral("Another"));
    list->setCurrentRow(1);
    EXPECT_EQ(support.DeviceName(), Queue);
    EXPECT_EQ(support.Device().copyCount(), 1) << "a newly chosen printer starts from its driver's defaults";
    // Cancelling does not undo the choice made by clicking.
    dialog.reject();
    EXPECT_EQ(support.DeviceName(), Queue) << "Cancel keeps the choice";
}

} // namespace
