// The printer-query object on the program's own PDF writer, which every
// machine has: names, settings keys, page metrics and the driver settings.
#include "print/PrinterSupport.h"

#include "core/localisation/Localizer.h"
#include "platform/printing/PrinterCatalog.h"
#include "support/LocaleScope.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QComboBox>
#include <QPageLayout>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

class PdfWriterSupport : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(support.SelectPrinter(PrinterCatalog::PdfPrinterName)); }

    TPrinterSupport support;
};

// SettingsKeyName removes each pair of adjacent backslashes and keeps single ones. For example,
// "\\\\server\\Laser" becomes "server\\Laser", and three backslashes before x lose the first pair
// and leave one. Empty input gives an empty key.
TEST(PrinterSettingsKey, DropsEveryPairOfBackslashes)
{
    const struct
    {
        const char *device;
        const char *key;
    } cases[] = {
        { "Laser", "Laser" },
        { "\\\\server\\Laser", "server\\Laser" },
        { "a\\\\b\\\\c", "abc" },
        { "\\\\\\x", "\\x" },
        { "", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(TPrinterSupport::SettingsKeyName(QString::fromLatin1(c.device)), QString::fromLatin1(c.key))
            << c.device;
}

TEST_F(PdfWriterSupport, IsAlwaysInstalledAndNamedInTheUsersLanguage)
{
    const QStringList names = support.PrinterNames();
    ASSERT_FALSE(names.isEmpty());
    // The PDF writer is listed last, after any installed queues.
    EXPECT_EQ(names.last(), PrinterCatalog::PdfPrinterName);
    EXPECT_EQ(support.DeviceName(), PrinterCatalog::PdfPrinterName);
    // The section is "Druckoption\\" followed by the settings key of the device name.
    EXPECT_EQ(support.SettingsSection(), QStringLiteral("Druckoption\\Print to PDF"));
    EXPECT_EQ(TPrinterSupport::DisplayName(PrinterCatalog::PdfPrinterName),
        GetText(QStringLiteral("IDS_PRINTTOPDF")));
    // DisplayName translates only the PDF writer's internal name; other names pass through
    // unchanged.
    EXPECT_EQ(TPrinterSupport::DisplayName(QStringLiteral("Laser")), QStringLiteral("Laser"));
}

TEST_F(PdfWriterSupport, KeepsTheCurrentPrinterWhenTheChosenOneIsNotInstalled)
{
    // An unknown queue makes SelectPrinter return false and leaves the earlier selection in place.
    EXPECT_FALSE(support.SelectPrinter(QStringLiteral("No such queue")));
    EXPECT_EQ(support.DeviceName(), PrinterCatalog::PdfPrinterName);
}

TEST_F(PdfWriterSupport, DescribesItselfWithItsTargetFile)
{
    support.Device().setOutputFileName(QStringLiteral("/tmp/labels.pdf"));
    const TPrinterInfo info = support.GetPrinterInfo();
    EXPECT_EQ(info.PrinterName, PrinterCatalog::PdfPrinterName);
    // For the PDF writer, the port is the output file.
    EXPECT_EQ(info.PortName, QStringLiteral("/tmp/labels.pdf"));
    EXPECT_EQ(support.PortName(), QStringLiteral("/tmp/labels.pdf"));
    EXPECT_EQ(info.DriverName, GetText(QStringLiteral("IDS_PRINTTOPDFDRIVER")));
    // Only the ending of the status is checked, against the localized text.
    EXPECT_TRUE(info.Status.endsWith(GetText(QStringLiteral("IDS_PRINTSUPP3")))) << info.Status.toStdString();
    EXPECT_EQ(support.MaxCopies(), 1);
}

// Pages are sized in whole PostScript points, as PPD files and PDF media
// boxes size them: A4 is 595 x 842 pt, 0.1 mm narrower than 210 mm.
struct PaperCase
{
    QPageSize::PageSizeId size;
    int dotsPerInch;
    int widthPt;
    int heightPt;
    // Expected millimetres, compared within 0.2 mm: 595 pt is 209.9 mm against A4's 210.
    float widthMm;
    float heightMm;
};

// Names each parameterized case in gtest output, for example "A4_600dpi".
void PrintTo(const PaperCase &c, std::ostream *os)
{
    *os << QPageSize::key(c.size).toStdString() << '_' << c.dotsPerInch << "dpi";
}

int pixels(int points, int dotsPerInch)
{
    // Converts points to device pixels: 595 pt at 600 dpi is 595*600/72 = 4958.3, rounded to 4958.
    return qRound(points * dotsPerInch / 72.0);
}

class PdfWriterPaper : public PdfWriterSupport, public ::testing::WithParamInterface<PaperCase>
{
};

TEST_P(PdfWriterPaper, ReportsThePageInPortraitWithoutUnprintableMargins)
{
    const PaperCase &c = GetParam();
    ASSERT_TRUE(support.Device().setPageSize(QPageSize(c.size)));
    support.Device().setResolution(c.dotsPerInch);
    // Landscape is set first; GetPageMetrics switches the device back to portrait, which the next
    // check confirms.
    support.Device().setOrientation(QPageLayout::Landscape);

    const TPageMetrics metrics = support.GetPageMetrics();
    EXPECT_EQ(support.Device().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(support.LogPixelsX(), c.dotsPerInch);
    EXPECT_EQ(support.LogPixelsY(), c.dotsPerInch);
    // One pixel of tolerance covers rounding between the point size and the device's own pixel
    // size.
    EXPECT_NEAR(metrics.PageWidth, pixels(c.widthPt, c.dotsPerInch), 1);
    EXPECT_NEAR(metrics.PageHeight, pixels(c.heightPt, c.dotsPerInch), 1);
    EXPECT_NEAR(metrics.PageWidthMm, c.widthMm, 0.2);
    EXPECT_NEAR(metrics.PageHeightMm, c.heightMm, 0.2);
    // A PDF page can be drawn to its edges.
    EXPECT_EQ(metrics.PhysOffsetLeft, 0);
    EXPECT_EQ(metrics.PhysOffsetTop, 0);
    EXPECT_EQ(metrics.MarginRight, 0);
    EXPECT_EQ(metrics.MarginBottom, 0);
    EXPECT_EQ(metrics.MarginRightMm, 0.0f);
}

// Letter's 612 x 792 pt is 8.5 x 11 in; the A4 pair checks that only the pixel counts follow the
// resolution.
INSTANTIATE_TEST_SUITE_P(Papers, PdfWriterPaper,
    ::testing::Values(PaperCase { QPageSize::A4, 600, 595, 842, 210.0f, 297.0f },
        PaperCase { QPageSize::A4, 300, 595, 842, 210.0f, 297.0f },
        PaperCase { QPageSize::Letter, 300, 612, 792, 215.9f, 279.4f },
        PaperCase { QPageSize::A5, 1200, 420, 595, 148.0f, 210.0f }));

TEST_F(PdfWriterSupport, ResetDeviceModeRestoresDefaultsButKeepsOrientationAndTarget)
{
    PrinterDevice &device = support.Device();
    device.setOutputFileName(QStringLiteral("/tmp/kept.pdf"));
    device.setOrientation(QPageLayout::Landscape);
    device.setCopyCount(5);
    device.printer().setColorMode(QPrinter::GrayScale);
    // GrayScale colour mode makes IsColorPrinter answer false; after the reset it answers true
    // again.
    EXPECT_FALSE(support.IsColorPrinter());

    support.ResetDeviceMode();
    EXPECT_EQ(device.copyCount(), 1);
    EXPECT_TRUE(support.IsColorPrinter());
    EXPECT_EQ(device.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(device.outputFileName(), QStringLiteral("/tmp/kept.pdf"));
}

TEST_F(PdfWriterSupport, RestoresAKeptStateAfterChanges)
{
    PrinterDevice &device = support.Device();
    ASSERT_TRUE(device.setPageSize(QPageSize(QPageSize::A5)));
    device.setCopyCount(3);
    // A snapshot taken while the orientation is still portrait; restore brings back page size,
    // copy count and orientation together.
    const PrinterDevice::State kept = device.state();

    ASSERT_TRUE(device.setPageSize(QPageSize(QPageSize::Letter)));
    device.setCopyCount(7);
    device.setOrientation(QPageLayout::Landscape);
    device.restore(kept);

    EXPECT_EQ(device.printer().pageLayout().pageSize().id(), QPageSize::A5);
    EXPECT_EQ(device.copyCount(), 3);
    EXPECT_EQ(device.orientation(), QPageLayout::Portrait);
}

// Closes the next modal dialog with |result| as soon as it runs.
void closeNextDialog(QDialog::DialogCode result)
{
    // A zero-delay timer fires once the modal dialog's event loop runs. If no modal dialog is
    // active then, it does nothing.
    QTimer::singleShot(0, [result] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->done(result);
    });
}

TEST_F(PdfWriterSupport, PropertiesDialogAnswersTheUsersChoiceAndKeepsTheMarginsUnprintable)
{
    closeNextDialog(QDialog::Rejected);
    // Rejecting the dialog makes ShowProperties return false.
    EXPECT_FALSE(support.ShowProperties(nullptr));

    // Whatever the dialog did to the margins, painting starts at the paper's
    // edge again, since a PDF page has no unprintable margin.
    support.Device().printer().setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    closeNextDialog(QDialog::Accepted);
    EXPECT_TRUE(support.ShowProperties(nullptr));
    EXPECT_EQ(support.GetPageMetrics().PhysOffsetLeft, 0);
}

// The page setup shows its margins in millimetres where the locale measures
// in them and in inches where it does not.
TEST_F(PdfWriterSupport, PageSetupUsesTheUnitOfTheLocale)
{
    const struct
    {
        const char *locale;
        QPageLayout::Unit unit;
    } cases[] = {
        { "de_DE", QPageLayout::Millimeter },
        { "en_GB", QPageLayout::Millimeter },
        { "en_US", QPageLayout::Inch },
    };
    for (const auto &c : cases) {
        const LocaleScope locale { QLocale(QString::fromLatin1(c.locale)) };
        std::optional<QPageLayout::Unit> shown;
        std::optional<QVariant> combo;
        // Captures by reference: the lambda runs inside ShowProperties' modal loop before it
        // returns. It records the layout unit while the dialog is open, then closes it.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = support.Device().printer().pageLayout().units();
            // The combo check runs only when the dialog has a child named "unitCombo".
            if (auto *units = dialog->findChild<QComboBox *>(QStringLiteral("unitCombo")))
                combo = units->currentData();
            dialog->done(QDialog::Rejected);
        });
        support.ShowProperties(nullptr);
        ASSERT_TRUE(shown.has_value()) << c.locale;
        EXPECT_EQ(*shown, c.unit) << c.locale;
        if (combo)
            EXPECT_EQ(combo->toInt(), int(c.unit)) << c.locale;
    }
}

TEST(PrinterSupportAccessor, AnswersTheInstalledInstanceWhileItLives)
{
    TPrinterSupport own;
    {
        const PrinterSupportInstallation installed(own);
        // While the installation object lives, PrinterSupport() answers the installed instance.
        EXPECT_EQ(&PrinterSupport(), &own);
    }
    // Once the installation ends, the accessor no longer answers that instance.
    EXPECT_NE(&PrinterSupport(), &own);
}

} // namespace
