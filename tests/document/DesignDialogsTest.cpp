// The dialog commands of a design (presets, undo steps, cancelling) and the
// design's own small dialogs.
#include "DesignFixture.h"
#include "core/localisation/Localizer.h"
#include "document/AlignDialog.h"
#include "document/FontDialog.h"
#include "document/ModalDesignDialogs.h"
#include "document/PenWidthDialog.h"
#include "document/TextAlignDialog.h"
#include "figures/Linie.h"
#include "platform/Settings.h"
#include "support/ModalDialog.h"
#include "support/WidgetPicture.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Delivers queued posted events first, so that state set by earlier calls such as setChecked or
// setCurrentRow has reached the widget before WidgetPicture::Check takes it under the given name.
void keepPicture(QWidget &widget, const QString &name)
{
    QCoreApplication::sendPostedEvents();
    WidgetPicture::Check(widget, name);
}

// Builds a dashed line centred at (40, 40), 20 wide, with the given pen width and colour, and
// moves it into the design. AddFigure hands back a base reference, which is cast back to the line
// that was just created.
TLinie &AddLine(DesignOnView &d, float width, TColor colour)
{
    auto line = std::make_unique<TLinie>(d.design.get());
    line->SetCenterX(40);
    line->SetCenterY(40);
    line->SetWidth(20);
    line->PenWidth = width;
    line->PenColor = colour;
    line->PenStyle = PenStyle::Dash;
    return static_cast<TLinie &>(d.design->AddFigure(std::move(line), false));
}

// Setup runs with undo suppressed, so the undo stack starts empty and each later count is made up
// only of dialog steps.
TEST(DesignDialogCommands, PresetsComeFromTheSingleFigureOrTheWindow)
{
    DesignOnView d;
    d.design->SetUndoSuppressed(true);
    TLinie &line = AddLine(d, 0.7f, 0xABCDEF);
    TRechteck &box = d.AddBox(80, 80, 20, 20);
    box.SetFillColor(0x0000AA);
    d.design->SetUndoSuppressed(false);
    FakeDialogs dialogs;

    d.Select({ 0 });
    // One figure is selected, so the preset shows that line's own pen (0.7, dash, 0xABCDEF), and
    // the dialog's answer of 2 from FakeDialogs::penWidth is written to it.
    ASSERT_TRUE(d.design->EditSelectionPenWidth(dialogs));
    EXPECT_FLOAT_EQ(dialogs.shownPen.widthMM, 0.7f);
    EXPECT_EQ(dialogs.shownPen.style, PenStyle::Dash);
    EXPECT_EQ(dialogs.shownPen.colour, 0xABCDEFu);
    EXPECT_FLOAT_EQ(line.PenWidth, 2);
    EXPECT_EQ(d.design->UndoStack().TopCaption(), GetText(QStringLiteral("IDS_UNDOPEN")));
    EXPECT_EQ(d.design->UndoStack().Count(), 1);

    d.Select({ 1 });
    ASSERT_TRUE(d.design->EditSelectionFill(dialogs));
    // The box's own fill colour 0x0000AA is the preset, and the answer FakeDialogs::fillColour
    // replaces it.
    EXPECT_EQ(dialogs.shownFill, 0x0000AAu);
    EXPECT_EQ(box.Fill().Color(), dialogs.fillColour);

    d.Select({ 0, 1 }); // several: the window's current values
    ASSERT_TRUE(d.design->EditSelectionPenWidth(dialogs));
    // With two figures selected the preset is no longer the line's 2 mm pen.
    EXPECT_FLOAT_EQ(dialogs.shownPen.widthMM, 0.25f);
    ASSERT_TRUE(d.design->EditSelectionPenColor(dialogs));
    EXPECT_EQ(dialogs.shownPenColour, d.window.penColor);
    EXPECT_EQ(line.PenColor, dialogs.penColour);
    ASSERT_TRUE(d.design->EditSelectionFill(dialogs));
    // 0x00CC00 is the fill that FakeDocumentView sets as the window's current fill.
    EXPECT_EQ(dialogs.shownFill, 0x00CC00u);
    // Steps counted: pen width on the line, fill on the box, then pen width, pen colour and fill
    // on both figures, which makes 5.
    EXPECT_EQ(d.design->UndoStack().Count(), 5);
}

