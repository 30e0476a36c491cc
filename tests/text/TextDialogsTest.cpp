// The dialogs of the text figures in German and English; with
// RONDISC_PICTURE_DIR set their pictures are kept there for a person to look
// at. Their designed texts are the German table.
#include "text/DlgBoxText.h"
#include "text/DlgFeldAuswahl.h"
#include "text/DlgRotateText.h"
#include "text/TextAlignDialogPreview.h"

#include "document/TextAlignDialog.h"

#include "core/localisation/Localizer.h"
#include "support/GermanTable.h"
#include "support/ImageProbe.h"
#include "support/WidgetPicture.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Shows the window before handing it to WidgetPicture::Check under the given name, so the picture
// is taken of a shown widget.
void keep(QWidget &window, const QString &name)
{
    window.show();
    WidgetPicture::Check(window, name);
}

// Three fields in a fixed order, which tests pick by index through Ids(); the third value holds
// the {lfdNr}/{GesNr} placeholders.
TFeldListe someFields()
{
    TFeldListe fields;
    fields.Add(QStringLiteral("Interpret"), QStringLiteral("The Band"));
    fields.Add(QStringLiteral("Titel"), QStringLiteral("Summer 2026"));
    fields.Add(QStringLiteral("Nummer"), QStringLiteral("{lfdNr}/{GesNr}"));
    return fields;
}

// Runs each test once per language index given by the instantiation below; the index chooses both
// the language and the picture name suffix.
class TextDialogPictures : public ::testing::TestWithParam<int>
{
protected:
    // The language is switched before the test body builds any dialog.
    void SetUp() override { localizer.SwitchLanguage(GetParam()); }
    QString suffix() const { return QLatin1String(TLocalizer::Languages[GetParam()].code); }

    TLocalizer localizer;
    // Declared after localizer, so the installation is built from an already constructed localizer
    // and is destroyed before it.
    LocalizerInstallation installation { localizer };
};

TEST_P(TextDialogPictures, CircularTextDialogShowsItsPreview)
{
    TDlgRotateText dialog;
    TFont font(QStringLiteral("Arial"), 0, TFontStyle::Bold);
    font.setSize(12);
    dialog.SetValues(QStringLiteral("CD TITLE 2026"), 0, 1.2, font);
    dialog.translateForm();
    keep(dialog, QStringLiteral("DlgRotateText-%1").arg(suffix()));
    // Checking rbUnten turns Direction() to 1, and the spin box value is read back through
    // Spacing().
    dialog.rbUnten->setChecked(true);
    dialog.edAbstand->setValue(1.5);
    EXPECT_EQ(dialog.Direction(), 1);
    EXPECT_DOUBLE_EQ(dialog.Spacing(), 1.5);
    keep(dialog, QStringLiteral("DlgRotateText-bottom-%1").arg(suffix()));
    // The text is capped: 300 characters go in and 255 come out; likewise a spacing of 9 comes
    // back as 5.0, the highest value the dialog keeps.
    dialog.edText->setText(QString(300, QLatin1Char('x')));
    EXPECT_EQ(dialog.Text().size(), 255);
    dialog.edAbstand->setValue(9);
    EXPECT_DOUBLE_EQ(dialog.Spacing(), 5.0);
}

TEST_P(TextDialogPictures, FieldDialogShowsTheChosenFieldsValue)
{
    const TFeldListe fields = someFields();
    // Built with the second field's id, so the value box starts with that field's value, and
    // ValueEdited stays false until edWert is changed.
    TDlgFeldAuswahl dialog(fields, fields.Ids().at(1));
    dialog.translateForm();
    EXPECT_EQ(dialog.edWert->text(), QStringLiteral("Summer 2026"));
    keep(dialog, QStringLiteral("DlgFeldAuswahl-%1").arg(suffix()));
    EXPECT_FALSE(dialog.ValueEdited());
    // Selecting row 2 makes ChosenId the third field's id.
    dialog.lbFelder->setCurrentRow(2);
    EXPECT_EQ(dialog.ChosenId(), fields.Ids().at(2));
    dialog.edWert->setText(QStringLiteral("7"));
    EXPECT_TRUE(dialog.ValueEdited());
}

TEST_P(TextDialogPictures, BoxTextDialogKeepsCrLf)
{
    TDlgBoxText dialog;
    // The edit shows the text with LF line ends while Text() gives CRLF back, so a stored text
    // keeps its line ends through the dialog.
    dialog.SetText(QStringLiteral("Line 1\r\nLine {lfdNr}"));
    dialog.translateForm();
    EXPECT_EQ(dialog.edText->toPlainText(), QStringLiteral("Line 1\nLine {lfdNr}"));
    EXPECT_EQ(dialog.Text(), QStringLiteral("Line 1\r\nLine {lfdNr}"));
    keep(dialog, QStringLiteral("DlgBoxText-%1").arg(suffix()));
}

TEST_P(TextDialogPictures, AlignmentDialogPreviewsWithBoxText)
{
    // Installed before the dialog is built; the test then asserts that pbPreview exists.
    InstallAlignDialogPreview();
    TextAlignDialog dialog(TTextAlignment { 2, 2 });
    dialog.translateForm();
    ASSERT_TRUE(dialog.pbPreview);
    keep(dialog, QStringLiteral("TextAlignDialog-%1").arg(suffix()));
    // The preview is grabbed at {2, 2} and again at {0, 0}; each image loses an 8-pixel margin on
    // every side before its ink bounds are taken, and the first must lie lower and further right.
    const QImage right = dialog.pbPreview->grab().toImage();
    dialog.SetAlignment(TTextAlignment { 0, 0 });
    const QImage left = dialog.pbPreview->grab().toImage();
    const QRect r = ImageProbe::inkedBounds(right.copy(8, 8, right.width() - 16, right.height() - 16));
    const QRect l = ImageProbe::inkedBounds(left.copy(8, 8, left.width() - 16, left.height() - 16));
    EXPECT_GT(r.top(), l.top()); // bottom against top
    EXPECT_GT(r.left(), l.left()); // right against left
}

INSTANTIATE_TEST_SUITE_P(
    Languages, TextDialogPictures, ::testing::Values(0, 1), [](const ::testing::TestParamInfo<int> &info) {
        return std::string(TLocalizer::Languages[info.param].code);
    });

TEST(TextDialogTexts, AsDesignedTheyAreTheGermanTable)
{
    // The dump goes to a file in a temporary folder that is removed when the test ends.
    const QTemporaryDir folder;
    const QString dumpFile = folder.filePath(QStringLiteral("rondisc.txt"));
    {
        // The block ends before the checks, so the dialogs and the dumping localizer are destroyed
        // before the dump file is read section by section.
        TLocalizer dumping(true, dumpFile);
        const LocalizerInstallation installed(dumping);
        TDlgRotateText rotate;
        rotate.translateForm();
        TDlgFeldAuswahl field(someFields(), QString());
        field.translateForm();
        TDlgBoxText box;
        box.translateForm();
    }
    for (const char *section : { "TDlgRotateText", "TDlgFeldAuswahl", "TDlgBoxText" })
        ExpectDumpIsGermanTable(dumpFile, QString::fromLatin1(section));
}

} // namespace
