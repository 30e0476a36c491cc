// Align and distribute on the visible edges, for every flag, on both axes.
#include "DesignFixture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Three boxes, the same on both axes: A 20..30, B 50..70, C 90..130 mm,
// selected in the order A, C, B (B is the last selected).
struct ThreeBoxes : DesignOnView
{
    // Each box is added by its centre, low + size / 2, so A with low 20 and size 10 is centred at
    // 25 and spans 20..30; selecting indices 0, 2, 1 makes B, figure 1, the last selected.
    ThreeBoxes()
    {
        for (const auto &[low, size] :
            { std::pair(20.0, 10.0), std::pair(50.0, 20.0), std::pair(90.0, 40.0) })
            AddBox(low + size / 2, low + size / 2, size, size);
        Select({ 0, 2, 1 });
    }
    // Reads the visible left (horizontal) or top (vertical) edge of figures 0, 1 and 2 in creation
    // order, so the result is always A, B, C whatever the selection order was.
    std::array<double, 3> Lows(bool horizontal) const
    {
        std::array<double, 3> lows {};
        for (int i = 0; i < 3; ++i) {
            const TFigure *f = design->FigureAt(i);
            lows[size_t(i)] = horizontal ? f->GetVisibleLeft() : f->GetVisibleTop();
        }
        return lows;
    }
};

// The same choice on the vertical axis: alignment bits move up three
// places, distribution bits four; the relations stay.
int Vertical(int flags)
{
    // These relation bits name the reference and span, so they pass to the vertical choice
    // unshifted.
    const int relations
        = AlignFlag::ToSelection | AlignFlag::ToLabel | AlignFlag::ToLastSelected | AlignFlag::OverWholeLabel;
    // Only bits inside the two horizontal masks are shifted and relation bits are copied; any
    // other bit in flags is dropped.
    return ((flags & AlignFlag::HorizontalAlign) << 3) | ((flags & AlignFlag::HorizontalDistribution) << 4)
        | (flags & relations);
}

// One flag choice and the expected low edges of A, B and C after it, per axis; the two arrays
// differ only where the label's width 210 and height 297 matter.
struct FlagCase
{
    const char *name;
    int flags;
    std::array<double, 3> lowX; // on a 210 mm wide label
    std::array<double, 3> lowY; // 297 mm high
};

TEST(DesignAlign, EveryFlagOnBothAxes)
{
    using namespace AlignFlag;
    // Worked values: the selection spans 20..130, centre 75, so centring puts A (10 wide) at 70, B
    // at 65, C at 55; on the label the centre is 105 or 148.5, giving A 100 or 143.5. For
    // "distribute gaps" 110 of span less 70 of boxes leaves 40, two gaps of 20, so B starts at 30
    // + 20 = 50; over the label 210 - 70 = 140 gives gaps of 70 and C at 100 + 70 = 170. In the
    // last case all lefts go to 0 first, then B's right edge sits midway between 10 and 40, at 25,
    // so its left is 5.
    const FlagCase cases[] = {
        { "left to selection", Left | ToSelection, { 20, 20, 20 }, { 20, 20, 20 } },
        { "centre to selection", HCentre | ToSelection, { 70, 65, 55 }, { 70, 65, 55 } },
        { "right to selection", Right | ToSelection, { 120, 110, 90 }, { 120, 110, 90 } },
        { "left to label", Left | ToLabel, { 0, 0, 0 }, { 0, 0, 0 } },
        { "centre to label", HCentre | ToLabel, { 100, 95, 85 }, { 143.5, 138.5, 128.5 } },
        { "right to label", Right | ToLabel, { 200, 190, 170 }, { 287, 277, 257 } },
        { "left to last", Left | ToLastSelected, { 50, 50, 50 }, { 50, 50, 50 } },
        { "centre to last", HCentre | ToLastSelected, { 55, 50, 40 }, { 55, 50, 40 } },
        { "right to last", Right | ToLastSelected, { 60, 50, 30 }, { 60, 50, 30 } },
        { "left without reference", Left, { 0, 0, 0 }, { 0, 0, 0 } },
        { "centre without reference", HCentre, { -5, -10, -20 }, { -5, -10, -20 } },
        { "right without reference", Right, { 200, 190, 170 }, { 287, 277, 257 } },
        { "first alignment bit wins", Left | HCentre | Right | ToSelection, { 20, 20, 20 }, { 20, 20, 20 } },
        { "distribute left edges", DistributeLeft, { 20, 55, 90 }, { 20, 55, 90 } },
        { "distribute centres", DistributeHCentre, { 20, 57.5, 90 }, { 20, 57.5, 90 } },
        { "distribute right edges", DistributeRight, { 20, 60, 90 }, { 20, 60, 90 } },
        { "distribute gaps", DistributeHGaps, { 20, 50, 90 }, { 20, 50, 90 } },
        { "gaps over the label", DistributeHGaps | OverWholeLabel, { 0, 80, 170 }, { 0, 123.5, 257 } },
        { "left edges over the label", DistributeLeft | OverWholeLabel, { 0, 85, 170 }, { 0, 128.5, 257 } },
        { "align then distribute", Left | ToLabel | DistributeRight, { 0, 5, 0 }, { 0, 5, 0 } },
    };
    // Each pass must leave the other axis at its starting low edges.
    const std::array<double, 3> unchanged { 20, 50, 90 };
    for (const FlagCase &c : cases) {
        for (const bool horizontal : { true, false }) {
            // A fresh fixture for every case and axis, so no move carries over into the next
            // check.
            ThreeBoxes d;
            // The vertical pass runs the same case through Vertical, so one table covers both
            // axes.
            ASSERT_TRUE(d.design->AlignSelection(horizontal ? c.flags : Vertical(c.flags)));
            const std::array<double, 3> moved = horizontal ? c.lowX : c.lowY;
            const std::array<double, 3> lows = d.Lows(horizontal);
            const std::array<double, 3> other = d.Lows(!horizontal);
            for (size_t i = 0; i < 3; ++i) {
                // Visible edges come from whole pixels at 100 per mm.
                EXPECT_NEAR(lows[i], moved[i], 0.02) << c.name << (horizontal ? " x " : " y ") << i;
                EXPECT_NEAR(other[i], unchanged[i], 0.02) << c.name << (horizontal ? " x " : " y ") << i;
            }
        }
    }
}

