// The print wizard, the one-label print dialogs, the calibration and the
// progress window, driven as a user would: shown, clicked, read.
#include "core/fill/RowByRowPrinting.h"
#include "core/localisation/Localizer.h"
#include "document/Etikett.h"
#include "document/LabelDocument.h"
#include "platform/Settings.h"
#include "platform/printing/PrinterCatalog.h"
#include "print/CalibrationPrint.h"
#include "print/DialogPrintChoices.h"
#include "print/DlgDruckAbbrechen.h"
#include "print/DlgDruckPosition2.h"
#include "print/DlgDruckauswahl.h"
#include "print/NZDruckDlg.h"
#include "print/PrinterOptions.h"
#include "print/PrinterSupport.h"
#include "print/RNDDruckDlg.h"
#include "print/SheetPreview.h"
#include "support/CupsServer.h"
#include "support/ImageProbe.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// 2 columns x 5 rows of 90 x 50 mm labels on A4.
TEtikett twoByFiveStock()
{
    // The layout gives cells at x 10..100 and 110..200 mm and rows from y 10 mm every 55 mm. At
    // the preview's scale, the two columns are separated by the 67..73 px gap that one test
    // presses into.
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

// A missing or wrongly typed child records a non-fatal failure naming the object and returns null.
// The test goes on, so callers must not use the pointer unchecked.
template<typename Widget = QPushButton> Widget *child(const QWidget &dialog, const char *name)
{
    auto *widget = dialog.findChild<Widget *>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Any QAbstractButton works, so push buttons, radio buttons, check boxes and tool buttons are all
// clicked the same way. An unknown name records a failure and clicks nothing.
void click(const QWidget &dialog, const char *name)
{
    if (auto *button = child<QAbstractButton>(dialog, name))
        QTest::mouseClick(button, Qt::LeftButton);
}

// The centre of a cell lies well inside the label. Pixels on a cell's own border map to no
// position, so clicking there would toggle nothing.
void clickCell(SheetPreview &preview, int position)
{
    QTest::mouseClick(&preview, Qt::LeftButton, {}, preview.Geometry().Cell(position).center());
}

// Each test gets a fresh settings file in its temporary folder, installed for the test's lifetime.
// Options stored by one test therefore never reach another.
class PrintDialogs : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The PDF writer is selected by default so these tests need no real printer. The queue
        // fixture switches to a CUPS queue after this.
        ASSERT_TRUE(printer.SelectPrinter(PrinterCatalog::PdfPrinterName));
    }

    // Reads what is stored for the current printer, as opposed to in-memory state such as
    // UseBMPScanlines().
    PrinterOptions storedOptions() const { return PrinterOptions::Load(printer, settings); }

    TNZRegIniFile settings { path(QStringLiteral("Rondisc.ini")) };
    SettingsInstallation installed { settings };
    TPrinterSupport printer;
};

} // namespace

