/*
 * Tests for the template chooser TDlgSelEtikett, its preview StockPreview and the definition
 * dialog's Ask. Each fixture test runs on its own settings file in a temporary directory, so the
 * remembered row under "Allgemein"/"DefVorlage" and the user stocks under "Vorlagen" start empty.
 * open() builds a dialog whose definition editor and delete question are callbacks: they log their
 * input into started and questions and return the fixture's answer and confirm fields, so a test
 * sets those fields before it clicks a button. Rows 0 to CatalogueSize - 1 are the built-in
 * catalogue, and user stocks follow from CatalogueSize on.
 */
#include "document/DlgSelEtikett.h"

#include "core/localisation/Localizer.h"
#include "document/DlgDefEtikett.h"
#include "document/StockCatalogue.h"
#include "document/StockPreview.h"
#include "platform/Settings.h"
#include "support/ImageProbe.h"
#include "support/ModalDialog.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Read once; the tests treat every list index at or above this as a user stock.
const int CatalogueSize = int(StockCatalogue::builtIn().rows().size());

// Index of the first catalogue row with |stockId| and the sheet options.
int catalogueIndex(const QString &stockId, bool turned = false)
{
    const QList<CatalogueRow> &rows = StockCatalogue::builtIn().rows();
    for (int i = 0; i < rows.size(); ++i) {
        // Both the id and the sheet option must match, since the same stock id can appear once
        // plain and once turned; -1 when no row fits.
        if (rows[i].stockId == stockId && rows[i].turned == turned)
            return i;
    }
    return -1;
}

// Dialogs on a settings file of their own; the definition dialog and the
// delete question are answered from the fixture.
class DlgSelEtikettTest : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // A fresh file per test keeps remembered rows and user stocks from leaking between tests.
        settings = std::make_unique<TNZRegIniFile>(path("Rondisc.ini"));
    }

    std::unique_ptr<TDlgSelEtikett> open()
    {
        auto dialog = std::make_unique<TDlgSelEtikett>(nullptr, *settings);
        // The editor receives the definition to start from, nullopt for a new stock; the test
        // reads it back from started and decides the result through answer, where nullopt means
        // cancelled.
        dialog->SetDefinitionEditor([this](QWidget *, const std::optional<UserStockDefinition> &start) {
            started.push_back(start);
            return answer;
        });
        // Answers with confirm and shows nothing, so delete runs without a message box.
        dialog->SetConfirmation([this](const QString &question) {
            questions << question;
            return confirm;
        });
        return dialog;
    }

    // -1 as the default tells "nothing stored" apart from a stored row 0.
    int remembered() const { return settings->ReadInteger("Allgemein", "DefVorlage", -1); }

    std::unique_ptr<TNZRegIniFile> settings;
    std::optional<UserStockDefinition> answer;
    std::vector<std::optional<UserStockDefinition>> started;
    bool confirm = false;
    QStringList questions;
};

int languageIndex(const char *code)
{
    for (int i = 0; i < TLocalizer::LanguageCount; ++i) {
        // Finds the language by its code rather than by a fixed position in TLocalizer::Languages.
        if (qstrcmp(TLocalizer::Languages[size_t(i)].code, code) == 0)
            return i;
    }
    return -1;
}

} // namespace

TEST_F(DlgSelEtikettTest, OpensOnTheRememberedEntryAndOkRemembersTheChoice)
{
    auto dialog = open();
    EXPECT_EQ(dialog->SelectedIndex(), 0);
    EXPECT_EQ(dialog->lbEtikett->count(), CatalogueSize);
    // isVisibleTo judges visibility relative to the dialog, which is never shown here; the open
    // button stays hidden until SetOpenOffered.
    EXPECT_FALSE(dialog->BtnOeffnen->isVisibleTo(dialog.get()));

    dialog->lbEtikett->setCurrentRow(4);
    dialog->BtnAbbrechen->click();
    EXPECT_EQ(remembered(), -1); // Cancel remembers nothing
    dialog = open();
    dialog->lbEtikett->setCurrentRow(4);
    dialog->BtnOK->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(remembered(), 4);
    EXPECT_EQ(open()->SelectedIndex(), 4);

    // Both -1 and CatalogueSize lie outside the list, which holds only built-in rows in this test,
    // so the dialog falls back to row 0.
    for (int stored : { -1, CatalogueSize }) {
        settings->WriteInteger("Allgemein", "DefVorlage", stored);
        EXPECT_EQ(open()->SelectedIndex(), 0) << stored;
    }
}