// Figure 0 spans 0..10 and figure 2 70..100; 100 mm less 60 mm of widths leaves 40, two gaps of
// 20, so the middle box must start at 10 + 20 = 30 wherever it was.
TEST(DesignAlign, EqualGapsBetweenTheOuterFigures)
{
    DesignOnView d;
    d.AddBox(5, 10, 10, 10); // 0..10
    d.AddBox(60, 10, 20, 10); // anywhere between
    d.AddBox(85, 10, 30, 10); // 70..100
    // The selection order does not set which figures are outer; their positions on the axis do.
    d.Select({ 2, 0, 1 });
    ASSERT_TRUE(d.design->AlignSelection(AlignFlag::DistributeHGaps));
    EXPECT_NEAR(d.design->FigureAt(1)->GetVisibleLeft(), 30, 0.02);
    EXPECT_NEAR(d.design->FigureAt(0)->GetVisibleLeft(), 0, 0.02);
    EXPECT_NEAR(d.design->FigureAt(2)->GetVisibleRight(), 100, 0.02);
    // The distribution is recorded as a single position step.
    EXPECT_EQ(d.design->UndoStack().TopCaption(), GetText(QStringLiteral("IDS_UNDOPOSITION")));
}

// A 40 by 10 box turned by 90 degrees spans 45..55 across, so it is the leftmost figure and the
// reference for aligning left to the selection.
TEST(DesignAlign, TurnedFiguresAlignOnWhatTheyDraw)
{
    DesignOnView d;
    d.AddBox(50, 50, 40, 10).SetAngle(90);
    d.AddBox(100, 50, 10, 10);
    d.Select({ 1, 0 });
    ASSERT_TRUE(d.design->AlignSelection(AlignFlag::Left | AlignFlag::ToSelection));
    // The turned box is 10 mm wide on the label: its visible left edge was 45.
    EXPECT_NEAR(d.design->FigureAt(1)->GetVisibleLeft(), 45, 0.02);
    // The turned box already holds the reference edge, so its centre stays at 50.
    EXPECT_NEAR(d.design->FigureAt(0)->CenterX(), 50, 0.02);
}

// With no selection the call fails, beeps once and adds no undo step.
TEST(DesignAlign, NothingSelectedBeepsAndOneFigureStays)
{
    DesignOnView d;
    d.AddBox(50, 50, 10, 10);
    EXPECT_FALSE(d.design->AlignSelection(AlignFlag::Left | AlignFlag::ToLabel));
    EXPECT_EQ(d.design->beeps, 1);
    EXPECT_EQ(d.design->UndoStack().Count(), 1); // only the box's creation

    // One figure has nothing to distribute between (and no gap to divide).
    d.Select({ 0 });
    // A lone selected figure gives a successful call that moves nothing, even over the whole
    // label.
    ASSERT_TRUE(d.design->AlignSelection(
        AlignFlag::DistributeHGaps | AlignFlag::DistributeTop | AlignFlag::OverWholeLabel));
    EXPECT_EQ(d.design->FigureAt(0)->CenterX(), 50);
    EXPECT_EQ(d.design->FigureAt(0)->CenterY(), 50);
}

} // namespace
