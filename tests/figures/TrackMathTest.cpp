/*
 * Tests the pure tracker geometry without any window. The cases cover grid and angle snapping in
 * GridSteps, and the way TrackMath resizes a centre-based box for each handle mode, with and
 * without Shift and when turned. They also cover the rotation step chosen by distance, cursor
 * choice, handle pixel positions, hit tolerance and adjust handles. Every box is built by Box and
 * measured against the default steps of the fixture.
 */
#include "core/canvas/Scaler.h"
#include "core/view/GridSteps.h"
#include "figures/TrackGeometry.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The default steps: 5 mm, 5 degrees.
class TrackMathTest : public ::testing::Test
{
protected:
    GridSteps steps;
};

// X and Y are the centre, which is why the tests compute edges as X ± Width / 2; Angle is in
// degrees.
TTrackGeometry Box(float x, float y, float w, float h, float angle = 0)
{
    TTrackGeometry g;
    g.X = x;
    g.Y = y;
    g.Width = w;
    g.Height = h;
    g.Angle = angle;
    return g;
}

TEST_F(TrackMathTest, StepsOfZeroBecomeTheSmallestSteps)
{
    steps.SetGrid(0);
    // A zero grid becomes 0.1, so 1.234 snaps to 1.2, and a zero angle step becomes 0.2.
    EXPECT_DOUBLE_EQ(steps.Grid(), 0.1);
    EXPECT_NEAR(steps.SnapX(1.234), 1.2, 1e-12);
    steps.SetAngle(0);
    EXPECT_DOUBLE_EQ(steps.Angle(), 0.2);
}

TEST_F(TrackMathTest, SnapRoundsToTheGridHalfToEven)
{
    // With a 5 mm grid, 12.4 / 5 = 2.48 rounds to 2 (10), 12.6 gives 2.52 and rounds to 3 (15),
    // and -7.6 gives -1.52 and rounds to -2 (-10).
    EXPECT_DOUBLE_EQ(steps.SnapX(12.4), 10);
    EXPECT_DOUBLE_EQ(steps.SnapY(12.6), 15);
    EXPECT_DOUBLE_EQ(steps.SnapX(12.5), 10); // 2.5 steps: ties to even
    EXPECT_DOUBLE_EQ(steps.SnapY(-7.6), -10);
}

TEST_F(TrackMathTest, CornerDragKeepsAspectAndOppositeCorner)
{
    // Top-left corner of a 40 x 20 box centred at (50, 40) dragged by (-10, -10):
    // 50 x 30 before the ratio rule, 50 x 25 after it (scale 1.25 wins).
    const TTrackGeometry start = Box(50, 40, 40, 20);
    // Mode 0 is the top-left corner; false means Shift is not held.
    const TTrackGeometry g = TrackMath::Resize(start, 0, -10, -10, false, steps);
    EXPECT_FLOAT_EQ(g.Width, 50);
    EXPECT_FLOAT_EQ(g.Height, 25);
    // Height 20 × 1.25 = 25; the fixed corner (70, 50) puts the new centre at (45, 37.5).
    EXPECT_FLOAT_EQ(g.X + g.Width / 2, 70); // right edge stays
    EXPECT_FLOAT_EQ(g.Y + g.Height / 2, 50); // bottom edge stays
    EXPECT_EQ(g.Mode, 0);
}

TEST_F(TrackMathTest, EdgeDragsMoveOnlyTheirSide)
{
    struct Case
    {
        int mode;
        double du, dv;
        float w, h, left, top;
    };
    // Box 40 x 20 at (50, 40): left 30, top 30.
    const Case cases[] = {
        { 4, 3, -10, 40, 30, 30, 20 }, // top: height grows upwards, du ignored
        { 5, 5, 7, 45, 20, 30, 30 }, // right
        { 6, 0, 10, 40, 30, 30, 30 }, // bottom
        { 7, -10, 0, 50, 20, 20, 30 }, // left
        { 1, 20, 0, 40, 20, 30, 30 }, // top-right corner: the unchanged height wins
        { 1, 20, -10, 60, 30, 30, 20 }, // both scales 1.5
    };
    for (const Case &c : cases) {
        const TTrackGeometry g = TrackMath::Resize(Box(50, 40, 40, 20), c.mode, c.du, c.dv, false, steps);
        // Two cases share mode 1, so a failure there is labelled only by the mode.
        SCOPED_TRACE(c.mode);
        EXPECT_FLOAT_EQ(g.Width, c.w);
        EXPECT_FLOAT_EQ(g.Height, c.h);
        EXPECT_FLOAT_EQ(g.X - g.Width / 2, c.left);
        EXPECT_FLOAT_EQ(g.Y - g.Height / 2, c.top);
    }
}