TEST(DesignDialogCommands, CancelledOrUnsuitableLeavesNoStep)
{
    using Command = std::function<bool(TEinzelEtikett &, DesignDialogs &)>;
    // Each command is run in a fresh fixture with a single box selected and the dialogs set to
    // cancel.
    const std::pair<const char *, Command> commands[] = {
        { "fill",
            [](auto &e, auto &q) {
                return e.EditSelectionFill(q);
            } },
        { "pen width",
            [](auto &e, auto &q) {
                return e.EditSelectionPenWidth(q);
            } },
        { "pen colour",
            [](auto &e, auto &q) {
                return e.EditSelectionPenColor(q);
            } },
        { "font",
            [](auto &e, auto &q) {
                return e.EditSelectionFont(q);
            } },
        { "text alignment",
            [](auto &e, auto &q) {
                return e.EditSelectionTextAlign(q);
            } },
        { "text",
            [](auto &e, auto &q) {
                return e.EditSelectionText(q);
            } },
        { "field",
            [](auto &e, auto &q) {
                return e.EditSelectionField(q);
            } },
        { "position",
            [](auto &e, auto &q) {
                return e.EditSelectionPosition(q);
            } },
        { "properties",
            [](auto &e, auto &q) {
                return e.EditSelectionProperties(q);
            } },
        { "alignment",
            [](auto &e, auto &q) {
                return e.EditSelectionAlignment(q);
            } },
    };
    for (const auto &[name, command] : commands) {
        DesignOnView d;
        d.design->SetUndoSuppressed(true);
        d.AddBox(50, 50, 20, 20);
        d.design->SetUndoSuppressed(false);
        // The snapshot holds the saved bytes and the figure object order, so it catches both
        // content changes and re-created or reordered objects.
        const DesignSnapshot before = TakeSnapshot(*d.design);
        FakeDialogs dialogs;
        dialogs.accept = false;
        d.Select({ 0 });
        EXPECT_FALSE(command(*d.design, dialogs)) << name;
        EXPECT_FALSE(d.design->CanUndo()) << name;
        EXPECT_EQ(TakeSnapshot(*d.design), before) << name;
        EXPECT_FALSE(d.design->Modified()) << name;
        // A box has no font, text, field or properties: those beep unasked.
        EXPECT_EQ(d.design->beeps + dialogs.questions, 1) << name;
        // With nothing selected the same command must fail again and still leave no step.
        d.design->ClearSelection();
        EXPECT_FALSE(command(*d.design, dialogs)) << name;
        EXPECT_FALSE(d.design->CanUndo()) << name;
    }
}

TEST(DesignDialogCommands, PositionReturnsToTheArrowWithTrackers)
{
    DesignOnView d;
    TRechteck &box = d.AddBox(50, 50, 20, 20);
    d.Select({ 0 });
    FakeDialogs dialogs;
    // FakeDialogs::position is {50, 60, 30, 20, 45}. The centre Y and the angle of 45 come from
    // that answer.
    ASSERT_TRUE(d.design->EditSelectionPosition(dialogs));
    EXPECT_EQ(box.CenterY(), dialogs.position.CenterY);
    EXPECT_EQ(box.Angle(), 45);
    // The counters show that SelectArrowTool and the tracker display each ran exactly once after
    // the position change.
    EXPECT_EQ(d.window.arrowTools, 1);
    EXPECT_EQ(d.design->TrackersShown, 1);
    EXPECT_EQ(d.design->UndoStack().TopCaption(), GetText(QStringLiteral("IDS_UNDOPOSITION")));
}

