/*
 * Checks the toolbar controls through their public signals and setters. Each test builds one
 * control and connects lambdas to its signals to record every emission. It then drives the control
 * as a user would, by typing into its line edit and pressing Return, triggering menu actions or
 * clicking buttons with QTest, and compares the recorded emissions with the value the control
 * keeps afterwards. Typed font sizes run as a parameterised suite, each case giving the text, the
 * refusal key it should raise and the size left in the box. Refusal texts are compared through
 * GetText, so they follow the active language table.
 */
#include "app/controls/AlignmentGroup.h"
#include "app/controls/FlatToolButton.h"
#include "app/controls/FontNameCombo.h"
#include "app/controls/FontSizeCombo.h"
#include "app/controls/FontStyleButtons.h"
#include "app/controls/GridStepButton.h"
#include "app/controls/PenWidthButton.h"
#include "core/localisation/Localizer.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// One typed font size, with the size the combo must hold once Return has been pressed. Every
// refused case expects 10, the starting size, so a refusal leaves the previous value in place.
struct SizeEntry
{
    const char *typed;
    const char *refusal; // message key, or null when accepted
    int size;
};

// gtest uses this to name each case in its output; the quotes make the padded " 72 " and the empty
// entry visible.
void PrintTo(const SizeEntry &entry, std::ostream *out)
{
    *out << '"' << entry.typed << '"';
}

class FontSizeEntry : public ::testing::TestWithParam<SizeEntry>
{
};

TEST_P(FontSizeEntry, IsTakenOrRefusedWithItsReason)
{
    const SizeEntry &entry = GetParam();
    FontSizeCombo combo;
    std::vector<int> selected;
    QStringList refusals;
    // Both signals are connected before anything is typed, so every emission caused by the Return
    // key is recorded.
    QObject::connect(&combo, &FontSizeCombo::fontSizeSelected, [&](int size) { selected.push_back(size); });
    QObject::connect(&combo, &FontSizeCombo::entryRefused, [&](const QString &m) { refusals << m; });
    // Setting the text alone commits nothing; the Return key below is what makes the combo take or
    // refuse the entry.
    combo.lineEdit()->setText(QString::fromLatin1(entry.typed));
    QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(combo.FontSize(), entry.size);
    // The box text is rewritten to the plain number. " 72 " comes back as "72", and a refused
    // entry shows "10" again.
    EXPECT_EQ(combo.currentText(), QString::number(entry.size));
    if (entry.refusal) {
        EXPECT_TRUE(selected.empty());
        // Exactly one refusal, carrying the localised text of the key rather than the key itself.
        EXPECT_EQ(refusals, QStringList { GetText(QLatin1String(entry.refusal)) });
    } else {
        EXPECT_EQ(selected, std::vector<int> { entry.size });
        EXPECT_TRUE(refusals.isEmpty());
    }
}

// The cases bound the range: 999 is taken and 1000 is not, and 0 and "-5" count as out of range
// rather than malformed. Non-numbers, a decimal "10.5" and the empty text give the wrong-entry
// message instead.
INSTANTIATE_TEST_SUITE_P(Typed, FontSizeEntry,
    ::testing::Values(SizeEntry { "13", nullptr, 13 }, SizeEntry { " 72 ", nullptr, 72 },
        SizeEntry { "999", nullptr, 999 }, SizeEntry { "1000", "IDS_NZOutOfRange", 10 },
        SizeEntry { "0", "IDS_NZOutOfRange", 10 }, SizeEntry { "-5", "IDS_NZOutOfRange", 10 },
        SizeEntry { "abc", "IDS_NZFalscherEintrag", 10 }, SizeEntry { "10.5", "IDS_NZFalscherEintrag", 10 },
        SizeEntry { "", "IDS_NZFalscherEintrag", 10 }));

TEST(FontSizeCombo, OffersTheStandardSizesAndStartsAtTen)
{
    const FontSizeCombo combo;
    // 31 preset sizes, running from 5 at index 0 to 96 at index 30.
    ASSERT_EQ(combo.count(), 31);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("5"));
    EXPECT_EQ(combo.itemText(30), QStringLiteral("96"));
    EXPECT_EQ(combo.FontSize(), 10);
    EXPECT_EQ(combo.currentText(), QStringLiteral("10"));
}

