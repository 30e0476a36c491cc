/*
 * Checks that clicking a ColorColumn cell announces its colour through the signal chosen by the
 * mouse button and modifiers, and that a low column wraps its cells. A Heard object connects to
 * the three signals and logs each one as a tag letter with its colour; each case then compares
 * that log with its expected one.
 */
#include "app/controls/ColorColumn.h"

#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// F marks a fill colour, P a pen colour and T a font colour.
struct Heard
{
    explicit Heard(ColorColumn &column)
    {
        QObject::connect(&column, &ColorColumn::fillColorClicked, [this](ColorRef::Value c) {
            log.push_back({ 'F', c });
        });
        QObject::connect(&column, &ColorColumn::penColorClicked, [this](ColorRef::Value c) {
            log.push_back({ 'P', c });
        });
        QObject::connect(&column, &ColorColumn::fontColorClicked, [this](ColorRef::Value c) {
            log.push_back({ 'T', c });
        });
    }
    std::vector<std::pair<char, ColorRef::Value>> log;
};

struct ClickCase
{
    const char *name;
    int cell;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    std::vector<std::pair<char, ColorRef::Value>> expected;
};

// Names each case by its name field in the test output.
void PrintTo(const ClickCase &c, std::ostream *out)
{
    *out << c.name;
}

class ColorColumnClick : public ::testing::TestWithParam<ClickCase>
{
};

TEST_P(ColorColumnClick, ChoosesTheColourItsButtonMeans)
{
    const ClickCase &c = GetParam();
    ColorColumn column;
    column.resize(column.sizeHint());
    Heard heard(column);
    QTest::mouseClick(&column, c.button, c.modifiers, column.CellRect(c.cell).center());
    EXPECT_EQ(heard.log, c.expected);
}

// Colours are in 0x00BBGGRR order. Cell 0 gives NoColor for fill and pen, but a control-click on
// it announces nothing. The generator names each instance after its case.
INSTANTIATE_TEST_SUITE_P(Clicks, ColorColumnClick,
    ::testing::Values(
        ClickCase { "leftIsFill", 17, Qt::LeftButton, Qt::NoModifier, { { 'F', 0x0000FF } } }, // red
        ClickCase { "rightIsPen", 14, Qt::RightButton, Qt::NoModifier, { { 'P', 0xFF0000 } } }, // blue
        ClickCase {
            "ctrlLeftIsText", 10, Qt::LeftButton, Qt::ControlModifier, { { 'T', 0x0066FF } } }, // orange
        ClickCase { "noColourFill", 0, Qt::LeftButton, Qt::NoModifier, { { 'F', ColorRef::NoColor } } },
        ClickCase { "noColourPen", 0, Qt::RightButton, Qt::NoModifier, { { 'P', ColorRef::NoColor } } },
        ClickCase { "textAlwaysHasAColour", 0, Qt::LeftButton, Qt::ControlModifier, {} },
        ClickCase { "lastCellIsWhite", 40, Qt::LeftButton, Qt::NoModifier, { { 'F', 0xFFFFFF } } }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ColorColumn, WrapsIntoAnotherColumnWhenLow)
{
    ColorColumn column;
    // 200 pixels is too low for all cells in one column, so the last cell must sit to the right of
    // the first one and still end within the height.
    column.resize(60, 200);
    const QRect first = column.CellRect(0);
    const QRect last = column.CellRect(column.CellCount() - 1);
    EXPECT_GT(last.left(), first.left());
    EXPECT_LE(last.bottom(), 200);
    // Between the cells nothing is chosen.
    Heard heard(column);
    // One pixel to the right of the first cell falls between cells, and a click there must
    // announce nothing.
    QTest::mouseClick(&column, Qt::LeftButton, Qt::NoModifier, QPoint(first.right() + 1, first.top()));
    EXPECT_TRUE(heard.log.empty());
}

} // namespace
