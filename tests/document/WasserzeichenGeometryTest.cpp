/*
 * Checks how a TWasserzeichen guide picks its id, paper colour and inner-guide flag from a key
 * text, and what size and outlines that id gives. It also checks how MapPoint stretches guide
 * coordinates onto a device rectangle. The mirror, half-turn and quarter-turn settings each change
 * that mapping. One guide object is reused across key changes, so every setter must reset what the
 * previous key left behind.
 */
#include "document/Wasserzeichen.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

// The key is searched for contained ids, and the match is case-sensitive, so "cdring3" falls back
// to "none". The paper colour and the skip flag are set as a side effect of the lookup. Because
// one guide runs through every case, a white result after the gold case shows that each call
// resets both values.
TEST(WasserzeichenResolve, FirstContainedKeyWinsAndSetsThePaper)
{
    struct Case
    {
        const char *key;
        const char *id;
        TColor paper;
        bool skipInner;
    };
    const Case cases[] = {
        { "Standard DIN A4 Seite", "none", clWhite, false },
        { "CD labels CDRING3", "CDRING3", clWhite, false },
        // Both the extended and the plain key occur: the extended one is tested first.
        { "Kombi CDRING3M CDRING3", "CDRING3M", clWhite, false },
        { "CDRING3 CDRING3M", "CDRING3M", clWhite, false },
        { "Gelb CDRING3GELB", "CDRING3", 0x00FFFF, false },
        { "CDRING3GOLD", "CDRING3", 0x80D2F7, true },
        { "Shirt TSHIRT16", "TSHIRT16", clWhite, false },
        { "Shirt TSHIRT1", "TSHIRT1", clWhite, false },
        { "cdring3", "none", clWhite, false },
    };
    // This object is shared by all cases on purpose, so any state left over from an earlier key
    // would show up in a later row.
    TWasserzeichen guide;
    for (const Case &c : cases) {
        EXPECT_EQ(guide.ResolveGuideId(c.key), QString(c.id)) << c.key;
        EXPECT_EQ(guide.PaperColor(), c.paper) << c.key;
        EXPECT_EQ(guide.SkipInnerGuides(), c.skipInner) << c.key;
    }
}

// Before any key is set the guide is 1000 x 1000 with no outline. An unknown key still yields a
// page-sized outline.
TEST(WasserzeichenKey, CreationAndUnknownKeys)
{
    TWasserzeichen guide;
    EXPECT_EQ(guide.GuideId(), "none");
    EXPECT_EQ(guide.GuideWidth(), 1000);
    EXPECT_EQ(guide.GuideHeight(), 1000);
    EXPECT_EQ(guide.PolygonCount(), 0);

    guide.SetKey("Standard DIN A4 Seite");
    EXPECT_EQ(guide.GuideId(), "none");
    EXPECT_EQ(guide.GuideWidth(), 2100);
    EXPECT_EQ(guide.GuideHeight(), 2970);
    // The fallback outline is one closed rectangle of five points, with the last point repeating
    // the first.
    ASSERT_EQ(guide.PolygonCount(), 1);
    EXPECT_EQ(
        guide.Outline().first(), QPolygon({ { 0, 0 }, { 2100, 0 }, { 2100, 2970 }, { 0, 2970 }, { 0, 0 } }));
    EXPECT_FALSE(guide.Generic());
}

// Orientation flags set before SetKey must survive it. Only the size and the outline come from the
// new id.
TEST(WasserzeichenKey, TakesSizeAndOutlineOfTheIdAndKeepsOrientation)
{
    TWasserzeichen guide;
    guide.SetQuarterTurn(true);
    guide.SetMirrored(true);
    guide.SetKey("x CDTRAY");
    EXPECT_EQ(guide.GuideWidth(), 1510);
    EXPECT_EQ(guide.GuideHeight(), 1180);
    EXPECT_EQ(guide.PolygonCount(), 1);
    // PolygonCounts holds one entry per polygon, so a single 17-point outline gives {17}.
    EXPECT_EQ(guide.PointCount(), 17);
    EXPECT_EQ(guide.PolygonCounts(), QList<int>({ 17 }));
    EXPECT_TRUE(guide.QuarterTurn());
    EXPECT_TRUE(guide.Mirrored());

    // A generic id carries a corner radius and a size but no polygons.
    guide.SetKey("Cards VISITE");
    EXPECT_TRUE(guide.Generic());
    EXPECT_EQ(guide.GenericRadius(), 20);
    EXPECT_EQ(guide.GuideWidth(), 850);
    EXPECT_EQ(guide.PolygonCount(), 0);

    // Switching to a non-generic id clears the generic state and loads that id's two outlines.
    guide.SetKey("CDINLAY");
    EXPECT_FALSE(guide.Generic());
    EXPECT_EQ(guide.PolygonCount(), 2);
}

