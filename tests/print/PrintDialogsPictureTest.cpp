// Pictures of every wizard page and of the calibration dialog, in German and
// English: each shows its texts, translated. With RONDISC_PICTURE_DIR set
// they are kept there for a person to look at.
#include "core/localisation/Localizer.h"
#include "document/Etikett.h"
#include "platform/Settings.h"
#include "platform/printing/PrinterCatalog.h"
#include "print/DlgDruckPosition2.h"
#include "print/DlgDruckauswahl.h"
#include "print/PrinterSupport.h"
#include "print/RNDDruckDlg.h"
#include "print/SheetPreview.h"
#include "support/TempDir.h"
#include "support/WidgetPicture.h"

#include <QDir>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Ten positions, 2 columns by 5 rows of 90 x 50 mm labels, so the missing-labels page has cells at
// positions 1, 2 and 5 to click.
TEtikett sheetOfTen()
{
    TEtikett stock;
    stock.SetLabelWidth(90);
    stock.SetLabelHeight(50);
    stock.SetMarginLeft(10);
    stock.SetMarginTop(10);
    stock.SetGapX(10);
    stock.SetGapY(5);
    stock.SetColumns(2);
    stock.SetRows(5);
    return stock;
}

void keep(QWidget &window, const QString &name)
{
    WidgetPicture::Check(window, name);
}

// Each instance is parameterised by an index into TLocalizer::Languages. Members are built in
// declaration order, so the settings store exists before its installation and the localizer exists
// before its installation.
class PrintDialogPictures : public TempDirTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The language is switched before any dialog is constructed in the test body, so every
        // page and caption is built with that language's texts.
        localizer.SwitchLanguage(GetParam());
        ASSERT_TRUE(printer.SelectPrinter(PrinterCatalog::PdfPrinterName));
    }

    // The language code goes into each picture's name, so the German and English pictures of the
    // same page get different names.
    QString suffix() const { return QLatin1String(TLocalizer::Languages[GetParam()].code); }

    TNZRegIniFile settings { path(QStringLiteral("Rondisc.ini")) };
    SettingsInstallation installed { settings };
    TLocalizer localizer;
    LocalizerInstallation installation { localizer };
    TPrinterSupport printer;
};

} // namespace

TEST_P(PrintDialogPictures, WizardPages)
{
    // Saving offsets before the wizard exists gives its calibration page values to show instead of
    // the no-offset text.
    TDruckPositionData calibration(settings);
    calibration.OffsetX = -1.5;
    calibration.OffsetY = 2;
    calibration.Save();
    TDlgDruckauswahl wizard(printer);
    wizard.SetDesigns({ QStringLiteral("Design 1"), QStringLiteral("Design 2"), QStringLiteral("Design 3") });
    wizard.SetStock(sheetOfTen());
    // With the second of three designs deselected, the design page shows a partial selection.
    wizard.DesignList()->item(1)->setSelected(false);
    wizard.show();
    // The loop covers four pages. On the missing-labels page, positions 1, 2 and 5 are clicked at
    // their cell centres, so the picture shows them marked. Next on the last page stays there.
    for (int page = 0; page < 4; ++page) {
        if (page == TDlgDruckauswahl::MissingPage) {
            SheetPreview &preview = *wizard.GetSheetPreview();
            for (int position : { 1, 2, 5 })
                QTest::mouseClick(&preview, Qt::LeftButton, {}, preview.Geometry().Cell(position).center());
        }
        keep(wizard, QStringLiteral("DlgDruckauswahl-%1-%2").arg(page).arg(suffix()));
        wizard.Next();
    }
}

TEST_P(PrintDialogPictures, CalibrationAndOneLabelDialog)
{
    TDlgDruckPosition2 calibration(sheetOfTen(), printer);
    calibration.show();
    calibration.Move(3, -2);
    keep(calibration, QStringLiteral("DlgDruckPosition2-%1").arg(suffix()));

    TRNDDruckDlg dialog(printer, nullptr, [](const QString &) { return true; });
    dialog.show();
    keep(dialog, QStringLiteral("RNDDruckDlg-%1").arg(suffix()));
}

// Instances are named by language code instead of the numbers 0 and 1.
INSTANTIATE_TEST_SUITE_P(
    Languages, PrintDialogPictures, ::testing::Values(0, 1), [](const ::testing::TestParamInfo<int> &info) {
        return std::string(TLocalizer::Languages[info.param].code);
    });
