/*
 * Tests the rich-text editor dialogs and their document helper. Runs built by RTFWriter are loaded
 * into a QTextDocument or a dialog, edited through the dialog's widgets, saved back to a figure
 * and compared. TDlgRTFText::AudioCDLines is static state shared between tests, and each test that
 * changes it puts it back. The localisation tests install a TLocalizer for their scope, translate
 * the forms, and then either dump the texts or save screenshots.
 */
#include "core/localisation/Localizer.h"
#include "support/GermanTable.h"
#include "text/RTFDocument.h"
#include "text/RTFText.h"
#include "text/RTFTextDlg.h"
#include "text/RTFWriter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Builds one run format; with the defaults it has no style and colour 0.
TRTFFormat FormatOf(const char *name, int size, TFontStyles style = {}, TColor color = 0)
{
    TRTFFormat f;
    f.FontName = QLatin1String(name);
    f.Size = size;
    f.Style = style;
    f.Color = color;
    return f;
}

// Seven runs in three paragraphs: each entry with an empty string and true as its third field ends
// a paragraph, which is why the plain text below has a newline at each of them. The runs mix
// fonts, sizes, styles and colours, a dash, a sharp s and Cyrillic letters.
QString Mixed()
{
    return RTFWriter::Write({
        { QStringLiteral("Greatest Hits"), FormatOf("Arial", 18, TFontStyle::Bold, makeColor(200, 0, 0)), false },
        { QString(), FormatOf("Arial", 18), true },
        { QStringLiteral("Live "), FormatOf("Times New Roman", 12, TFontStyle::Italic), false },
        { QStringLiteral("\u2014 Stra\u00DFe "), FormatOf("Times New Roman", 12, {}, makeColor(0, 0, 200)), false },
        { QStringLiteral("underlined"), FormatOf("Courier New", 11, TFontStyle::Underline), false },
        { QString(), FormatOf("Arial", 10), true },
        { QStringLiteral("\u041C\u043E\u0441\u043A\u0432\u0430"), FormatOf("Arial", 14), false },
    });
}

// Screenshots are written only when RONDISC_PICTURE_DIR is set; otherwise the call returns at
// once, so the tests pass without it.
void SavePicture(QWidget &widget, const char *name)
{
    const QString dir = qEnvironmentVariable("RONDISC_PICTURE_DIR");
    if (dir.isEmpty())
        return;
    // Sizes the widget to its layout before grabbing, so the picture shows the laid-out dialog.
    widget.adjustSize();
    widget.grab().save(QDir(dir).filePath(QLatin1String(name)));
}

} // namespace

TEST(RTFDocument, EditorDocumentRoundTripsTheRuns)
{
    QTextDocument document;
    const std::vector<TRTFRun> runs = RTFWriter::ReadRuns(Mixed());
    // Each zoom must give back exactly the RTF that was filled in, so the zoom affects only the
    // editor display and not the stored sizes.
    for (const double zoom : { 1.0, 0.5, 2.5 }) {
        RTFDocument::Fill(document, runs, zoom);
        EXPECT_EQ(RTFDocument::ToRTF(document, zoom), Mixed()) << zoom;
    }
    EXPECT_EQ(document.toPlainText(),
        QStringLiteral("Greatest Hits\nLive \u2014 Stra\u00DFe underlined\n\u041C\u043E\u0441\u043A\u0432\u0430"));
}

TEST(RTFTextDlg, DialogTakesAndGivesTheFigure)
{
    TRTFText figure(nullptr);
    figure.SetRTF(Mixed());
    figure.TextMarginLeft = 1.5;
    figure.PenStyle = PenStyle::Solid;
    figure.PenColor = makeColor(0, 128, 0);
    figure.FrameShape = RTFFrameShape::Bevelled;
    figure.CornerSize = 4;

    // Without a provider (one is set once the figure kinds are registered)
    // the audio-CD button stays hidden.
    const auto provider = std::exchange(TDlgRTFText::AudioCDLines(), nullptr);
    TDlgRTFText dialog;
    // Restored right after construction, because the button's visibility is settled while the
    // dialog is built; later tests rely on the provider again.
    TDlgRTFText::AudioCDLines() = provider;
    dialog.LoadFrom(figure);
    EXPECT_TRUE(dialog.cbFrame->isChecked());
    EXPECT_TRUE(dialog.rbBevelled->isChecked());
    EXPECT_DOUBLE_EQ(dialog.edLeft->value(), 1.5);
    EXPECT_TRUE(dialog.btnAudioCD->isHidden());
    // Changing the zoom to 200 and then 400 must leave the saved RTF equal to the figure's.
    dialog.Panel->SetZoom(200);
    dialog.Panel->SetZoom(400);
    dialog.rbRounded->setChecked(true);
    dialog.edRadius->setValue(6);

    TRTFText copy(nullptr);
    dialog.SaveTo(copy);
    EXPECT_EQ(copy.RTF(), figure.RTF());
    EXPECT_EQ(copy.FrameShape, RTFFrameShape::Rounded);
    EXPECT_FLOAT_EQ(copy.CornerSize, 6);
    EXPECT_EQ(copy.PenColor, makeColor(0, 128, 0));
    EXPECT_DOUBLE_EQ(copy.TextMarginLeft, 1.5);

    // Typing in an empty editor uses the figure's format.
    TRTFText empty(nullptr);
    empty.Properties.FontName = QStringLiteral("Courier New");
    empty.Properties.Size = 20;
    TDlgRTFText second;
    // With no text, the editor takes its typing format from Properties, so the single saved run
    // carries Courier New at 20.
    second.LoadFrom(empty);
    second.Panel->edText->insertPlainText(QStringLiteral("typed"));
    second.SaveTo(empty);
    const std::vector<TRTFRun> runs = RTFWriter::ReadRuns(empty.RTF());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].Format.FontName, QStringLiteral("Courier New"));
    EXPECT_EQ(runs[0].Format.Size, 20);
}