// With one design, Next goes from the printer page straight to the count page and Back returns.
// Back is disabled on the first page, and Print stays hidden until the last page.
TEST_F(PrintDialogs, WizardSkipsTheDesignPageForASingleDesign)
{
    TDlgDruckauswahl wizard(printer);
    wizard.SetDesigns({ QStringLiteral("Design 1") });
    wizard.show();
    auto *back = child(wizard, "BtnZurueck");
    auto *next = child(wizard, "BtnWeiter");
    auto *print = child(wizard, "BtnDrucken");
    EXPECT_FALSE(back->isEnabled());
    EXPECT_FALSE(print->isVisible());

    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(wizard.CurrentPage(), TDlgDruckauswahl::CountPage);
    EXPECT_TRUE(back->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(wizard.CurrentPage(), TDlgDruckauswahl::PrinterPage);
    EXPECT_FALSE(back->isEnabled());
}

TEST_F(PrintDialogs, WizardVisitsEveryPageWithSeveralDesignsAndPrintsFromTheLast)
{
    TDlgDruckauswahl wizard(printer);
    wizard.SetDesigns({ QStringLiteral("A"), QStringLiteral("B") });
    wizard.show();
    // Page 3 appears twice because Next on the last page leaves the wizard there.
    for (int page : { 1, 2, 3, 3 }) {
        wizard.Next();
        EXPECT_EQ(wizard.CurrentPage(), page);
    }
    EXPECT_FALSE(child(wizard, "BtnWeiter")->isVisible());
    EXPECT_TRUE(child(wizard, "BtnDrucken")->isVisible());
    wizard.Back();
    EXPECT_EQ(wizard.CurrentPage(), TDlgDruckauswahl::CountPage);
    EXPECT_TRUE(child(wizard, "BtnWeiter")->isVisible());
    EXPECT_FALSE(child(wizard, "BtnDrucken")->isVisible());
}

TEST_F(PrintDialogs, PreviewCellsToggleAndGapsDoNothing)
{
    TDlgDruckauswahl wizard(printer);
    wizard.SetStock(twoByFiveStock());
    wizard.show();
    SheetPreview &preview = *wizard.GetSheetPreview();
    ASSERT_EQ(preview.Geometry().Count(), 10);
    // An untouched preview reports a mask of the full mask length, all present, not only the ten
    // cells of this sheet.
    const QString all(MissingLabelMask::Length, QLatin1Char('1'));

    clickCell(preview, 4);
    EXPECT_FALSE(preview.Mask().IsPresent(4));
    clickCell(preview, 4);
    EXPECT_EQ(preview.Mask().Text(), all);

    // Between the two columns (67..73 px) of the first row.
    QTest::mouseClick(&preview, Qt::LeftButton, {}, QPoint(70, 20));
    // The press at x 70 px falls in the gap between the columns, which maps to no position, so the
    // mask stays full.
    EXPECT_EQ(preview.Mask().Text(), all);

    // After all positions are marked missing, one click makes position 7 present again. Positions
    // are 1-based, so the wizard's mask has its only 1 at index 6.
    click(wizard, "BtnAlleFehlen");
    clickCell(preview, 7);
    const QString mask = wizard.Choice().mask;
    EXPECT_EQ(mask.count(QLatin1Char('1')), 1);
    EXPECT_EQ(mask.indexOf(QLatin1Char('1')), 6);
    // "None missing" resets every position over the whole mask length, not only the ten shown.
    click(wizard, "BtnKeineFehlen");
    EXPECT_EQ(wizard.Choice().mask, all);
}

TEST_F(PrintDialogs, WizardAnswersAndStoresRowByRowOnPrint)
{
    TDlgDruckauswahl wizard(printer);
    wizard.SetDesigns({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
    wizard.show();
    // The global switch is reset first. Clicking the box changes the global at once, but the
    // stored option only changes once Print is pressed.
    SetUseBMPScanlines(false);
    click(wizard, "cbScanlines");
    EXPECT_TRUE(UseBMPScanlines());
    EXPECT_FALSE(storedOptions().UseBMPScanlines);

    // Designs are chosen by list selection. With B deselected, the choice holds indices 0 and 2.
    wizard.DesignList()->item(1)->setSelected(false);
    click(wizard, "rbSeitenAnzahl");
    EXPECT_FALSE(child<QWidget>(wizard, "edDesignAnzahl")->isEnabled());
    EXPECT_TRUE(child<QWidget>(wizard, "edSeitenAnzahl")->isEnabled());
    // Typing into an entry chooses its option.
    QTest::keyClick(child<QWidget>(wizard, "edDesignAnzahl"), Qt::Key_3);
    EXPECT_TRUE(child<QRadioButton>(wizard, "rbDesignAnzahl")->isChecked());
    // After typing selected the design-count option, this click returns to the page count, so
    // byDesignCount ends up false.
    click(wizard, "rbSeitenAnzahl");
    // One click leaves collect false, so this box starts checked here.
    click(wizard, "cbSammeln");
    // Three Next calls reach the last page, the only page where the print button is shown.
    for (int page = 0; page < 3; ++page)
        wizard.Next();
    click(wizard, "BtnDrucken");

    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_TRUE(storedOptions().UseBMPScanlines);
    const LabelPrintChoice choice = wizard.Choice();
    EXPECT_EQ(choice.designs, (std::vector<int> { 0, 2 }));
    EXPECT_FALSE(choice.byDesignCount);
    EXPECT_FALSE(choice.collect);

    // "All" selects every design again.
    click(wizard, "BtnAlle");
    EXPECT_EQ(wizard.Choice().designs, (std::vector<int> { 0, 1, 2 }));
}

TEST_F(PrintDialogs, WizardCaptionNamesThePrinterInTheUsersLanguage)
{
    // Language 1 gives the English texts checked below. lblOffsetX reads "no offset" because this
    // test's settings hold no calibration.
    TLocalizer localizer;
    const LocalizerInstallation installation(localizer);
    localizer.SwitchLanguage(1);
    TDlgDruckauswahl wizard(printer);
    wizard.translateForm();
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Print: Print to PDF"));
    EXPECT_EQ(child(wizard, "BtnWeiter")->text(), QStringLiteral("&Next >"));
    EXPECT_EQ(child<QLabel>(wizard, "lblOffsetX")->text(), QStringLiteral("no offset"));
}

TEST_F(PrintDialogs, CalibrationArrowsMoveByHalfMillimetresSavedOnlyOnOk)
{
    // The same moves run twice, cancelled and then accepted. The cancelled pass saves nothing, so
    // both passes start from zero offsets.
    for (const bool ok : { false, true }) {
        TDlgDruckPosition2 dialog(twoByFiveStock(), printer);
        dialog.show();
        // Three steps right and one left give X = (3 - 1) x 0.5 = 1.0 mm. One step up gives Y =
        // -0.5 mm, so up is negative. The dialog holds these values unsaved until OK.
        for (const char *arrow : { "BtnRechts", "BtnRechts", "BtnRechts", "BtnLinks", "BtnOben" })
            click(dialog, arrow);
        EXPECT_EQ(dialog.Calibration().OffsetX, 1.0);
        EXPECT_EQ(dialog.Calibration().OffsetY, -0.5);
        EXPECT_EQ(TDruckPositionData(settings).OffsetX, 0);
        click(dialog, ok ? "BtnOK" : "BtnCancel");
        EXPECT_EQ(TDruckPositionData(settings).OffsetX, ok ? 1.0 : 0.0);
        EXPECT_EQ(TDruckPositionData(settings).OffsetY, ok ? -0.5 : 0.0);
    }
}

// The test page carries the offsets not yet saved: the sheet's frame moves
// 5 mm right and 3 mm down on the rasterised PDF.
TEST_F(PrintDialogs, CalibrationTestPrintShiftsTheSheetOutline)
{
    // At 100 dpi, 1 mm is 100 / 25.4 ≈ 3.94 px. The expected shifts are therefore about 19.7 px
    // and 11.8 px, with 1.5 px allowed for rasterising.
    const int dpi = 100;
    // Prints the calibration sheet directly with the given offsets and returns the bounding box of
    // all inked pixels, which is the sheet outline.
    const auto frameAt = [&](double x, double y, const QString &name) {
        printer.Device().setOutputFileName(path(name));
        EXPECT_TRUE(PrintCalibrationSheet(printer.Device(), twoByFiveStock(), x, y, QStringLiteral("Test")));
        return ImageProbe::inkedBounds(ImageProbe::rasterisePdf(path(name), dpi));
    };
    const QRect plain = frameAt(0, 0, QStringLiteral("plain.pdf"));
    ASSERT_FALSE(plain.isEmpty());

    int dialogsShown = 0;
    // This callback stands in for the print dialog. It checks that the test page goes to the file
    // set on the shared device, and it changes the copy count to show that the change does not
    // outlast the test page.
    TDlgDruckPosition2 dialog(twoByFiveStock(), printer, nullptr, [&](QPrinter &target, QWidget *) {
        ++dialogsShown;
        EXPECT_EQ(target.outputFileName(), path(QStringLiteral("dialog.pdf")));
        target.setCopyCount(2); // a choice for the test page only
        return true;
    });
    // Move takes half-millimetre steps like the arrows, so (10, 6) shifts the frame 5 mm right and
    // 3 mm down. Down is positive here.
    dialog.Move(10, 6);
    printer.Device().setOutputFileName(path(QStringLiteral("dialog.pdf")));
    click(dialog, "BtnTestdruck");
    EXPECT_EQ(dialogsShown, 1);
    const QRect moved
        = ImageProbe::inkedBounds(ImageProbe::rasterisePdf(path(QStringLiteral("dialog.pdf")), dpi));
    EXPECT_NEAR(moved.left() - plain.left(), 5 * dpi / 25.4, 1.5);
    EXPECT_NEAR(moved.top() - plain.top(), 3 * dpi / 25.4, 1.5);
    // The test page uses the offsets without saving them, and the copy count chosen for it is
    // undone afterwards.
    EXPECT_EQ(TDruckPositionData(settings).OffsetX, 0);
    EXPECT_EQ(printer.Device().copyCount(), 1);
}

TEST_F(PrintDialogs, ThePdfWriterPrintsDirectlyWithoutAsking)
{
    // The question is never put for the PDF writer, neither on first opening nor after a style is
    // chosen. Its style starts as Inkjet in both the dialog and the store.
    int asked = 0;
    const auto answerNo = [&](const QString &) {
        ++asked;
        return false;
    };
    {
        TRNDDruckDlg dialog(printer, nullptr, answerNo);
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(dialog.Druckstil(), PrintStyle::Inkjet);
        EXPECT_EQ(storedOptions().Druckstil, PrintStyle::Inkjet);
        // Choosing laser and confirming stores the style for this printer, so the second dialog
        // opens with Laser and still asks nothing.
        click(dialog, "rbLaser");
        click(dialog, "BtnOK");
    }
    // The user's choice is kept like an answer.
    TRNDDruckDlg again(printer, nullptr, answerNo);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(again.Druckstil(), PrintStyle::Laser);
}

TEST_F(PrintDialogs, SimpleDialogHandsCopiesToTheDriverOrPutsSettingsBack)
{
    // The copy count is set before the dialog opens. Cancel restores both the copy count and the
    // orientation, undoing changes made to the device while the dialog was open.
    printer.Device().setCopyCount(2);
    {
        TNZDruckDlg dialog(printer);
        dialog.show();
        EXPECT_EQ(dialog.Count(), 1);
        // The selection option stays disabled until EnableSelection(true) is called.
        EXPECT_FALSE(child<QWidget>(dialog, "rbMarkierung")->isEnabled());
        printer.Device().setOrientation(QPageLayout::Landscape); // as a properties dialog would
        dialog.SetCount(5);
        click(dialog, "BtnCancel");
    }
    EXPECT_EQ(printer.Device().copyCount(), 2);
    EXPECT_EQ(printer.Device().orientation(), QPageLayout::Portrait);

    TNZDruckDlg dialog(printer);
    dialog.EnableSelection(true);
    click(dialog, "rbMarkierung");
    click(dialog, "cbScanlines");
    // On OK the count becomes the device's copy count, the selection choice is kept, and the
    // scanline option is stored.
    dialog.SetCount(5);
    click(dialog, "BtnOK");
    EXPECT_EQ(printer.Device().copyCount(), 5);
    EXPECT_TRUE(dialog.SelectionChosen());
    EXPECT_TRUE(storedOptions().UseBMPScanlines);
}

TEST_F(PrintDialogs, PrintToPdfAsksForTheFileAndCancelStopsThePrint)
{
    // The file question is replaced by a lambda that records each suggested start path. An answer
    // without an extension gets ".pdf" appended.
    DialogPrintChoices choices(printer);
    QStringList starts;
    QString answer = path(QStringLiteral("labels"));
    choices.AskPdfFileName = [&](const QString &, const QString &start) {
        starts << start;
        return answer;
    };
    ASSERT_TRUE(choices.ChoosePdfFile());
    EXPECT_EQ(printer.Device().outputFileName(), path(QStringLiteral("labels.pdf")));

    // The next print suggests the last file; cancelling keeps it.
    answer.clear();
    EXPECT_FALSE(choices.ChoosePdfFile());
    ASSERT_EQ(starts.size(), 2);
    EXPECT_EQ(starts.at(1), path(QStringLiteral("labels.pdf")));
    EXPECT_EQ(printer.Device().outputFileName(), path(QStringLiteral("labels.pdf")));

    // Printing a design file proposes its own name in its own folder.
    choices.SetDocumentPath(path(QStringLiteral("discs/Summer.rdk")));
    choices.ChoosePdfFile();
    EXPECT_EQ(starts.last(), path(QStringLiteral("discs/Summer.pdf")));
}

TEST_F(PrintDialogs, ProgressWindowCancelsOnceAndStaysUntilClosed)
{
    // The progress window exists only between BeginProgress and EndProgress.
    DialogPrintChoices choices(printer);
    EXPECT_FALSE(choices.Cancelled());
    choices.BeginProgress();
    TDlgDruckAbbrechen *progress = choices.ProgressDialog();
    ASSERT_NE(progress, nullptr);
    int aborted = 0;
    progress->SetAbortHandler([&] { ++aborted; });
    choices.SetProgressText(QStringLiteral("Druckt Seite 2"));
    EXPECT_EQ(progress->Text(), QStringLiteral("Druckt Seite 2"));
    EXPECT_FALSE(choices.Cancelled());

    // Cancel is clicked twice, but the abort handler runs only once. The window stays visible
    // until EndProgress, after which no progress window is reported.
    click(*progress, "BtnAbbrechen");
    click(*progress, "BtnAbbrechen");
    EXPECT_EQ(aborted, 1);
    EXPECT_TRUE(choices.Cancelled());
    EXPECT_TRUE(progress->isVisible());
    choices.EndProgress();
    EXPECT_EQ(choices.ProgressDialog(), nullptr);
}

TEST_F(PrintDialogs, WizardIsFilledFromTheDocument)
{
    // PrepareWizard fills the list with the document's design names, selects all of them, and
    // sizes the preview from the document's stock.
    LabelDocument document(twoByFiveStock());
    document.AddDesign(QStringLiteral("Front"));
    document.AddDesign(QStringLiteral("Back"));
    DialogPrintChoices choices(printer);
    TDlgDruckauswahl &wizard = choices.PrepareWizard(document);
    ASSERT_EQ(wizard.DesignList()->count(), 2);
    EXPECT_EQ(wizard.DesignList()->item(1)->text(), QStringLiteral("Back"));
    EXPECT_EQ(wizard.Choice().designs, (std::vector<int> { 0, 1 }));
    EXPECT_EQ(wizard.GetSheetPreview()->Geometry().Count(), 10);

    // Opened again for a one-design document: from the first page, the
    // missing labels kept.
    wizard.Next();
    wizard.Next();
    wizard.Next();
    QTest::mouseClick(
        wizard.GetSheetPreview(), Qt::LeftButton, {}, wizard.GetSheetPreview()->Geometry().Cell(2).center());
    LabelDocument single(twoByFiveStock());
    single.AddDesign(QStringLiteral("Only"));
    EXPECT_EQ(&choices.PrepareWizard(single), &wizard);
    EXPECT_EQ(wizard.CurrentPage(), TDlgDruckauswahl::PrinterPage);
    EXPECT_EQ(wizard.DesignList()->count(), 1);
    EXPECT_FALSE(wizard.GetSheetPreview()->Mask().IsPresent(2));
}

namespace {

// Two CUPS queues besides the PDF writer, for choosing another printer.
class PrintDialogsWithQueues : public PrintDialogs
{
protected:
    // One CUPS server serves the whole suite. The second argument of each queue appears as the
    // printer's comment, as the label check below shows. Queues are added only if the server
    // started.
    static void SetUpTestSuite()
    {
        cups = std::make_unique<CupsServer>();
        if (cups->isRunning()) {
            cups->addPdfQueue(QStringLiteral("Office"), QStringLiteral("Laser"), QStringLiteral("Floor 2"));
            cups->addPdfQueue(QStringLiteral("Photo"), QStringLiteral("Inkjet"), QStringLiteral("Desk"));
        }
    }
    static void TearDownTestSuite() { cups.reset(); }

    void SetUp() override
    {
        // Without a running server, each test is skipped with the server's reason instead of
        // failing, and the base set-up does not run.
        if (!cups->isRunning())
            GTEST_SKIP() << cups->failure().toStdString();
        PrintDialogs::SetUp();
        // Every test here starts on the Office queue rather than the PDF writer.
        ASSERT_TRUE(printer.SelectPrinter(QStringLiteral("Office")));
    }

    // The printer list keeps each printer's name as item data, so items are found by data, not by
    // display text.
    static int indexOf(const QComboBox &list, const QString &name) { return list.findData(name); }

    static std::unique_ptr<CupsServer> cups;
};

std::unique_ptr<CupsServer> PrintDialogsWithQueues::cups;

} // namespace

// The question comes once per printer: for Office on opening, and for Photo on first switching to
// it. Switching back to Office asks nothing. Answering true gave Inkjet and false gave Laser, and
// each question names the driver.
TEST_F(PrintDialogsWithQueues, ANewPrinterIsAskedAboutOnce)
{
    QStringList asked;
    TRNDDruckDlg dialog(printer, nullptr, [&](const QString &question) {
        EXPECT_TRUE(question.contains(printer.GetPrinterInfo().DriverName)) << question.toStdString();
        asked << printer.DeviceName();
        return printer.DeviceName() == QStringLiteral("Photo");
    });
    EXPECT_EQ(asked, QStringList { QStringLiteral("Office") });
    QComboBox &list = *dialog.PrinterList();
    list.setCurrentIndex(indexOf(list, QStringLiteral("Photo")));
    EXPECT_EQ(dialog.Druckstil(), PrintStyle::Inkjet);
    list.setCurrentIndex(indexOf(list, QStringLiteral("Office")));
    EXPECT_EQ(dialog.Druckstil(), PrintStyle::Laser);
    EXPECT_EQ(asked, (QStringList { QStringLiteral("Office"), QStringLiteral("Photo") }));
    EXPECT_EQ(child<QLabel>(dialog, "lblKommentarWert")->text(), QStringLiteral("Laser"));
}

TEST_F(PrintDialogsWithQueues, CancelPutsBackThePrinterAndItsSettings)
{
    // Photo's stored scanline option is true, so switching to Photo loads it into the box and the
    // global switch. Cancel then restores Office, the copy count, the orientation and the global
    // false.
    settings.WriteBool(QStringLiteral("Druckoption\\Photo"), QStringLiteral("UseBMPScanlines"), true);
    printer.Device().setCopyCount(3);
    SetUseBMPScanlines(false);
    TNZDruckDlg dialog(printer);
    QComboBox &list = *dialog.PrinterList();
    list.setCurrentIndex(indexOf(list, QStringLiteral("Photo")));
    EXPECT_EQ(printer.DeviceName(), QStringLiteral("Photo"));
    EXPECT_TRUE(dialog.ScanlinesBox()->isChecked());
    EXPECT_TRUE(UseBMPScanlines());
    printer.Device().setOrientation(QPageLayout::Landscape);
    click(dialog, "BtnCancel");

    EXPECT_EQ(printer.DeviceName(), QStringLiteral("Office"));
    EXPECT_EQ(printer.Device().copyCount(), 3);
    EXPECT_EQ(printer.Device().orientation(), QPageLayout::Portrait);
    EXPECT_FALSE(UseBMPScanlines());
}