TEST_F(DlgSelEtikettTest, OpenButtonIsShownOnlyWhenOfferedAndEndsWithTwenty)
{
    auto dialog = open();
    dialog->lbEtikett->setCurrentRow(2);
    emit dialog->lbEtikett->itemDoubleClicked(dialog->lbEtikett->item(2)); // acts as OK
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(remembered(), 2);

    dialog = open();
    dialog->SetOpenOffered(true);
    EXPECT_TRUE(dialog->BtnOeffnen->isVisibleTo(dialog.get()));
    dialog->lbEtikett->setCurrentRow(5);
    dialog->BtnOeffnen->click();
    // Open ends the dialog with its own result code and leaves the remembered row at 2 from the
    // double click, so row 5 is not remembered.
    EXPECT_EQ(dialog->result(), TDlgSelEtikett::OpenResult);
    EXPECT_TRUE(dialog->OpenRequested());
    EXPECT_EQ(remembered(), 2);
}

TEST_F(DlgSelEtikettTest, SelectionSetsPortraitAndTheButtonsOfItsKind)
{
    // One user stock is added first so the loop also reaches row CatalogueSize, where modify and
    // delete become enabled.
    answer = UserStockDefinition { 70, 50, 0, 0, 0, 0, 3, 5, "Eigene" };
    auto dialog = open();
    dialog->cmdNeu->click();
    const int a4 = catalogueIndex("DIN A4 Seite");
    const int rings = catalogueIndex("CDRING3");
    for (int i = 0; i < dialog->lbEtikett->count(); ++i) {
        dialog->lbEtikett->setCurrentRow(i);
        const bool user = i >= CatalogueSize;
        EXPECT_EQ(dialog->cmdAendern->isEnabled(), user) << i;
        EXPECT_EQ(dialog->cmdLoeschen->isEnabled(), user) << i;
        // For every row the preview is expected to show the very stock the dialog would return.
        EXPECT_EQ(dialog->pbVorschau->Stock(), dialog->SelectedStock());
    }

    // A locked stock cannot be turned: the radio is disabled and shows portrait.
    dialog->lbEtikett->setCurrentRow(rings);
    // Asking for landscape on the locked rings has no effect: the radio group is disabled and the
    // stock stays at 0.
    dialog->SetOrientation(1);
    EXPECT_FALSE(dialog->rgAusrichtung->isEnabled());
    EXPECT_TRUE(dialog->rbHochformat->isChecked());
    EXPECT_EQ(dialog->SelectedStock()->Landscape(), 0);

    dialog->lbEtikett->setCurrentRow(a4);
    EXPECT_TRUE(dialog->rgAusrichtung->isEnabled());
    dialog->rbQuerformat->click();
    EXPECT_EQ(dialog->SelectedStock()->Landscape(), 1);
    // Moving away and back to the A4 row resets it to portrait, so a landscape choice does not
    // carry over between rows.
    dialog->lbEtikett->setCurrentRow(0);
    dialog->lbEtikett->setCurrentRow(a4);
    EXPECT_TRUE(dialog->rbHochformat->isChecked());
    EXPECT_EQ(dialog->SelectedStock()->Landscape(), 0);
}

TEST_F(DlgSelEtikettTest, PresetFindsTheDocumentStockAndOkReturnsItWithTheOrientation)
{
    TEtikett document = TEtikett::FromCatalogue(StockCatalogue::builtIn().rows()[catalogueIndex("DISKETTE")]);
    auto dialog = open();
    // PresetStock selects the row by layout; SetOrientation is applied after it, and OK returns
    // the DISKETTE layout with landscape 1.
    dialog->PresetStock(document);
    dialog->SetOrientation(1);
    EXPECT_EQ(dialog->SelectedIndex(), catalogueIndex("DISKETTE"));
    dialog->BtnOK->click();
    ASSERT_NE(dialog->SelectedStock(), nullptr);
    EXPECT_TRUE(dialog->SelectedStock()->SameLayout(document));
    EXPECT_EQ(dialog->SelectedStock()->Landscape(), 1);

    TEtikett unknown;
    unknown.SetName("Unbekannt");
    unknown.SetStockId("50 x 30 mm");
    dialog = open();
    dialog->lbEtikett->setCurrentRow(5);
    // An unknown stock id moves the selection to row 0 rather than keeping the current row 5.
    dialog->PresetStock(unknown);
    EXPECT_EQ(dialog->SelectedIndex(), 0);
}

