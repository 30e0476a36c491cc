#include "core/fill/Gradientpalette.h"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

using namespace FillColor;

namespace {
constexpr TColor Red = 0x0000FF;
constexpr TColor PureBlue = 0xFF0000;
constexpr TColor Green = 0x00FF00;
} // namespace

TEST(Gradientpalette, RedToBlueFollowsTheSmoothStep)
{
    TGradientpalette palette(Red, PureBlue);
    ASSERT_EQ(palette.Count(), 256);
    EXPECT_EQ(palette.GetColor(0), Red);
    EXPECT_EQ(palette.GetColor(255), PureBlue);
    // Entry 128 maps to table index 127 = t 0.5: the halves meet with the
    // rounding of -127.5 and 127.5 to even.
    EXPECT_EQ(palette.GetColor(128), makeColor(127, 0, 128));
    // A quarter of the way: t = 64/254, smooth-step weight 0.1585, far below
    // the linear 0.25 (slow start).
    EXPECT_EQ(palette.GetColor(64), makeColor(215, 0, 40));
    // ... and symmetric at the other end (slow finish).
    EXPECT_EQ(palette.GetColor(191), makeColor(40, 0, 215));
    // Indexes outside the table are clamped.
    EXPECT_EQ(palette.GetColor(-5), Red);
    EXPECT_EQ(palette.GetColor(1000), PureBlue);
}

TEST(Gradientpalette, MarginHoldsBothEndsFlat)
{
    TGradientpalette palette(Red, PureBlue);
    palette.SetMargin(0.2);
    const auto &table = palette.SourceTable();
    for (int i = 0; i <= 51; ++i)
        EXPECT_EQ(table[i], Red) << i;
    for (int i = 204; i <= 254; ++i)
        EXPECT_EQ(table[i], PureBlue) << i;
    EXPECT_NE(table[70], Red);
    EXPECT_NE(table[185], PureBlue);

    palette.SetMargin(0.9);
    EXPECT_EQ(palette.Margin(), 0.49);
    palette.SetMargin(-1);
    EXPECT_EQ(palette.Margin(), 0.0);
}

TEST(Gradientpalette, SmallCountsHaveADefinedTable)
{
    TGradientpalette palette(Red, PureBlue);
    palette.SetCount(1);
    EXPECT_EQ(palette.GetColor(0), Red);
    palette.SetCount(0);
    EXPECT_EQ(palette.GetColor(0), Red);
    palette.SetCount(2);
    EXPECT_EQ(palette.GetColor(0), Red);
    EXPECT_EQ(palette.GetColor(1), PureBlue);
    // A huge count from a file allocates nothing and still maps the ends.
    palette.SetCount(2000000000);
    EXPECT_EQ(palette.GetColor(1999999999), PureBlue);
}

TEST(Gradientpalette, InnerStopsAreHitExactly)
{
    TGradientpalette palette(Red, PureBlue);
    palette.AddEntry(50, Green);
    // MulDiv(255, 50, 100) = 128 closes the first pair and opens the second.
    EXPECT_EQ(palette.SourceTable()[128], Green);
    EXPECT_EQ(palette.ColorAtPercent(50.2), Green);

    // Two stops at the same place give a hard edge.
    TGradientpalette hard(Red, PureBlue);
    hard.AddEntry(30, Red);
    hard.AddEntry(30, Green);
    const auto &table = hard.SourceTable();
    EXPECT_EQ(table[76], Red);
    EXPECT_EQ(table[254], PureBlue);
}

TEST(Gradientpalette, PositionsOutsideThePercentRangeStayInsideTheTable)
{
    TGradientpalette palette(Red, PureBlue);
    palette.AddEntry(-400, Green);
    palette.AddEntry(900, Green);
    palette.SetMargin(0.3);
    // Stops far outside 0..100 are clamped to the table's ends: every colour
    // handed out is one of the table's, the table holds only the stops'
    // colours and their blends, and both ends are stop colours.
    const auto &table = palette.SourceTable();
    const auto inTable = [&table](TColor c) {
        return std::find(table.begin(), table.end(), c) != table.end();
    };
    for (int k = 0; k < palette.Count(); ++k)
        EXPECT_TRUE(inTable(palette.GetColor(k))) << "index " << k;
    EXPECT_TRUE(inTable(palette.GetColor(-5)));
    EXPECT_TRUE(inTable(palette.GetColor(palette.Count() + 5)));
    const std::set<TColor> stops { Red, PureBlue, Green };
    EXPECT_TRUE(stops.count(table.front()));
    EXPECT_TRUE(stops.count(table.back()));
    EXPECT_TRUE(inTable(Green));
}

TEST(Gradientpalette, StopsStaySortedAndChangesAreSignalled)
{
    TGradientpalette palette;
    int changes = 0;
    palette.OnChange = [&] {
        ++changes;
    };
    TGradientEntry *late = palette.AddEntry(80, Red);
    palette.AddEntry(20, Green);
    EXPECT_EQ(changes, 2);
    ASSERT_EQ(palette.EntryCount(), 4);
    EXPECT_EQ(palette.Entry(1)->Position(), 20);
    EXPECT_EQ(palette.Entry(2), late);

    late->SetPosition(10);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(palette.Entry(1), late);

    palette.DeleteEntry(late);
    EXPECT_EQ(palette.EntryCount(), 3);
    EXPECT_EQ(changes, 4);

    palette.SetCount(256); // unchanged: no signal
    palette.SetMargin(0);
    EXPECT_EQ(changes, 4);

    palette.Updating = true;
    palette.SetCount(3);
    EXPECT_EQ(changes, 4);
}

TEST(Gradientpalette, AssignCopiesCountAndStopsButNotMargin)
{
    TGradientpalette source(Red, PureBlue);
    source.AddEntry(40, Green);
    source.SetCount(33);
    source.SetMargin(0.3);

    TGradientpalette target;
    int changes = 0;
    target.OnChange = [&] {
        ++changes;
    };
    target.Assign(source);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(target.Count(), 33);
    EXPECT_EQ(target.Margin(), 0.0);
    ASSERT_EQ(target.EntryCount(), 3);
    EXPECT_EQ(target.Entry(1)->Color(), Green);
    EXPECT_EQ(target.GetColor(32), PureBlue);
}

TEST(Gradientpalette, NormaliseMakesAnyStopListUsable)
{
    TGradientpalette empty;
    empty.ClearEntries();
    empty.Normalise();
    ASSERT_EQ(empty.EntryCount(), 2);
    EXPECT_EQ(empty.Entry(0)->Position(), 0);
    EXPECT_EQ(empty.Entry(0)->Color(), Black);
    EXPECT_EQ(empty.Entry(1)->Position(), 100);
    EXPECT_EQ(empty.Entry(1)->Color(), Black);

    TGradientpalette inner;
    inner.ClearEntries();
    inner.AddEntry(80, Red);
    inner.AddEntry(10, Green);
    inner.Normalise();
    ASSERT_EQ(inner.EntryCount(), 2);
    EXPECT_EQ(inner.Entry(0)->Position(), 0);
    EXPECT_EQ(inner.Entry(0)->Color(), Green);
    EXPECT_EQ(inner.Entry(1)->Position(), 100);
    EXPECT_EQ(inner.Entry(1)->Color(), Red);
}
