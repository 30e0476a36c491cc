#include "core/fill/Gradientpalette.h"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

using namespace FillColor;

namespace {
} // namespace

TEST(Gradientpalette, RedToBlueFollowsTheSmoothStep)
{
    TGradientpalette palette(clRed, clBlue);
    ASSERT_EQ(palette.Count(), 256);
    EXPECT_EQ(palette.GetColor(0), clRed);
    EXPECT_EQ(palette.GetColor(255), clBlue);
    // Entry 128 maps to table index 127 = t 0.5: the halves meet with the
    // rounding of -127.5 and 127.5 to even.
    EXPECT_EQ(palette.GetColor(128), makeColor(127, 0, 128));
    // A quarter of the way: t = 64/254, smooth-step weight 0.1585, far below
    // the linear 0.25 (slow start).
    EXPECT_EQ(palette.GetColor(64), makeColor(215, 0, 40));
    // ... and symmetric at the other end (slow finish).
    EXPECT_EQ(palette.GetColor(191), makeColor(40, 0, 215));
    // Indexes outside the table are clamped.
    EXPECT_EQ(palette.GetColor(-5), clRed);
    EXPECT_EQ(palette.GetColor(1000), clBlue);
}

TEST(Gradientpalette, MarginHoldsBothEndsFlat)
{
    TGradientpalette palette(clRed, clBlue);
    palette.SetMargin(0.2);
    const auto &table = palette.SourceTable();
    for (int i = 0; i <= 51; ++i)
        EXPECT_EQ(table[i], clRed) << i;
    for (int i = 204; i <= 254; ++i)
        EXPECT_EQ(table[i], clBlue) << i;
    EXPECT_NE(table[70], clRed);
    EXPECT_NE(table[185], clBlue);

    palette.SetMargin(0.9);
    EXPECT_EQ(palette.Margin(), 0.49);
    palette.SetMargin(-1);
    EXPECT_EQ(palette.Margin(), 0.0);
}

TEST(Gradientpalette, SmallCountsHaveADefinedTable)
{
    TGradientpalette palette(clRed, clBlue);
    palette.SetCount(1);
    EXPECT_EQ(palette.GetColor(0), clRed);
    palette.SetCount(0);
    EXPECT_EQ(palette.GetColor(0), clRed);
    palette.SetCount(2);
    EXPECT_EQ(palette.GetColor(0), clRed);
    EXPECT_EQ(palette.GetColor(1), clBlue);
    // A huge count from a file allocates nothing and still maps the ends.
    palette.SetCount(2000000000);
    EXPECT_EQ(palette.GetColor(1999999999), clBlue);
}

TEST(Gradientpalette, InnerStopsAreHitExactly)
{
    TGradientpalette palette(clRed, clBlue);
    palette.AddEntry(50, clLime);
    // MulDiv(255, 50, 100) = 128 closes the first pair and opens the second.
    EXPECT_EQ(palette.SourceTable()[128], clLime);
    EXPECT_EQ(palette.ColorAtPercent(50.2), clLime);

    // Two stops at the same place give a hard edge.
    TGradientpalette hard(clRed, clBlue);
    hard.AddEntry(30, clRed);
    hard.AddEntry(30, clLime);
    const auto &table = hard.SourceTable();
    EXPECT_EQ(table[76], clRed);
    EXPECT_EQ(table[254], clBlue);
}

TEST(Gradientpalette, PositionsOutsideThePercentRangeStayInsideTheTable)
{
    TGradientpalette palette(clRed, clBlue);
    palette.AddEntry(-400, clLime);
    palette.AddEntry(900, clLime);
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
    const std::set<TColor> stops { clRed, clBlue, clLime };
    EXPECT_TRUE(stops.count(table.front()));
    EXPECT_TRUE(stops.count(table.back()));
    EXPECT_TRUE(inTable(clLime));
}

TEST(Gradientpalette, StopsStaySortedAndChangesAreSignalled)
{
    TGradientpalette palette;
    int changes = 0;
    palette.OnChange = [&] {
        ++changes;
    };
    TGradientEntry *late = palette.AddEntry(80, clRed);
    palette.AddEntry(20, clLime);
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
    TGradientpalette source(clRed, clBlue);
    source.AddEntry(40, clLime);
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
    EXPECT_EQ(target.Entry(1)->Color(), clLime);
    EXPECT_EQ(target.GetColor(32), clBlue);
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
    inner.AddEntry(80, clRed);
    inner.AddEntry(10, clLime);
    inner.Normalise();
    ASSERT_EQ(inner.EntryCount(), 2);
    EXPECT_EQ(inner.Entry(0)->Position(), 0);
    EXPECT_EQ(inner.Entry(0)->Color(), clLime);
    EXPECT_EQ(inner.Entry(1)->Position(), 100);
    EXPECT_EQ(inner.Entry(1)->Color(), clRed);
}