TEST_F(DlgSelEtikettTest, NewModifyAndDeleteKeepTheSettingsInStep)
{
    auto dialog = open();
    // A nullopt answer means the editor was cancelled, so the list keeps CatalogueSize rows.
    answer = std::nullopt;
    dialog->cmdNeu->click();
    EXPECT_EQ(dialog->lbEtikett->count(), CatalogueSize);

    answer = UserStockDefinition { 70, 50.8, 0, 8.5, 0, 0, 3, 5, "Adressen" };
    dialog->cmdNeu->click();
    EXPECT_FALSE(started.back().has_value()); // New starts from the defaults
    // The new stock is appended after the catalogue, selected, and shown under the definition's
    // name.
    ASSERT_EQ(dialog->lbEtikett->count(), CatalogueSize + 1);
    EXPECT_EQ(dialog->SelectedIndex(), CatalogueSize);
    EXPECT_EQ(dialog->lbEtikett->item(CatalogueSize)->text(), "Adressen");
    EXPECT_TRUE(dialog->cmdLoeschen->isEnabled());
    dialog->BtnAbbrechen->click();

    // Kept although the dialog was cancelled.
    dialog = open();
    ASSERT_EQ(dialog->lbEtikett->count(), CatalogueSize + 1);
    dialog->lbEtikett->setCurrentRow(CatalogueSize);
    answer = UserStockDefinition { 40, 20, 0, 0, 0, 0, 2, 2, "Klein" };
    // Modify passes the editor the stored definition of the selected row, here "Adressen" with its
    // 8.5 top margin, and writes the answer back to the same row.
    dialog->cmdAendern->click();
    ASSERT_TRUE(started.back().has_value());
    EXPECT_EQ(started.back()->name, "Adressen");
    EXPECT_EQ(started.back()->marginTop, 8.5);
    EXPECT_EQ(dialog->lbEtikett->item(CatalogueSize)->text(), "Klein");
    // A second dialog reads the changed width 40 from the settings file, so the change is stored
    // at once.
    EXPECT_EQ(open()->Stocks().Stock(CatalogueSize).LabelWidth(), 40);

    confirm = false;
    dialog->cmdLoeschen->click();
    // The question is the localized IDS_DLGSELETIKETTMSG1, and declining leaves the row in place.
    EXPECT_EQ(questions.last(), GetText("IDS_DLGSELETIKETTMSG1"));
    EXPECT_EQ(dialog->lbEtikett->count(), CatalogueSize + 1);
    confirm = true;
    dialog->cmdLoeschen->click();
    EXPECT_EQ(dialog->lbEtikett->count(), CatalogueSize);
    // After the delete, row 0 is selected, delete is disabled again and the "Vorlagen" section has
    // no entries left.
    EXPECT_EQ(dialog->SelectedIndex(), 0);
    EXPECT_FALSE(dialog->cmdLoeschen->isEnabled());
    EXPECT_TRUE(settings->ReadSection("Vorlagen").isEmpty());
}

TEST_F(DlgSelEtikettTest, ALanguageSwitchRenamesTheRowsAndKeepsTheSelection)
{
    TLocalizer localizer;
    const LocalizerInstallation installed(localizer);
    localizer.SwitchLanguage(languageIndex("deu"));
    const int turned = catalogueIndex("CDRING3", true);
    auto dialog = open();
    // translateForm is called once after building; the later switch to English updates the title,
    // radio texts and row names without another call.
    dialog->translateForm();
    dialog->lbEtikett->setCurrentRow(turned);
    // A copy taken while the German row names are in use, to be matched later under English.
    const TEtikett germanStock = *dialog->SelectedStock();
    EXPECT_EQ(dialog->windowTitle(), "Vorlage auswählen");

    localizer.SwitchLanguage(languageIndex("eng"));
    EXPECT_EQ(dialog->windowTitle(), "Select template");
    EXPECT_EQ(dialog->rbQuerformat->text(), "&Landscape");
    // The selected row survives the renaming of the rows.
    EXPECT_EQ(dialog->SelectedIndex(), turned);
    EXPECT_EQ(dialog->lbEtikett->item(turned)->text(), "CD labels, 3 rings (sheet turned)");

    // A document made under the German interface finds its row in English.
    auto english = open();
    // PresetStock finds the turned rings even though the copy was made under German, so matching
    // does not depend on the translated row text.
    english->PresetStock(germanStock);
    EXPECT_EQ(english->SelectedIndex(), turned);
    // Returns to German, the language the test began with.
    localizer.SwitchLanguage(languageIndex("deu"));
}

