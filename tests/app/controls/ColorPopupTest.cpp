/*
 * Checks the colour popup button: what each palette entry announces, which entries each kind
 * offers, and how chosen custom colours come back. openPalette pops up the button's menu and
 * returns its palette, and click presses the centre of an entry's rectangle. Announcements records
 * every colorSelected value and counts gradientRequested. Colours are 0x00BBGGRR values
 * throughout.
 */
#include "app/controls/ColorPopupButton.h"

#include <QColorDialog>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// Records what the button announces.
struct Announcements
{
    explicit Announcements(ColorPopupButton &button)
    {
        QObject::connect(
            &button, &ColorPopupButton::colorSelected, [this](ColorRef::Value c) { colors.push_back(c); });
        QObject::connect(&button, &ColorPopupButton::gradientRequested, [this] { ++gradients; });
    }
    std::vector<ColorRef::Value> colors;
    int gradients = 0;
};

ColorPalette &openPalette(ColorPopupButton &button)
{
    button.PopupMenu()->popup(QPoint(0, 0));
    return *button.PalettePopup();
}

void click(QWidget &widget, const QRect &area)
{
    // An empty rectangle means the kind has no such entry, so the helper fails instead of clicking
    // somewhere else.
    ASSERT_FALSE(area.isEmpty());
    QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, area.center());
}

TEST(ColorPopup, NoColorEntryGivesOne)
{
    ColorPopupButton button(ColorPopupButton::Kind::Pen);
    Announcements heard(button);
    ColorPalette &palette = openPalette(button);
    click(palette, palette.NoColorRect());
    EXPECT_EQ(heard.colors, std::vector<ColorRef::Value> { ColorRef::NoColor });
    EXPECT_EQ(button.Color(), ColorRef::NoColor);
    // Choosing an entry also closes the menu.
    EXPECT_FALSE(button.PopupMenu()->isVisible());
}

struct CellCase
{
    int index;
    ColorRef::Value expected; // 0x00BBGGRR
};

void PrintTo(const CellCase &c, std::ostream *out)
{
    *out << "cell " << c.index;
}

class PaletteCell : public ::testing::TestWithParam<CellCase>
{
};

TEST_P(PaletteCell, GivesItsWindowsColourValue)
{
    ColorPopupButton button(ColorPopupButton::Kind::Fill);
    Announcements heard(button);
    ColorPalette &palette = openPalette(button);
    click(palette, palette.PaletteCellRect(GetParam().index));
    EXPECT_EQ(heard.colors, std::vector<ColorRef::Value> { GetParam().expected });
    EXPECT_EQ(button.Color(), GetParam().expected);
}

// Each case pairs a cell index with its colour in 0x00BBGGRR order. #003366 becomes 0x663300
// because the red and blue bytes swap places.
INSTANTIATE_TEST_SUITE_P(Palette, PaletteCell,
    ::testing::Values(CellCase { 0, 0x000000 }, // black
        CellCase { 4, 0x663300 }, // dark teal #003366
        CellCase { 9, 0x0066FF }, // orange #FF6600
        CellCase { 13, 0xFF0000 }, // blue #0000FF
        CellCase { 16, 0x0000FF }, // red #FF0000
        CellCase { 39, 0xFFFFFF })); // white

// Pen has a no-colour entry but no gradient entry, fill has the gradient, and font has no
// no-colour entry but offers more colours. Fill starts with no colour and font with 0, black.
TEST(ColorPopup, EntriesFollowTheKind)
{
    const ColorPopupButton pen(ColorPopupButton::Kind::Pen);
    const ColorPopupButton fill(ColorPopupButton::Kind::Fill);
    const ColorPopupButton font(ColorPopupButton::Kind::Font);
    EXPECT_FALSE(pen.PalettePopup()->NoColorRect().isEmpty());
    EXPECT_TRUE(pen.PalettePopup()->GradientRect().isEmpty());
    EXPECT_FALSE(fill.PalettePopup()->GradientRect().isEmpty());
    EXPECT_TRUE(font.PalettePopup()->NoColorRect().isEmpty());
    EXPECT_FALSE(font.PalettePopup()->MoreColorsRect().isEmpty());
    EXPECT_EQ(fill.Color(), ColorRef::NoColor);
    EXPECT_EQ(font.Color(), 0u);
}

TEST(ColorPopup, GradientEntryAsksForTheGradient)
{
    ColorPopupButton button(ColorPopupButton::Kind::Fill);
    button.SetColor(0x00FF00);
    Announcements heard(button);
    ColorPalette &palette = openPalette(button);
    click(palette, palette.GradientRect());
    // The gradient has its own signal, so no colour is announced and the current green is kept.
    EXPECT_EQ(heard.gradients, 1);
    EXPECT_TRUE(heard.colors.empty());
    EXPECT_EQ(button.Color(), 0x00FF00u);
}

TEST(ColorPopup, FaceClickRepeatsTheCurrentColour)
{
    ColorPopupButton button(ColorPopupButton::Kind::Pen);
    button.SetColor(0x123456);
    button.resize(40, 24);
    Announcements heard(button);
    // A click on the face at (6, 12) of the 40 x 24 button announces the current colour once.
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(6, 12));
    EXPECT_EQ(heard.colors, std::vector<ColorRef::Value> { 0x123456 });
}

// "More colours" without a real dialog: the answer is given in advance.
class ScriptedColorButton : public ColorPopupButton
{
public:
    using ColorPopupButton::ColorPopupButton;
    QColor answer;
    QColor asked;

protected:
    // Records the colour the dialog would open with and returns the preset answer. An invalid
    // QColor plays the part of a cancelled dialog.
    QColor AskForColor(const QColor &initial) override
    {
        asked = initial;
        return answer;
    }
};

TEST(ColorPopup, MoreColoursJoinTheCustomColours)
{
    // Every custom slot is reset to white first, so the palette starts with no custom colours
    // listed.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, QColor(Qt::white));
    ScriptedColorButton button(ColorPopupButton::Kind::Font);
    button.SetColor(ColorRef::fromRgb(1, 2, 3));
    button.answer = QColor(10, 20, 30);
    Announcements heard(button);

    ColorPalette &palette = openPalette(button);
    EXPECT_TRUE(palette.CustomColors().isEmpty());
    click(palette, palette.MoreColorsRect());
    EXPECT_EQ(button.asked, QColor(1, 2, 3));
    // The answer (10, 20, 30) is announced as 0x1E140A: red 10 = 0x0A in the low byte, green 20 =
    // 0x14, and blue 30 = 0x1E in the high byte.
    EXPECT_EQ(heard.colors, std::vector<ColorRef::Value> { 0x1E140A });

    openPalette(button);
    // The chosen colour now appears as the first custom colour, and clicking it announces it
    // again.
    ASSERT_EQ(palette.CustomColors(), QList<ColorRef::Value> { 0x1E140A });
    click(palette, palette.CustomCellRect(0));
    EXPECT_EQ(heard.colors.back(), 0x1E140Au);

    // Cancelling the dialog changes nothing.
    button.answer = QColor();
    openPalette(button);
    click(palette, palette.MoreColorsRect());
    // The two announcements are the dialog's answer and the custom cell.
    EXPECT_EQ(heard.colors.size(), 2u);
    EXPECT_EQ(button.Color(), 0x1E140Au);
}

} // namespace