TEST(RTFTextDlg, AudioCDButtonInsertsTheLinesOfItsProvider)
{
    const auto provider = TDlgRTFText::AudioCDLines();
    // Replaces the provider with a fixed pair of lines; the old provider is restored at the end of
    // the test.
    TDlgRTFText::AudioCDLines() = [](QWidget *) {
        return QStringList { QStringLiteral("Artist - Title"), QStringLiteral("1  Intro  3:12") };
    };
    TDlgRTFText dialog;
    EXPECT_FALSE(dialog.btnAudioCD->isHidden());
    // Clicking inserts the provider's lines joined by a newline.
    dialog.btnAudioCD->click();
    EXPECT_EQ(dialog.Panel->edText->toPlainText(), QStringLiteral("Artist - Title\n1  Intro  3:12"));
    TDlgRTFText::AudioCDLines() = provider;
}

TEST(RTFTextDlg, CircularDialogSetsPlacementAndKerning)
{
    TRotateRTFText ring(nullptr);
    ring.SetRTF(Mixed());
    ring.Placement = 1;
    ring.HAlign = 2;
    ring.Kerning = 1.4;
    TDlgRotateRTFText dialog;
    dialog.LoadFrom(ring);
    // Placement 1 with HAlign 2 checks button 5, and button 1 gives Placement 0 with HAlign 1;
    // both cases fit index = Placement * 3 + HAlign.
    EXPECT_TRUE(dialog.btnAlign[5]->isChecked());
    EXPECT_DOUBLE_EQ(dialog.edKerning->value(), 1.4);
    dialog.btnAlign[1]->setChecked(true);
    // The value 0.05 does not reach the figure as it is; the saved kerning is 0.1.
    dialog.edKerning->setValue(0.05);
    dialog.SaveTo(ring);
    EXPECT_EQ(ring.Placement, 0);
    EXPECT_EQ(ring.HAlign, 1);
    EXPECT_DOUBLE_EQ(ring.Kerning, 0.1);
}

TEST(RTFTextDlg, TextsAsDesignedAreTheGermanTable)
{
    const QTemporaryDir folder;
    const QString dumpFile = folder.filePath(QStringLiteral("rondisc.txt"));
    {
        // The block scope ends the localizer, its installation and both dialogs before the dump
        // file is compared with the German table.
        TLocalizer dumping(true, dumpFile);
        const LocalizerInstallation installed(dumping);
        TDlgRTFText text;
        text.translateForm();
        TDlgRotateRTFText ring;
        ring.translateForm();
    }
    ExpectDumpIsGermanTable(dumpFile, QStringLiteral("TDlgRTFText"));
    ExpectDumpIsGermanTable(dumpFile, QStringLiteral("TDlgRotateRTFText"));
}

TEST(RTFTextDlg, EditorPicturesInEnglishAndGerman)
{
    // Language 1 is expected to give the English title and language 0 the German one, and the
    // picture names follow the same split.
    for (const int language : { 0, 1 }) {
        TLocalizer localizer;
        const LocalizerInstallation installed(localizer);
        localizer.SwitchLanguage(language);
        TRTFText figure(nullptr);
        figure.SetRTF(Mixed());
        figure.PenStyle = PenStyle::Solid;
        figure.FrameShape = RTFFrameShape::Rounded;
        TDlgRTFText dialog;
        dialog.translateForm();
        dialog.LoadFrom(figure);
        EXPECT_EQ(dialog.windowTitle(), language == 1 ? QStringLiteral("Edit text") : QStringLiteral("Text bearbeiten"));
        SavePicture(dialog, language == 1 ? "rtf-editor-eng.png" : "rtf-editor-deu.png");
        TRotateRTFText ring(nullptr);
        ring.SetRTF(Mixed());
        TDlgRotateRTFText circular;
        circular.translateForm();
        circular.LoadFrom(ring);
        SavePicture(circular, language == 1 ? "rtf-ring-editor-eng.png" : "rtf-ring-editor-deu.png");
    }
}