TEST(FontNameCombo, KeepsTypedWindowsNamesAndRefusesUnusableOnes)
{
    FontNameCombo combo;
    EXPECT_GT(combo.count(), 0);
    QStringList selected;
    QObject::connect(&combo, &FontNameCombo::fontNameSelected, [&](const QString &n) { selected << n; });
    combo.SetFontName(QStringLiteral("Arial"));
    EXPECT_EQ(combo.FontName(), QStringLiteral("Arial"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Arial"));

    // The spaces around the name are trimmed before fontNameSelected is emitted.
    combo.lineEdit()->setText(QStringLiteral("  Liberation Serif "));
    QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(selected, QStringList { QStringLiteral("Liberation Serif") });

    // A blank entry is dropped without a signal, and the box goes back to the last name taken.
    combo.lineEdit()->setText(QStringLiteral("   "));
    QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(combo.FontName(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(selected.size(), 1);
    // A 40-character name is refused by SetFontName as well, so the last name taken stays.
    combo.SetFontName(QString(40, u'x'));
    EXPECT_EQ(combo.FontName(), QStringLiteral("Liberation Serif"));
}

TEST(PenWidthButton, OffersTheNineWidthsOfThePenDialog)
{
    PenWidthButton button;
    const QList<QAction *> entries = button.WidthMenu()->actions();
    // Nine menu actions; entry 1 carries 0.18 and entry 8 carries 5.0, and 0.1 is the starting
    // width.
    ASSERT_EQ(entries.size(), 9);
    EXPECT_DOUBLE_EQ(button.PenWidth(), 0.1);
    std::vector<double> selected;
    QObject::connect(&button, &PenWidthButton::penWidthSelected, [&](double w) { selected.push_back(w); });
    entries.at(1)->trigger();
    entries.at(8)->trigger();
    EXPECT_EQ(selected, (std::vector<double> { 0.18, 5.0 }));
    EXPECT_DOUBLE_EQ(button.PenWidth(), 5.0);
    // The actions behave as an exclusive group: checking entry 8 clears entry 1.
    EXPECT_TRUE(entries.at(8)->isChecked());
    EXPECT_FALSE(entries.at(1)->isChecked());
    // A negative width is ignored and 5.0 stays.
    button.SetPenWidth(-1.0);
    EXPECT_DOUBLE_EQ(button.PenWidth(), 5.0);
}

TEST(GridStepButton, ShowsStoredStepsOutsideTheList)
{
    GridStepButton button;
    // Six preset steps, with 1.0 selected at the start.
    EXPECT_EQ(button.count(), 6);
    EXPECT_DOUBLE_EQ(button.GridStep(), 1.0);
    button.SetGridStep(0.25);
    EXPECT_DOUBLE_EQ(button.GridStep(), 0.25);
    // A step not in the list, 0.25, is added as a seventh item, sorted in at index 2 between the
    // smaller presets and the larger ones.
    EXPECT_EQ(button.count(), 7);
    EXPECT_DOUBLE_EQ(button.itemData(2).toDouble(), 0.25); // kept in order
    // 5.0 is already listed, so it is selected and no item is added.
    button.SetGridStep(5.0);
    EXPECT_EQ(button.count(), 7);
    for (double bad : { 0.0, -1.0, 1e9, std::nan("") }) {
        button.SetGridStep(bad);
        EXPECT_DOUBLE_EQ(button.GridStep(), 5.0);
    }
    std::vector<double> selected;
    QObject::connect(&button, &GridStepButton::gridStepSelected, [&](double s) { selected.push_back(s); });
    button.setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the test emits it itself to act as a user's pick
    // of item 0, which holds 0.1.
    emit button.activated(0);
    EXPECT_EQ(selected, std::vector<double> { 0.1 });
}

TEST(FontStyleButtons, AnnounceTheStyleAndWhichToggleChanged)
{
    FontStyleButtons buttons;
    std::vector<std::pair<int, int>> heard;
    QObject::connect(&buttons, &FontStyleButtons::fontStyleChanged, [&](int s, int c) {
        heard.push_back({ s, c });
    });
    QTest::mouseClick(buttons.Button(FontStyleButtons::UnderlineChanged), Qt::LeftButton);
    QTest::mouseClick(buttons.Button(FontStyleButtons::BoldChanged), Qt::LeftButton);
    QTest::mouseClick(buttons.Button(FontStyleButtons::UnderlineChanged), Qt::LeftButton);
    QTest::mouseClick(buttons.Button(FontStyleButtons::ItalicChanged), Qt::LeftButton);
    // Each pair is (style bits, change code). Underline is bit 4, bold bit 1 and italic bit 2.
    // Traced: underline on gives {4,3}, bold on gives {5,1}, underline off gives {1,3}, italic on
    // gives {3,2}.
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>> { { 4, 3 }, { 5, 1 }, { 1, 3 }, { 3, 2 } }));
    // 14 goes in and only 6 is kept, so bit 8 is dropped.
    buttons.SetFontStyle(6 | 8);
    EXPECT_EQ(buttons.FontStyle(), 6);
}

TEST(AlignmentGroup, HoldsAtMostOneButtonDown)
{
    AlignmentGroup horizontal(Qt::Horizontal);
    ASSERT_EQ(horizontal.Buttons().size(), 4);
    std::vector<int> heard;
    QObject::connect(&horizontal, &AlignmentGroup::alignmentChanged, [&](int a) { heard.push_back(a); });
    EXPECT_FALSE(horizontal.HasAlignment());
    QTest::mouseClick(horizontal.Buttons().at(3), Qt::LeftButton); // justified
    QTest::mouseClick(horizontal.Buttons().at(1), Qt::LeftButton); // centre
    QTest::mouseClick(horizontal.Buttons().at(1), Qt::LeftButton); // up again
    // Justified emits 3 and centre emits 1. Clicking the centre button again releases it and emits
    // 0, and HasAlignment is false afterwards.
    EXPECT_EQ(heard, (std::vector<int> { 3, 1, 0 }));
    EXPECT_FALSE(horizontal.HasAlignment());
    EXPECT_FALSE(horizontal.Buttons().at(3)->isChecked());

    AlignmentGroup vertical(Qt::Vertical);
    ASSERT_EQ(vertical.Buttons().size(), 3);
    vertical.SetAlignment(2);
    EXPECT_EQ(vertical.Alignment(), 2);
    EXPECT_TRUE(vertical.Buttons().at(2)->isChecked());
    EXPECT_EQ(vertical.Buttons().at(2)->objectName(), QStringLiteral("cmdVBottom"));
    // A value beyond the three vertical buttons clears the alignment.
    vertical.SetAlignment(7);
    EXPECT_FALSE(vertical.HasAlignment());
}

} // namespace