TEST_F(TrackMathTest, ShiftResizesAboutTheCentreByTwiceTheMovement)
{
    // The right edge moves by 5 and the left edge by 5 the other way: the width is 40 + 2 × 5 and
    // the centre stays at (50, 40).
    const TTrackGeometry g = TrackMath::Resize(Box(50, 40, 40, 20), 5, 5, 0, true, steps);
    EXPECT_FLOAT_EQ(g.Width, 50);
    EXPECT_FLOAT_EQ(g.X, 50);
    EXPECT_FLOAT_EQ(g.Y, 40);
}

TEST_F(TrackMathTest, DraggingAcrossFlipsWithoutNegativeSize)
{
    // The right edge at 70 moves to 10, past the fixed left edge at 30, leaving a width of |10 −
    // 30| = 20 centred at 20.
    const TTrackGeometry g = TrackMath::Resize(Box(50, 40, 40, 20), 5, -60, 0, false, steps);
    EXPECT_FLOAT_EQ(g.Width, 20);
    EXPECT_FLOAT_EQ(g.X, 20); // left edge 30 stays; the box now lies left of it
}

TEST_F(TrackMathTest, TurnedBoxKeepsItsTurnedOppositeCorner)
{
    // Turned by 90: the unturned bottom-right corner (+20, +10) sits at (-10, +20).
    const TTrackGeometry start = Box(50, 40, 40, 20, 90);
    const TTrackGeometry g = TrackMath::Resize(start, 0, -10, -10, false, steps);
    ASSERT_FLOAT_EQ(g.Width, 50);
    ASSERT_FLOAT_EQ(g.Height, 25);
    // Fixed corner: centre + turned (25, 12.5) = (-12.5, 25).
    EXPECT_NEAR(g.X - 12.5, 50 - 10, 1e-4);
    EXPECT_NEAR(g.Y + 25, 40 + 20, 1e-4);
}

TEST_F(TrackMathTest, RotationStepsByDistanceOnA1024PixelScreen)
{
    // s = 1024 div 16 = 64: thresholds at 84, 148, 212 and 276 pixels.
    EXPECT_EQ(TrackMath::RotationStep(30, 1024, false), 15);
    // 30 < 84 gives 15, 100 < 148 gives 10, 200 < 212 gives 5, 250 < 276 gives 1, and 300 is past
    // every threshold, giving 0.1; the last flag forces 0.1 at any distance.
    EXPECT_EQ(TrackMath::RotationStep(100, 1024, false), 10);
    EXPECT_EQ(TrackMath::RotationStep(200, 1024, false), 5);
    EXPECT_EQ(TrackMath::RotationStep(250, 1024, false), 1);
    EXPECT_DOUBLE_EQ(TrackMath::RotationStep(300, 1024, false), 0.1);
    EXPECT_DOUBLE_EQ(TrackMath::RotationStep(30, 1024, true), 0.1);
    EXPECT_EQ(TrackMath::RotationStepCursor(15), TrackerCursorId::RotateStep15);
    EXPECT_EQ(TrackMath::RotationStepCursor(0.1), TrackerCursorId::RotateStepTenth);
}

TEST_F(TrackMathTest, RotationAngleSnapsToTheStep)
{
    // atan2(20.3, 29) is about 35 degrees, which rounds to 2 steps of 15, giving 30; (−1, 99) is
    // about 90.6 degrees, giving 90.
    EXPECT_DOUBLE_EQ(TrackMath::RotationAngle(QPointF(29, 29 * 0.7), 15), 30); // 35 deg
    EXPECT_DOUBLE_EQ(TrackMath::RotationAngle(QPointF(-1, 99), 15), 90);
    EXPECT_NEAR(TrackMath::RotationAngle(QPointF(99, 36.5), 0.1), 20.6, 1e-9); // atan2(37.5, 100)
}

TEST_F(TrackMathTest, ResizeCursorFollowsTheTurnedHandle)
{
    using namespace TrackerCursorId;
    // At 45 degrees the falling diagonal of corner 0 turns to vertical; mode 8 gets the Default
    // cursor.
    EXPECT_EQ(TrackMath::ResizeCursor(0, 0), SizeFalling);
    EXPECT_EQ(TrackMath::ResizeCursor(1, 0), SizeRising);
    EXPECT_EQ(TrackMath::ResizeCursor(4, 0), SizeVertical);
    EXPECT_EQ(TrackMath::ResizeCursor(5, 0), SizeHorizontal);
    EXPECT_EQ(TrackMath::ResizeCursor(5, 90), SizeVertical); // turned a quarter
    EXPECT_EQ(TrackMath::ResizeCursor(0, 45), SizeVertical);
    EXPECT_EQ(TrackMath::ResizeCursor(8, 0), Default);
}

