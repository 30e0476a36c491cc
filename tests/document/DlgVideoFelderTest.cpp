/*
 * Tests for TDlgVideoFelder, the dialog that edits a field list, and for the text query
 * TDlgFeldEingabe. The fixture gives the dialog three fields A, B and C, which later checks
 * address by the ids 100001 to 100003. It replaces the name query and the delete confirmation with
 * callbacks that answer from answer and confirm and log "title:text" into asked. The dialog works
 * on a copy exposed as WorkingList, so the fixture's list stays unchanged until Edit copies the
 * result back.
 */
#include "document/DlgVideoFelder.h"

#include "core/localisation/Localizer.h"
#include "document/DlgFeldEingabe.h"
#include "platform/Settings.h"
#include "support/ModalDialog.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The dialog on the fields A, B, C; name queries and confirmations are
// answered from the queues the test fills.
class DlgVideoFelderTest : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Added in this order, these fields get the ids 100001, 100002 and 100003 that the tests
        // check.
        fields.Add("A", "a");
        fields.Add("B", "b");
        fields.Add("C", "c");
        dialog = std::make_unique<TDlgVideoFelder>(fields);
        // The prompt is ignored; only the title and the preset text are logged, the preset being
        // the current name on rename and empty on new.
        dialog->SetNameQuery([this](const QString &title, const QString &, const QString &text) {
            asked << title + u':' + text;
            return answer;
        });
        dialog->SetConfirmation([this](const QString &) { return confirm; });
    }

    QStringList shownNames() const
    {
        QStringList names;
        for (int i = 0; i < dialog->lstFelder->count(); ++i)
            names << dialog->lstFelder->item(i)->text();
        return names;
    }

    TFeldListe fields;
    std::unique_ptr<TDlgVideoFelder> dialog;
    std::optional<QString> answer;
    bool confirm = false;
    QStringList asked;
};

} // namespace

TEST_F(DlgVideoFelderTest, OpensOnACopyWithTheFirstFieldSelected)
{
    EXPECT_EQ(dialog->windowTitle(), "Felder bearbeiten");
    EXPECT_EQ(shownNames(), QStringList({ "A", "B", "C" }));
    EXPECT_EQ(dialog->SelectedIndex(), 0);
    // The working copy starts equal to the given list.
    EXPECT_EQ(dialog->WorkingList(), fields);

    TDlgVideoFelder empty { TFeldListe() };
    EXPECT_EQ(empty.SelectedIndex(), -1);
    // With an empty list nothing is selected, and rename, delete and move leave the list empty.
    empty.BtnUmbenennen->click();
    empty.BtnLoeschen->click();
    empty.BtnRunter->click();
    EXPECT_EQ(empty.WorkingList().Count(), 0);
}

TEST_F(DlgVideoFelderTest, NewAddsAFieldWithTheNextIdUnlessCancelledOrEmpty)
{
    // nullopt is a cancelled query and an empty answer is refused; neither one adds a field.
    answer = std::nullopt;
    dialog->BtnNeu->click();
    answer = QString();
    dialog->BtnNeu->click();
    EXPECT_EQ(dialog->WorkingList().Count(), 3);

    answer = "A";
    // A duplicate name is accepted; the new field gets the next id 100004, an empty value and the
    // selection.
    dialog->BtnNeu->click();
    EXPECT_EQ(asked.first(), "Neues Feld:");
    EXPECT_EQ(shownNames(), QStringList({ "A", "B", "C", "A" }));
    EXPECT_EQ(dialog->SelectedIndex(), 3);
    EXPECT_EQ(dialog->WorkingList().Ids().last(), "100004");
    EXPECT_EQ(dialog->WorkingList().Values().last(), "");
    EXPECT_EQ(fields.Count(), 3); // the design's list is untouched until closing
}

TEST_F(DlgVideoFelderTest, RenameKeepsIdAndValue)
{
    dialog->lstFelder->setCurrentRow(1);
    answer = QString();
    // Neither the empty nor the cancelled answer renames; each of the three queries starts from
    // the current name "B".
    dialog->BtnUmbenennen->click();
    answer = std::nullopt;
    dialog->BtnUmbenennen->click();
    EXPECT_EQ(shownNames(), QStringList({ "A", "B", "C" }));

    answer = "Titel";
    dialog->BtnUmbenennen->click();
    EXPECT_EQ(asked, QStringList({ "Feld umbenennen:B", "Feld umbenennen:B", "Feld umbenennen:B" }));
    EXPECT_EQ(shownNames(), QStringList({ "A", "Titel", "C" }));
    EXPECT_EQ(dialog->SelectedIndex(), 1);
    EXPECT_EQ(dialog->WorkingList().GetName("100002"), "Titel");
    // Only the name changes: id 100002 keeps its value "b".
    EXPECT_EQ(dialog->WorkingList().GetValue("100002"), "b");

    answer = "Zweit";
    // A double click on a row starts the same rename as the button.
    emit dialog->lstFelder->itemDoubleClicked(dialog->lstFelder->item(1));
    EXPECT_EQ(asked.last(), "Feld umbenennen:Titel");
    EXPECT_EQ(shownNames(), QStringList({ "A", "Zweit", "C" }));
}