TEST(DesignDialogCommands, AlignmentOfferFollowsSelectionAndSetting)
{
    DesignOnView d;
    for (int i = 0; i < 3; ++i)
        d.AddBox(20 + 30 * i, 50, 10, 10);
    FakeDialogs dialogs;
    d.Select({ 0 });
    // One figure gets an offer limited to the label and no distribution. FakeDialogs answers
    // Left|ToLabel, so the box's visible left lands at 0, within 0.02.
    ASSERT_TRUE(d.design->EditSelectionAlignment(dialogs));
    EXPECT_TRUE(dialogs.shownOffer->labelOnly);
    EXPECT_FALSE(dialogs.shownOffer->distribution);
    EXPECT_NEAR(d.design->FigureAt(0)->GetVisibleLeft(), 0, 0.02);

    d.Select({ 0, 1, 2 });
    EXPECT_FALSE(d.design->AlignmentOffer().labelOnly);
    EXPECT_FALSE(d.design->AlignmentOffer().distribution); // "Verteilen" is 0
    // The persistent "Ausrichten/Verteilen" setting turns the distribution offer on, but only when
    // three figures are selected. Two are not enough, even with the setting at 1.
    Settings().WriteInteger(QStringLiteral("Ausrichten"), QStringLiteral("Verteilen"), 1);
    EXPECT_TRUE(d.design->AlignmentOffer().distribution);
    d.Select({ 0, 1 });
    EXPECT_FALSE(d.design->AlignmentOffer().distribution);
    // The setting is written back to 0 so that later tests see the value this test first assumed.
    Settings().WriteInteger(QStringLiteral("Ausrichten"), QStringLiteral("Verteilen"), 0);
}

TEST(DesignDialogs, AlignDialogOffersWhatTheSelectionAllows)
{
    AlignDialog few(AlignOffer { 1, false, true }, AlignFlag::Right | AlignFlag::ToSelection);
    // This offer hides horizontal[7] and disables relative[0]. The ToSelection reference that was
    // asked for is therefore given back as ToLabel.
    EXPECT_TRUE(few.horizontal[7]->isHidden());
    EXPECT_FALSE(few.relative[0]->isEnabled());
    EXPECT_EQ(few.Flags(), AlignFlag::Right | AlignFlag::ToLabel);
    // vertical[2] stands for VCentre, and it is added to the flags alongside Right.
    few.vertical[2]->setChecked(true);
    EXPECT_EQ(few.Flags(), AlignFlag::Right | AlignFlag::VCentre | AlignFlag::ToLabel);

    AlignDialog many(AlignOffer { 4, true, false },
        AlignFlag::DistributeHGaps | AlignFlag::Top | AlignFlag::ToLastSelected | AlignFlag::OverWholeLabel);
    EXPECT_FALSE(many.horizontal[7]->isHidden());
    EXPECT_EQ(many.Flags(),
        AlignFlag::DistributeHGaps | AlignFlag::Top | AlignFlag::ToLastSelected | AlignFlag::OverWholeLabel);
    many.vertical[0]->setChecked(true); // no alignment left: no reference
    EXPECT_EQ(many.Flags(), AlignFlag::DistributeHGaps | AlignFlag::OverWholeLabel);
    many.horizontal[1]->setChecked(true); // no distribution left
    EXPECT_FALSE(many.chkWholeLabel->isEnabled());
    // Picking Left again needs a reference, and ToLastSelected from the initial flags comes back.
    // Whole-label spreading goes away together with the distribution.
    EXPECT_EQ(many.Flags(), AlignFlag::Left | AlignFlag::ToLastSelected);

    // Distribution asked for where it is not offered falls back to no change.
    AlignDialog two(AlignOffer { 2, false, false }, AlignFlag::DistributeLeft | AlignFlag::Bottom);
    EXPECT_EQ(two.Flags(), AlignFlag::Bottom | AlignFlag::ToSelection);
    // The picture is taken of the dialog in its final state, after all the clicks above.
    keepPicture(many, QStringLiteral("AlignDialog"));
}