TEST_F(TrackMathTest, HandlesSitOutsideTheBoxAndTurnAboutItsCentre)
{
    // Box edges lie at 30..70 and 30..50. Corner handles sit 7 pixels outside them, and rotation
    // handle 8 sits at x 95, which is 25 beyond the right edge and 45 from the centre.
    TScaler scaler; // 1 pixel per mm
    scaler.Reset(TCustomScaler::UnitDevice);
    const TAdjustHandles none {};
    THandlePixels h = TrackMath::ComputeHandles(Box(50, 40, 40, 20), scaler, none, 0);
    EXPECT_EQ(h.Rotated[0], QPoint(23, 23));
    EXPECT_EQ(h.Rotated[2], QPoint(77, 57));
    EXPECT_EQ(h.Rotated[5], QPoint(77, 40));
    EXPECT_EQ(h.Rotated[8], QPoint(95, 40));
    EXPECT_EQ(h.Bounds, QRect(QPoint(23, 23), QPoint(95, 57)));

    h = TrackMath::ComputeHandles(Box(50, 40, 40, 20, 90), scaler, none, 0);
    // Turned 90 degrees, the handle lies 45 below the centre, while Unrotated keeps the unturned
    // position.
    EXPECT_EQ(h.Rotated[8], QPoint(50, 85)); // the rotation handle points down
    EXPECT_EQ(h.Unrotated[8], QPoint(95, 40));
}

TEST_F(TrackMathTest, NearHandleToleranceIsAsymmetric)
{
    // An offset of −4 or +4 on both axes hits, while +5 on either axis misses.
    EXPECT_TRUE(TrackMath::NearHandle(QPoint(14, 14), QPoint(10, 10)));
    EXPECT_FALSE(TrackMath::NearHandle(QPoint(15, 10), QPoint(10, 10)));
    EXPECT_FALSE(TrackMath::NearHandle(QPoint(10, 15), QPoint(10, 10)));
    EXPECT_TRUE(TrackMath::NearHandle(QPoint(6, 6), QPoint(10, 10)));
}

TEST_F(TrackMathTest, CartesianAdjustIsClampedToItsRange)
{
    TAdjustHandle handle { false, 0.1f, 0, 0.5f, 0, -0.5f, 0.5f };
    const TTrackGeometry g = Box(50, 40, 40, 20);
    // Offsets from the centre are taken as fractions of the size: (58 − 50) / 40 = 0.2 and (35 −
    // 40) / 20 = −0.25. At (200, 200) both values clamp to 0.5, which maps back to 50 + 0.5 × 40 =
    // 70 and 40 + 0.5 × 20 = 50.
    TrackMath::DragAdjust(handle, g, 58, 35);
    EXPECT_FLOAT_EQ(handle.A, 0.2f);
    EXPECT_FLOAT_EQ(handle.B, -0.25f);
    TrackMath::DragAdjust(handle, g, 200, 200);
    EXPECT_FLOAT_EQ(handle.A, 0.5f);
    EXPECT_FLOAT_EQ(handle.B, 0.5f);
    const QPointF at = TrackMath::AdjustPosition(handle, g);
    EXPECT_DOUBLE_EQ(at.x(), 70);
    EXPECT_DOUBLE_EQ(at.y(), 50);
}

TEST_F(TrackMathTest, PolarAdjustTakesAngleAndRadius)
{
    TAdjustHandle handle { true, 0, 0, 1, 0, 0, 360 };
    const TTrackGeometry g = Box(0, 0, 20, 20);
    // The radius is 5 / 20 = 0.25 of the size, and an angle of −90 is brought into the 0..360
    // range as 270.
    TrackMath::DragAdjust(handle, g, 0, -5); // straight up: -90 raised to 270
    EXPECT_FLOAT_EQ(handle.B, 270);
    EXPECT_FLOAT_EQ(handle.A, 0.25f);
    const QPointF at = TrackMath::AdjustPosition(handle, g);
    EXPECT_NEAR(at.x(), 0, 1e-5);
    EXPECT_NEAR(at.y(), -5, 1e-5);

    // A range around 0: -90 stays -90 rather than wrapping to 270.
    TAdjustHandle around { true, 0, 0, 1, 0, -180, 180 };
    TrackMath::DragAdjust(around, g, 0, -5);
    EXPECT_FLOAT_EQ(around.B, -90);

    // Huge stored limits do not loop.
    TAdjustHandle huge { true, 0, 0, 1, 0, 1e30f, 2e30f };
    // Limits so large that adding 360 cannot change a float would never reach the range; the
    // result is the lower limit.
    TrackMath::DragAdjust(huge, g, 1, 1);
    EXPECT_FLOAT_EQ(huge.B, 1e30f);
}

} // namespace
