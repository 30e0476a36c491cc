// The printer chooser in the user's language, and a look at it.
#include "print/DlgSelPrinter.h"

#include "core/localisation/Localizer.h"
#include "platform/printing/PrinterCatalog.h"
#include "print/PrinterSupport.h"
#include "support/CupsServer.h"
#include "support/QtPrinters.h"
#include "support/WidgetPicture.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

struct LanguageCase
{
    // Index into TLocalizer::Languages.
    int language;
    const char *caption;
    const char *properties;
    const char *pdf;
};

// googletest uses this to show the case as its language code in test output.
void PrintTo(const LanguageCase &c, std::ostream *os)
{
    *os << TLocalizer::Languages[c.language].code;
}

class PrinterChooserLanguage : public ::testing::TestWithParam<LanguageCase>
{
};

TEST_P(PrinterChooserLanguage, ShowsItsTextsAndThePdfWriterTranslated)
{
    const LanguageCase &c = GetParam();
    TLocalizer localizer;
    const LocalizerInstallation installed(localizer);
    localizer.SwitchLanguage(c.language);
    TPrinterSupport support;

    TDlgSelPrinter dialog(support);
    // Applies the current language's texts to the dialog's labels and buttons.
    dialog.translateForm();
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.caption));
    // Finds the properties button by its object name.
    EXPECT_EQ(dialog.findChild<QPushButton *>(QStringLiteral("BtnEigenschaften"))->text(),
        QString::fromUtf8(c.properties));
    const QListWidget *list = dialog.PrinterList();
    ASSERT_GE(list->count(), 1);
    // The last row is the PDF writer, shown under its translated name.
    EXPECT_EQ(list->item(list->count() - 1)->text(), QString::fromUtf8(c.pdf));
    // Each row keeps the device name in Qt::UserRole, and the current row must be the device that
    // support has selected.
    EXPECT_EQ(list->currentItem()->data(Qt::UserRole).toString(), support.DeviceName());
}

INSTANTIATE_TEST_SUITE_P(Languages, PrinterChooserLanguage,
    ::testing::Values(LanguageCase { 0, "Drucker auswählen", "&Eigenschaften...", "In PDF-Datei drucken" },
        LanguageCase { 1, "Select Printer", "&Properties...", "Print to PDF" },
        LanguageCase { 7, "Nyomtató kiválasztása", "&Tulajdonságok...", "Nyomtatás PDF-fájlba" }));

// Renders the dialog, with two queues of a test CUPS server where one can be
// started; with RONDISC_PICTURE_DIR set the picture is kept there for a
// person to look at.
TEST(PrinterChooserPicture, RendersListAndButtons)
{
    CupsServer cups;
    // Without a server the dialog is still rendered, with only the printers available.
    if (cups.isRunning()) {
        ASSERT_TRUE(cups.addPdfQueue(
            QStringLiteral("Office_Laser"), QStringLiteral("Laser"), QStringLiteral("Office")));
        ASSERT_TRUE(
            cups.addPdfQueue(QStringLiteral("Inkjet"), QStringLiteral("Photo"), QStringLiteral("Desk")));
        ASSERT_TRUE(cups.makeDefault(QStringLiteral("Inkjet")));
    }
    TPrinterSupport support;
    TDlgSelPrinter dialog(support);
    dialog.show();
    const QImage shot = WidgetPicture::Check(dialog, QStringLiteral("DlgSelPrinter"));
    // Checks that the rendered picture is at least 300 pixels wide.
    EXPECT_GE(shot.width(), 300);
}

} // namespace