TEST(DesignDialogs, SmallDialogsGiveBackWhatTheyShow)
{
    PenWidthDialog pen(PenPreset { 0.3f, PenStyle::Solid, 0xFF });
    // 0.3 is not in the list, so the dialog picks the closest entry it offers, 0.35. The list has
    // 9 widths, and the last row is 5.
    EXPECT_FLOAT_EQ(pen.Width(), 0.35f); // the nearest offered width
    EXPECT_EQ(pen.lstWidths->count(), 9);
    pen.lstWidths->setCurrentRow(8);
    EXPECT_FLOAT_EQ(pen.Width(), 5);
    keepPicture(pen, QStringLiteral("PenWidthDialog"));

    const TFigureFont font { QStringLiteral("Liberation Serif"), 14, 5, 0x0000FF };
    // The font goes in and comes back out unchanged in name, size, style and colour.
    FontDialog fonts(font);
    const TFigureFont shown = fonts.Font();
    EXPECT_EQ(shown.Name, font.Name);
    EXPECT_EQ(shown.Size, 14);
    EXPECT_EQ(shown.Style, 5);
    EXPECT_EQ(shown.Color, 0x0000FFu);
    keepPicture(fonts, QStringLiteral("FontDialog"));

    TextAlignDialog align(TTextAlignment { 3, 2 });
    EXPECT_EQ(align.Alignment().Horizontal, 3);
    EXPECT_EQ(align.Alignment().Vertical, 2);
    // The radio button index is the horizontal value itself: button 1 gives Horizontal 1.
    align.horizontal[1]->setChecked(true);
    EXPECT_EQ(align.Alignment().Horizontal, 1);
    keepPicture(align, QStringLiteral("TextAlignDialog"));
}

TEST(DesignDialogs, ModalDialogsHandTheAnswerBack)
{
    ModalDesignDialogs dialogs;
    // The callback plays the user for the next PenWidthDialog. Row 4 is the 0.5 width, and
    // accepting hands that width back.
    whenShown<PenWidthDialog>([](PenWidthDialog &d) {
        d.lstWidths->setCurrentRow(4);
        d.accept();
    });
    EXPECT_EQ(dialogs.AskPenWidth(PenPreset {}), std::optional<float>(0.5f));

    whenShown<AlignDialog>([](AlignDialog &d) {
        // horizontal[3] and relative[1] come back as Right and ToLabel.
        d.horizontal[3]->setChecked(true);
        d.relative[1]->setChecked(true);
        d.accept();
    });
    EXPECT_EQ(dialogs.AskAlignment(AlignOffer { 2, false, false }),
        std::optional<int>(AlignFlag::Right | AlignFlag::ToLabel));
    // The next time starts from the last choice; cancelling answers nothing.
    whenShown<AlignDialog>([](AlignDialog &d) {
        // The dialog opens with the previous Right choice checked, and rejecting it makes
        // AskAlignment return nullopt.
        EXPECT_TRUE(d.horizontal[3]->isChecked());
        d.reject();
    });
    EXPECT_EQ(dialogs.AskAlignment(AlignOffer { 2, false, false }), std::nullopt);
}

TEST(DesignDialogs, TextsComeFromTheLanguageTable)
{
    TLocalizer localizer;
    // The installation is scoped, so switching to language 1 affects only the dialog texts read in
    // this test.
    const LocalizerInstallation installed(localizer);
    localizer.SwitchLanguage(1); // English
    AlignDialog dialog(AlignOffer { 3, true, false });
    // translateForm reads the texts again after the switch, which is why the English title and
    // checkbox text appear.
    dialog.translateForm();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Align elements"));
    EXPECT_EQ(dialog.chkWholeLabel->text(), QStringLiteral("Distribute over the whole label"));
}

} // namespace