TEST(StockPreview, TheSheetSpansTheBoxAndIsCentred)
{
    TEtikett a4;
    StockPreview preview;
    preview.SetStock(&a4);
    // grab renders the widget without showing it, and ImageProbe::inkedBounds gives the rectangle
    // around the drawn pixels.
    QImage image = preview.grab().toImage();
    QRect ink = ImageProbe::inkedBounds(image);
    EXPECT_EQ(ink.top(), 0);
    EXPECT_EQ(ink.bottom(), StockPreview::BoxSize - 1);
    // Centred means left + right equals BoxSize - 1, within one pixel of rounding.
    EXPECT_NEAR(ink.left() + ink.right(), StockPreview::BoxSize - 1, 1);
    // The default stock is A4, 210 by 297 mm, so the width follows that ratio: 149 * 210 / 297 ≈
    // 105.35 rounds to 105, and + 1 counts both edge pixels, giving about 106.
    EXPECT_NEAR(ink.width(), qRound(149 * 210.0 / 297) + 1, 1);

    // The preview keeps a pointer to a4, so changing the stock changes the next grab; the sheet
    // now spans the box across and is centred vertically.
    a4.SetLandscape(1);
    image = preview.grab().toImage();
    ink = ImageProbe::inkedBounds(image);
    EXPECT_EQ(ink.left(), 0);
    EXPECT_EQ(ink.right(), StockPreview::BoxSize - 1);
    EXPECT_NEAR(ink.top() + ink.bottom(), StockPreview::BoxSize - 1, 1);
}

TEST_F(DlgSelEtikettTest, ChooseAnswersACopyOfTheStockOrTheWishToOpen)
{
    // Choose takes no settings argument, so the fixture's file is installed for the length of the
    // test.
    const SettingsInstallation installed(*settings);
    const int a4 = catalogueIndex("DIN A4 Seite");
    TEtikett document = TEtikett::FromCatalogue(StockCatalogue::builtIn().rows()[a4]);
    document.SetLandscape(1);
    // The handler is registered before Choose because the dialog is answered from inside that
    // call; it checks the row and the landscape preset from the document.
    whenShown<TDlgSelEtikett>([a4](TDlgSelEtikett &shown) {
        EXPECT_EQ(shown.SelectedIndex(), a4);
        EXPECT_TRUE(shown.rbQuerformat->isChecked());
        EXPECT_FALSE(shown.BtnOeffnen->isVisible());
        shown.BtnOK->click();
    });
    // false keeps the open button hidden; the answered stock carries the document's layout and
    // orientation.
    StockChoice choice = TDlgSelEtikett::Choose(nullptr, &document, false);
    EXPECT_EQ(choice.outcome, StockChoice::Outcome::Chosen);
    EXPECT_TRUE(choice.stock.SameLayout(document));
    EXPECT_EQ(choice.stock.Landscape(), 1);

    whenShown<TDlgSelEtikett>([](TDlgSelEtikett &shown) { shown.BtnOeffnen->click(); });
    // With true the open button is offered, and clicking it gives OpenRequested, while Cancel
    // gives Cancelled.
    EXPECT_EQ(TDlgSelEtikett::Choose(nullptr, nullptr, true).outcome, StockChoice::Outcome::OpenRequested);
    whenShown<TDlgSelEtikett>([](TDlgSelEtikett &shown) { shown.BtnAbbrechen->click(); });
    EXPECT_EQ(TDlgSelEtikett::Choose(nullptr, nullptr, true).outcome, StockChoice::Outcome::Cancelled);
}

TEST(DlgDefEtikettAsk, AnswersTheDefinitionOnOkAndNothingOnCancel)
{
    const UserStockDefinition start { 70, 50, 0, 0, 0, 0, 3, 5, "Alt" };
    whenShown<TDlgDefEtikett>([](TDlgDefEtikett &shown) {
        EXPECT_EQ(shown.edBezeichnung->text(), "Alt");
        shown.edBezeichnung->setText("Neu");
        shown.BtnOK->click();
    });
    // The edited name comes back, and untouched fields such as the 3 columns keep their start
    // values.
    const std::optional<UserStockDefinition> answered = TDlgDefEtikett::Ask(nullptr, start);
    ASSERT_TRUE(answered.has_value());
    EXPECT_EQ(answered->name, "Neu");
    EXPECT_EQ(answered->columns, 3);

    whenShown<TDlgDefEtikett>([](TDlgDefEtikett &shown) { shown.BtnCancel->click(); });
    // Cancel answers nullopt.
    EXPECT_FALSE(TDlgDefEtikett::Ask(nullptr, start).has_value());
}