// SetGeneric takes millimetres and stores tenths. For example, 85.04 becomes 850.4 and rounds to
// 850, and 53.96 becomes 539.6 and rounds to 540.
TEST(WasserzeichenKey, SetGenericRoundsToTenthsAndClampsNonsense)
{
    TWasserzeichen guide;
    guide.SetGeneric(85.04, 53.96, 2.25);
    EXPECT_TRUE(guide.Generic());
    EXPECT_EQ(guide.GuideWidth(), 850);
    EXPECT_EQ(guide.GuideHeight(), 540);
    EXPECT_EQ(guide.GenericRadius(), 22); // 22.5 rounds half to even
    EXPECT_EQ(guide.PolygonCount(), 0);

    // Out-of-range input is clamped rather than rejected: a huge width stops at 100000, while NaN
    // and a negative radius both become 0.
    guide.SetGeneric(1e30, std::nan(""), -5);
    EXPECT_EQ(guide.GuideWidth(), 100000);
    EXPECT_EQ(guide.GuideHeight(), 0);
    EXPECT_EQ(guide.GenericRadius(), 0);
}

// The fixture maps the 2100 x 2970 guide into a rectangle one fifth its size, so every guide unit
// is 0.2 px on each axis.
class GuideMatrixTest : public ::testing::Test
{
protected:
    void SetUp() override { guide.SetKey("CDRING3"); } // 2100 x 2970

    QPoint map(QPoint p) const { return guide.MapPoint(p, rect); }

    TWasserzeichen guide;
    QRect rect { 100, 50, 420, 594 }; // right 520, bottom 644
};

TEST_F(GuideMatrixTest, StretchesTheGuideOntoTheRectangle)
{
    EXPECT_EQ(map(QPoint(0, 0)), QPoint(100, 50));
    EXPECT_EQ(map(QPoint(2100, 2970)), QPoint(520, 644));
    // The centre traces as x = 100 + 1050 * 420 / 2100 = 310 and y = 50 + 1485 * 594 / 2970 = 347.
    EXPECT_EQ(map(QPoint(1050, 1485)), QPoint(310, 347));
    // Halving only the width shows that each axis is scaled on its own, without keeping the aspect
    // ratio.
    rect = QRect(0, 0, 210, 594); // squeezed across
    EXPECT_EQ(map(QPoint(2100, 2970)), QPoint(210, 594));
}

TEST_F(GuideMatrixTest, BackSideFlipsTopToBottom)
{
    // Mirroring flips only the vertical axis. The top-left corner lands bottom-left at (100, 644),
    // and x is unchanged.
    guide.SetMirrored(true);
    EXPECT_EQ(map(QPoint(0, 0)), QPoint(100, 644));
    EXPECT_EQ(map(QPoint(2100, 0)), QPoint(520, 644));
}

TEST_F(GuideMatrixTest, HalfTurnMirrorsThroughTheCentre)
{
    // A half turn sends each corner to the opposite one. Here (0, 0) lands at the bottom-right
    // corner (520, 644).
    guide.SetHalfTurn(true);
    EXPECT_EQ(map(QPoint(0, 0)), QPoint(520, 644));
    EXPECT_EQ(map(QPoint(2100, 0)), QPoint(100, 644));
}

TEST_F(GuideMatrixTest, QuarterTurnTurnsClockwiseIntoALandscapeRectangle)
{
    guide.SetQuarterTurn(true);
    // For the quarter turn the rectangle is given swapped sides of 594 x 420, so the guide's long
    // axis runs across.
    rect = QRect(0, 0, 594, 420);
    // The guide's top-left corner goes to the top-right, its top edge down the right side.
    EXPECT_EQ(map(QPoint(0, 0)), QPoint(594, 0));
    EXPECT_EQ(map(QPoint(2100, 0)), QPoint(594, 420));
    // The guide's bottom-left corner ends at the device origin, which completes the clockwise
    // turn.
    EXPECT_EQ(map(QPoint(0, 2970)), QPoint(0, 0));
}