TEST_F(DlgVideoFelderTest, DeleteRemovesTheSelectedFieldOnlyWhenConfirmed)
{
    dialog->lstFelder->setCurrentRow(1);
    confirm = false;
    dialog->BtnLoeschen->click();
    EXPECT_EQ(dialog->WorkingList().Count(), 3);

    confirm = true;
    dialog->BtnLoeschen->click();
    EXPECT_EQ(shownNames(), QStringList({ "A", "C" }));
    EXPECT_EQ(dialog->WorkingList().Ids(), QStringList({ "100001", "100003" }));
    // The removed id now answers the not-found text instead of a value.
    EXPECT_EQ(dialog->WorkingList().GetValue("100002"), "<Nicht gefunden>");
}

TEST_F(DlgVideoFelderTest, ArrowsMoveTheSelectedFieldWithinTheList)
{
    dialog->BtnHoch->click(); // first line: nothing to do
    dialog->BtnRunter->click();
    dialog->BtnRunter->click();
    dialog->BtnRunter->click(); // last line: stays
    // Trace: A starts selected; down gives B, A, C and then B, C, A with A at index 2, and the
    // third down at the end changes nothing.
    EXPECT_EQ(shownNames(), QStringList({ "B", "C", "A" }));
    EXPECT_EQ(dialog->SelectedIndex(), 2);
    dialog->BtnHoch->click();
    // Moving up gives B, A, C again, and ids and values move with their names.
    EXPECT_EQ(dialog->WorkingList().Ids(), QStringList({ "100002", "100001", "100003" }));
    EXPECT_EQ(dialog->WorkingList().Values(), QStringList({ "b", "a", "c" }));
    EXPECT_EQ(dialog->SelectedIndex(), 1);
}

TEST_F(DlgVideoFelderTest, ClosingStoresTheNamesAsDefaultsOnlyWhenTicked)
{
    // The settings file is installed for the dialog, which stores the defaults without being
    // handed the file.
    TNZRegIniFile settings(path("Rondisc.ini"));
    const SettingsInstallation installed(settings);
    dialog->reject();
    // With the box unticked, closing writes nothing, so "Anzahl" stays absent.
    EXPECT_EQ(settings.ReadInteger("Felder", "Anzahl", -1), -1);

    TDlgVideoFelder ticked(fields);
    ticked.chkStandard->setChecked(true);
    ticked.reject(); // Escape
    TFeldListe defaults;
    defaults.LoadNames(settings);
    // With the box ticked, closing by reject still stores the names as defaults, and LoadNames
    // reads them back.
    EXPECT_EQ(defaults.Names(), QStringList({ "A", "B", "C" }));
}

TEST_F(DlgVideoFelderTest, EditCopiesTheResultBackEvenAfterEscape)
{
    whenShown<TDlgVideoFelder>([](TDlgVideoFelder &shown) {
        // The query is replaced on the shown dialog itself, since Edit builds its own instance.
        shown.SetNameQuery([](const QString &, const QString &, const QString &) { return "D"; });
        shown.BtnNeu->click();
        QTest::keyClick(&shown, Qt::Key_Escape);
    });
    TDlgVideoFelder::Edit(fields);
    EXPECT_EQ(fields.Names(), QStringList({ "A", "B", "C", "D" }));
    // After the copy back, the next free id is one past the 100004 given to D.
    EXPECT_EQ(fields.NextId(), 100005);
}

TEST(DlgFeldEingabe, AnswersTheTextOnOkAndNothingOnCancel)
{
    whenShown<TDlgFeldEingabe>([](TDlgFeldEingabe &shown) {
        EXPECT_EQ(shown.windowTitle(), "Feld umbenennen");
        EXPECT_EQ(shown.edtText->text(), "alt");
        shown.edtText->setText("neu");
        // The buttons are found by object name because the dialog exposes only the text field.
        shown.findChild<QPushButton *>("BtnOK")->click();
    });
    EXPECT_EQ(TDlgFeldEingabe::Ask(nullptr, "Feld umbenennen", "Prompt", "alt"), QString("neu"));

    whenShown<TDlgFeldEingabe>([](TDlgFeldEingabe &shown) {
        shown.edtText->setText("neu");
        shown.findChild<QPushButton *>("BtnCancel")->click();
    });
    // Cancel answers nullopt even after the text was changed.
    EXPECT_EQ(TDlgFeldEingabe::Ask(nullptr, "Neues Feld", "Prompt", QString()), std::nullopt);
}

TEST(DlgFeldEingabe, ButtonsFollowTheInterfaceLanguage)
{
    TLocalizer localizer;
    const LocalizerInstallation installed(localizer);
    localizer.SwitchLanguage(1); // English
    TDlgFeldEingabe dialog;
    dialog.SetTexts("Neues Feld", "Bitte geben Sie den Namen des neuen Feldes ein.", QString());
    dialog.translateForm();
    // Only the buttons are translated; the title set through SetTexts keeps its German text.
    EXPECT_EQ(dialog.findChild<QPushButton *>("BtnCancel")->text(), "Cancel");
    EXPECT_EQ(dialog.windowTitle(), "Neues Feld"); // the field dialog's texts stay German
}
