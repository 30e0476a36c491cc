/*
 * Drives FillDialog, its GradientPage, GradientStopBar and GradientPreview through their public
 * calls and synthetic Qt mouse and key events, then checks the fill each choice produces. Every
 * dialog in a test gets the same two files in a temporary directory, one for saved gradients and
 * one for custom colours, so a gradient saved by one dialog is listed by the next. The page's
 * askName, inform and confirm callbacks are swapped for lambdas, so saving and deleting run
 * without modal prompts. keep optionally writes screenshots for a person to inspect.
 */
#include "core/fill/FillDialog.h"

#include "core/fill/ColorChooser.h"
#include "core/fill/GradientPage.h"
#include "core/fill/GradientPreview.h"
#include "core/fill/GradientStopBar.h"
#include "core/localisation/Localizer.h"
#include "platform/LocalizedError.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace {


// Builds an event at a widget-local point with the matching global position and delivers it
// synchronously. The changing button is always Left, while buttons gives the held state, so
// releases pass NoButton.
void mouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons = Qt::LeftButton)
{
    QMouseEvent event(
        type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Saves a screenshot for a person to look at when RONDISC_PICTURE_DIR is set.
void keep(QWidget &widget, const QString &name)
{
    // Without the variable nothing happens. Otherwise the widget is shown and pending events are
    // processed first, so the grab captures a laid-out, painted widget.
    const QString dir = qEnvironmentVariable("RONDISC_PICTURE_DIR");
    if (dir.isEmpty())
        return;
    widget.show();
    QApplication::processEvents();
    widget.grab().save(dir + u'/' + name + QStringLiteral(".png"));
}

} // namespace

class FillDialogTest : public TempDirTest
{
protected:
    // Both paths lie in the test's temporary directory, shared by every FillDialog built within
    // one test.
    FillDialog::Files files() const
    {
        return { path(QStringLiteral("Gradient.ini")), path(QStringLiteral("custcolo.dat")) };
    }
};

TEST_F(FillDialogTest, AnEmptyPageSetIsRefused)
{
    TFillData fill;
    try {
        FillDialog dialog(0, fill, files());
        FAIL() << "no exception";
    } catch (const LocalizedError &error) {
        EXPECT_EQ(error.text(), QStringLiteral("Eine Fülloption muß mindestens angegeben werden"));
    }
    EXPECT_THROW(FillDialog(FillDialog::ShowNoFill, fill, files()), LocalizedError);
}

TEST_F(FillDialogTest, RadialGradientWithAStopIsSavedAndFoundAgain)
{
    TFillData fill;
    {
        // The inner block ends the dialog before fill is checked, so only ApplyTo can have written
        // to fill.
        FillDialog dialog(FillDialog::ShowColor | FillDialog::ShowGradient, fill, files());
        GradientPage *page = dialog.GetGradientPage();
        ASSERT_NE(page, nullptr);
        dialog.Tabs()->setCurrentWidget(page);
        page->KindList()->setCurrentRow(gtRadial);
        // AddStop inserts a stop at 50 between the two end stops, giving three.
        page->AddStop();
        ASSERT_EQ(page->Fill().Palette().EntryCount(), 3);
        EXPECT_EQ(page->Fill().Palette().Entry(1)->Position(), 50);
        page->StopBar()->SelectedEntry()->SetColor(clRed);
        // The name comes back with surrounding spaces, and the stored and listed name is trimmed.
        page->askName = [] {
            return std::optional<QString>(QStringLiteral("  Mein Verlauf "));
        };
        page->SaveGradient();
        ASSERT_EQ(page->SavedList()->count(), 1);
        EXPECT_EQ(page->SavedList()->item(0)->text(), QStringLiteral("Mein Verlauf"));
        dialog.resize(dialog.sizeHint());
        keep(dialog, QStringLiteral("fill-dialog-gradient"));
        // With the gradient page current, accept yields Outcome::Gradient, and ApplyTo copies the
        // page's gradient into fill.
        dialog.accept();
        ASSERT_EQ(dialog.GetOutcome(), FillDialog::Outcome::Gradient);
        dialog.ApplyTo(fill);
    }
    EXPECT_EQ(fill.Kind(), fkGradient);
    EXPECT_EQ(fill.GradientTyp(), gtRadial);
    ASSERT_EQ(fill.Palette().EntryCount(), 3);

    // Reopened, the saved gradient is listed and loads; "Letzter" brings back
    // the confirmed one.
    TFillData plain;
    // A new dialog on a plain fill reads the same gradient file, so the saved entry is listed
    // while the page still shows the default linear gradient.
    FillDialog again(FillDialog::ShowGradient, plain, files());
    GradientPage *page = again.GetGradientPage();
    ASSERT_EQ(page->SavedList()->count(), 1);
    EXPECT_EQ(page->Fill().GradientTyp(), gtLinear);
    // Loading by name restores kind, stops and colours, and the kind list follows the loaded kind.
    ASSERT_TRUE(page->LoadSavedGradient(QStringLiteral("Mein Verlauf")));
    page->SavedList()->setCurrentRow(0);
    keep(again, QStringLiteral("fill-dialog-reopened"));
    EXPECT_EQ(page->Fill().GradientTyp(), gtRadial);
    EXPECT_EQ(page->Fill().Palette().Entry(1)->Color(), clRed);
    EXPECT_EQ(page->KindList()->currentRow(), int(gtRadial));
    // ResetGradient goes back to two stops, and LoadLastGradient restores the three-stop gradient
    // confirmed earlier.
    page->ResetGradient();
    EXPECT_EQ(page->Fill().Palette().EntryCount(), 2);
    page->LoadLastGradient();
    EXPECT_EQ(page->Fill().Palette().EntryCount(), 3);
}

TEST_F(FillDialogTest, SavingAsksAgainForAnEmptyNameAndBeforeOverwriting)
{
    TFillData fill;
    FillDialog dialog(FillDialog::ShowGradient, fill, files());
    GradientPage *page = dialog.GetGradientPage();
    // Answers are consumed in turn, blank first and then "Blau". Once they run out, askName
    // returns nullopt, which cancels the save.
    QStringList answers { QStringLiteral("   "), QStringLiteral("Blau") };
    QStringList messages;
    page->askName = [&]() -> std::optional<QString> {
        if (answers.isEmpty())
            return std::nullopt;
        return answers.takeFirst();
    };
    page->inform = [&](const QString &message) {
        messages << message;
    };
    bool overwrite = false;
    int questions = 0;
    page->confirm = [&](const QString &) {
        ++questions;
        return overwrite;
    };
    // The blank name is refused with the IDS_GRADIENT4 message and the prompt repeats, so this
    // single call stores "Blau".
    page->SaveGradient();
    EXPECT_EQ(messages, QStringList { GetText(QStringLiteral("IDS_GRADIENT4")) });
    ASSERT_EQ(page->SavedList()->count(), 1);

    // Same name again, declined: the stored gradient stays as it was.
    page->KindList()->setCurrentRow(gtKegel);
    answers = { QStringLiteral("Blau") };
    page->SaveGradient();
    // The overwrite question comes exactly once, and declining it keeps the stored gradient linear
    // even though the page now shows gtKegel.
    EXPECT_EQ(questions, 1);
    TFillData stored;
    // The stored gradient is read straight from the gradient file, bypassing the page.
    GradientStore(files().gradients).Load(QStringLiteral("Blau"), stored);
    EXPECT_EQ(stored.GradientTyp(), gtLinear);

    // Cancelling the prompt saves nothing.
    page->SaveGradient();
    EXPECT_EQ(page->SavedList()->count(), 1);

    // Deleting asks first.
    page->SavedList()->setCurrentRow(0);
    // confirm also guards deleting: false keeps the entry and true removes it.
    page->DeleteSavedGradient();
    EXPECT_EQ(page->SavedList()->count(), 1);
    overwrite = true;
    page->DeleteSavedGradient();
    EXPECT_EQ(page->SavedList()->count(), 0);
}

TEST_F(FillDialogTest, ColourPageNoFillButtonAndPenVariant)
{
    TFillData fill;
    {
        FillDialog dialog(
            FillDialog::ShowNoFill | FillDialog::ShowColor | FillDialog::ShowGradient, fill, files());
        // Tab 0 is the colour page, and with it current, accept makes a solid fill of the chosen
        // colour.
        dialog.Tabs()->setCurrentIndex(0);
        dialog.GetColorChooser()->SetColor(0x336699);
        keep(dialog, QStringLiteral("fill-dialog-colour"));
        dialog.accept();
        dialog.ApplyTo(fill);
    }
    EXPECT_EQ(fill.Kind(), fkSolid);
    EXPECT_EQ(fill.Color(), 0x336699u);
    {
        FillDialog dialog(FillDialog::ShowNoFill | FillDialog::ShowColor, fill, files());
        EXPECT_FALSE(dialog.NoFillButton()->isHidden());
        // Clicking the no-fill button accepts the dialog at once, and applying then gives fkNone.
        dialog.NoFillButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        dialog.ApplyTo(fill);
    }
    EXPECT_EQ(fill.Kind(), fkNone);

    FillDialog pen(FillDialog::ShowNoFill | FillDialog::ShowColor, fill, files());
    // The pen variant relabels the button and reports NoColor as the chosen colour.
    pen.SetPenVariant(true);
    EXPECT_EQ(pen.NoFillButton()->text(), GetText(QStringLiteral("IDS_PROPPAGEDLG1")));
    pen.NoFillButton()->click();
    EXPECT_EQ(pen.ChosenColor(), FillColor::NoColor);

    // Without ShowNoFill the button still exists but stays hidden.
    FillDialog withoutButton(FillDialog::ShowColor, fill, files());
    EXPECT_TRUE(withoutButton.NoFillButton()->isHidden());
}

TEST_F(FillDialogTest, StopBarSelectsDragsAddsAndDeletes)
{
    TGradientpalette palette;
    TGradientEntry *inner = palette.AddEntry(20, clRed);
    GradientStopBar bar;
    bar.SetPalette(&palette);
    // A marker's x is its percentage of a 253-pixel track, rounded: 20 * 253 / 100 = 50.6 gives
    // 51.
    const int x = bar.MarkerX(20);
    EXPECT_EQ(x, 51); // 20 % of 253

    // Too far from the marker, or outside the marker rows: nothing selected.
    mouse(&bar, QEvent::MouseButtonPress, { x + 6, 34 });
    EXPECT_EQ(bar.SelectedEntry(), nullptr);
    mouse(&bar, QEvent::MouseButtonPress, { x, 29 });
    EXPECT_EQ(bar.SelectedEntry(), nullptr);

    // Five pixels from the marker in a marker row (y 34) selects it, while six pixels away or y 29
    // does not.
    mouse(&bar, QEvent::MouseButtonPress, { x + 5, 34 });
    EXPECT_EQ(bar.SelectedEntry(), inner);
    // Dragging maps x back to a percentage, 200 * 100 / 253 = 79.05 giving 79. Past the track's
    // end the stop is held at 99, below the end stop at 100.
    mouse(&bar, QEvent::MouseMove, { 200, 34 });
    EXPECT_EQ(inner->Position(), 79); // Round(200 * 100 / 253)
    mouse(&bar, QEvent::MouseMove, { 300, 34 });
    EXPECT_EQ(inner->Position(), 99);
    mouse(&bar, QEvent::MouseButtonRelease, { 300, 34 }, Qt::NoButton);

    // Double click adds a stop in the colour shown there.
    const TColor shown = palette.ColorAtPercent(40);
    // x 101 maps to 101 * 100 / 253 = 39.9, giving 40. The new stop takes the colour shown there
    // and becomes selected, making four stops: two ends, the moved one and this one.
    mouse(&bar, QEvent::MouseButtonDblClick, { 101, 10 });
    ASSERT_EQ(palette.EntryCount(), 4);
    TGradientEntry *added = bar.SelectedEntry();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Position(), 40);
    EXPECT_EQ(added->Color(), shown);

    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // Delete removes the selected stop and clears the selection.
    QApplication::sendEvent(&bar, &del);
    EXPECT_EQ(palette.EntryCount(), 3);
    EXPECT_EQ(bar.SelectedEntry(), nullptr);
    // The end stops have no marker and stay.
    bar.SetSelectedEntry(palette.Entry(0));
    EXPECT_EQ(bar.SelectedEntry(), nullptr);
}

TEST_F(FillDialogTest, DraggingInThePreviewMovesTheCentreOrTurnsTheGradient)
{
    TFillData fill;
    GradientPreview preview;
    preview.SetFill(&fill);
    const int half = GradientPreview::Side / 2;
    // The press is 40 px right of and 40 px below the centre, which sets a linear gradient's angle
    // to 45.
    mouse(&preview, QEvent::MouseButtonPress, { half + 40, half + 40 });
    EXPECT_FLOAT_EQ(fill.Winkel(), 45.0f);
    mouse(&preview, QEvent::MouseMove, { half + 40, half }, Qt::LeftButton); // on a centre line
    EXPECT_FLOAT_EQ(fill.Winkel(), 45.0f);
    // Left of and below the centre gives 315, kept in 0..360.
    mouse(&preview, QEvent::MouseMove, { half - 40, half + 40 }, Qt::LeftButton);
    EXPECT_FLOAT_EQ(fill.Winkel(), 315.0f);

    fill.SetGradientTyp(gtRadial);
    // For a radial gradient the press moves the centre instead: 40 px right gives AbstandX 0.25
    // and 20 px up gives AbstandY -0.125.
    mouse(&preview, QEvent::MouseButtonPress, { half + 40, half - 20 });
    EXPECT_FLOAT_EQ(fill.AbstandX(), 0.25f);
    EXPECT_FLOAT_EQ(fill.AbstandY(), -0.125f);
    // A drag far outside the preview is clamped to about 0.5 and exactly -0.5.
    mouse(&preview, QEvent::MouseMove, { 5000, -5000 }, Qt::LeftButton);
    EXPECT_NEAR(fill.AbstandX(), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(fill.AbstandY(), -0.5f);
}

TEST_F(FillDialogTest, EveryLanguageTranslatesTheDialog)
{
    const struct
    {
        int language;
        const char *caption, *addColour, *gradientTab, *penButton;
    } cases[] = {
        { 1, "Colour and fill", "Add colour", "Gradient", "No pen" },
        { 2, "Couleur et remplissage", "Ajouter une couleur", nullptr, nullptr },
        { 6, "Kolor i wypełnienie", "Dodaj kolor", nullptr, "Bez linii" },
        { 8, "Barva a výplň", "Přidat barvu", nullptr, nullptr },
    };
    TFillData fill;
    // Each case installs a fresh localizer, switches language and retranslates, and a nullptr
    // field skips that check. The gradient tab always equals the active language's
    // IDS_PROPPAGEDLG3 text.
    for (const auto &c : cases) {
        TLocalizer localizer;
        const LocalizerInstallation installed(localizer);
        localizer.SwitchLanguage(c.language);
        FillDialog dialog(
            FillDialog::ShowNoFill | FillDialog::ShowColor | FillDialog::ShowGradient, fill, files());
        dialog.SetPenVariant(true);
        dialog.translateForm();
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(dialog.findChild<QPushButton *>(QStringLiteral("BtnAddColor"))->text(),
            QString::fromUtf8(c.addColour));
        EXPECT_EQ(dialog.Tabs()->tabText(1), GetText(QStringLiteral("IDS_PROPPAGEDLG3")));
        if (c.gradientTab) {
            EXPECT_EQ(dialog.Tabs()->tabText(1), QString::fromUtf8(c.gradientTab));
        }
        if (c.penButton) {
            EXPECT_EQ(dialog.NoFillButton()->text(), QString::fromUtf8(c.penButton));
        }
        // The third kind entry never shows the label "Konisch".
        EXPECT_NE(dialog.GetGradientPage()->KindList()->item(2)->text(), QStringLiteral("Konisch"));
    }
}
