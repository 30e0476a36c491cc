/*
 * Unit tests for the numeric and geometry helpers: integer rounding with saturation, rotation
 * about a pivot through a transform and through 3x3 matrices, angle normalisation, decimal
 * rounding for display, rectangle containment and clamping, point-to-segment proximity, and the
 * change flags of the position types. Each test builds its inputs directly and shares no state
 * with the others. Results that are integers are compared exactly; results that come from
 * trigonometry are compared within tolerances.
 */
#include "core/DoublePoint.h"
#include "core/FloatPoint.h"
#include "core/Matrix3.h"
#include "core/Numeric.h"
#include "core/PYPos.h"
#include "core/PixPos.h"
#include "core/Rounding.h"
#include "core/Transform.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

// Ties go to the even neighbour, so 0.5 and 2.5 go down while 1.5 and 3.5 go up. Truncation drops
// the fraction toward zero, so -2.7 gives -2 rather than -3.
TEST(Rounding, HalfToEvenAndTruncation)
{
    EXPECT_EQ(RoundHalfEven(0.5), 0);
    EXPECT_EQ(RoundHalfEven(1.5), 2);
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(TruncToInt(-2.7), -2);
    EXPECT_EQ(TruncToInt(0.99), 0);
    // Out-of-range values saturate instead of wrapping.
    EXPECT_EQ(RoundHalfEven(1e300), 1 << 30);
    EXPECT_EQ(RoundHalfEven(-1e300), -(1 << 30));
    // NaN has no nearest integer, and the expected result is 0.
    EXPECT_EQ(RoundHalfEven(std::nan("")), 0);
}

TEST(Transform, RotatesClockwiseAboutThePivot)
{
    TTransform t;
    t.Reset();
    t.SetCenter(10, 10);
    // With y growing downward, +90 degrees takes (20,10), 10 to the right of the pivot (10,10), to
    // (10,20), 10 below it. That is clockwise on screen. A pure rotation keeps area, so the
    // determinant is 1.
    t.Rotate(90);
    const TDoublePoint p = t.Apply(20, 10);
    EXPECT_NEAR(p.X, 10.0, 1e-12);
    EXPECT_NEAR(p.Y, 20.0, 1e-12);
    EXPECT_NEAR(t.Determinant(), 1.0, 1e-12);
}

TEST(Transform, RotationsCompose)
{
    TTransform t;
    // Rotations accumulate: 30 then 60 make 90, which sends (1,0) to (0,1). Reset then restores
    // the identity.
    t.Rotate(30);
    t.Rotate(60);
    const TDoublePoint p = t.Apply(1, 0);
    EXPECT_NEAR(p.X, 0.0, 1e-12);
    EXPECT_NEAR(p.Y, 1.0, 1e-12);
    t.Reset();
    EXPECT_EQ(t.Apply(3, 4), DoublePoint(3, 4));
}

TEST(Transform, InverseOfForwardReturnsThePixel)
{
    for (double angle : { 0.0, 17.0, 90.0, 133.3, 271.0 }) {
        TTransform t;
        t.SetCenter(200, 150);
        t.Rotate(angle);
        for (QPoint start : { QPoint(0, 0), QPoint(350, 10), QPoint(201, 149), QPoint(-40, 500) }) {
            const TDoublePoint turned = t.Apply(start.x(), start.y());
            // The forward result is rounded to whole pixels before the inverse is applied, so up
            // to one pixel of error per axis is allowed. The cases include non-right angles, a
            // point next to the pivot and one with a negative x.
            const QPoint back = t.ApplyInverse(QPoint(RoundHalfEven(turned.X), RoundHalfEven(turned.Y)));
            EXPECT_LE(std::abs(back.x() - start.x()), 1) << angle;
            EXPECT_LE(std::abs(back.y() - start.y()), 1) << angle;
        }
    }
}

TEST(Matrix3, HelpersComposeLeftToRightOnThePoint)
{
    // Translate first, rotate next, scale last.
    TMatrix3 m = MatrixIdentity();
    MatrixTranslate(m, 1, 0);
    MatrixRotate(m, 90);
    MatrixScale(m, 2, 3);
    // Trace: (1,0) is translated to (2,0), rotated 90 degrees to (0,2), then scaled by (2,3) to
    // (0,6).
    const TFloatPoint p = MatrixApply(m, 1, 0);
    EXPECT_NEAR(p.X, 0.0f, 1e-6f);
    EXPECT_NEAR(p.Y, 6.0f, 1e-6f);

    TMatrix3 a = IdentityMatrix3;
    MatrixTranslate(a, 5, 7);
    // The identity leaves a unchanged and the zero matrix annihilates it; a translation by (5,7)
    // moves (1,1) to (6,8).
    EXPECT_EQ(MatrixMultiply(a, IdentityMatrix3), a);
    EXPECT_EQ(MatrixMultiply(a, ZeroMatrix3), ZeroMatrix3);
    const TFloatPoint q = MatrixApply(a, 1, 1);
    EXPECT_EQ(q, FloatPoint(6, 8));
}

TEST(PointRotation, ClockwiseOnThePageAndAngleLimited)
{
    const TFloatPoint v = RotateVector(FloatPoint(1, 0), 90);
    EXPECT_NEAR(v.X, 0.0f, 1e-6f);
    EXPECT_NEAR(v.Y, 1.0f, 1e-6f);
    // The looser tolerance allows for float error at coordinates around 10 to 20.
    const TFloatPoint p = RotatePointAround(FloatPoint(20, 10), FloatPoint(10, 10), 90);
    EXPECT_NEAR(p.X, 10.0f, 1e-5f);
    EXPECT_NEAR(p.Y, 20.0f, 1e-5f);
    // 450 degrees reduces to 90, -450 to -90.
    const TFloatPoint w = RotateVector(FloatPoint(1, 0), 450);
    EXPECT_NEAR(w.Y, 1.0f, 1e-6f);
    const TFloatPoint u = RotateVector(FloatPoint(1, 0), -450);
    EXPECT_NEAR(u.Y, -1.0f, 1e-6f);
    // Huge angles terminate.
    const TFloatPoint h = RotateVector(FloatPoint(1, 0), 3.0e38f);
    // Only finiteness is checked, because at 3e38 the spacing between adjacent floats far exceeds
    // 360, so no particular direction can be expected.
    EXPECT_TRUE(std::isfinite(h.X));
}

TEST(Numeric, NormalizeAngle)
{
    // Results lie in [0, 360): whole turns give 0, -90 is lifted to 270, and 725 drops two turns
    // to 5.
    EXPECT_EQ(NormalizeAngle(360), 0);
    EXPECT_EQ(NormalizeAngle(-90), 270);
    EXPECT_EQ(NormalizeAngle(725), 5);
    EXPECT_EQ(NormalizeAngle(-720), 0);
    EXPECT_EQ(NormalizeAngle(-1e-20), 0); // -1e-20 + 360 rounds to 360, which wraps to 0
    // For a magnitude this large the result must equal fmod, which is exact for doubles.
    EXPECT_EQ(NormalizeAngle(1e300), std::fmod(1e300, 360.0));
}

TEST(Numeric, RoundingForText)
{
    // 0.125 and 0.375 are exact binary ties, so half-to-even gives 12 and 38 hundredths.
    EXPECT_DOUBLE_EQ(RoundHundredths(0.125), 0.12);
    EXPECT_DOUBLE_EQ(RoundHundredths(0.375), 0.38);
    EXPECT_DOUBLE_EQ(RoundHundredths(-1.005), -1.0); // -100.49999... in binary
    EXPECT_DOUBLE_EQ(RoundForDisplay(1, 0.25), 0.3); // decimal tie away from zero
    EXPECT_DOUBLE_EQ(RoundForDisplay(1, -0.25), -0.3);
    EXPECT_DOUBLE_EQ(RoundForDisplay(1, 0.15), 0.1); // 0.1499999... in binary
    EXPECT_DOUBLE_EQ(RoundForDisplay(1, 12.3456), 12.3);
    // With no decimals, a tie rounds away from zero, so 0.5 becomes 1.
    EXPECT_DOUBLE_EQ(RoundForDisplay(0, 0.5), 1.0);
    EXPECT_DOUBLE_EQ(RoundForDisplay(1, 0.04), 0.0);
    // Rounding to two decimals can carry into a new digit: 999.999 becomes 1000.
    EXPECT_DOUBLE_EQ(RoundForDisplay(2, 999.999), 1000.0);
    // 15 significant digits win over the decimals.
    EXPECT_DOUBLE_EQ(RoundForDisplay(6, 123456789.123456789), 123456789.123457);
}

TEST(Numeric, RectanglesAndClamp)
{
    // The corners are swapped so that the top-left really is the smaller point.
    EXPECT_EQ(NormalizeRect(QRect(QPoint(10, 20), QPoint(2, 5))), QRect(QPoint(2, 5), QPoint(10, 20)));
    const QRect outer(QPoint(0, 0), QPoint(10, 10));
    // Containment is inclusive: a rectangle contains itself and one that ends on the shared edge
    // at 10. An edge at 11 or -1 fails.
    EXPECT_TRUE(RectContainsRect(outer, outer));
    EXPECT_TRUE(RectContainsRect(outer, QRect(QPoint(2, 2), QPoint(10, 3))));
    EXPECT_FALSE(RectContainsRect(outer, QRect(QPoint(2, 2), QPoint(11, 3))));
    EXPECT_FALSE(RectContainsRect(outer, QRect(QPoint(-1, 2), QPoint(5, 3))));
    // The argument order is (max, value, min). 1500 is cut to 1000 and -1500 raised to -1000,
    // while 12.5 passes through as a fraction.
    EXPECT_EQ(ClampValue(1000, 1500, -1000), 1000);
    EXPECT_EQ(ClampValue(1000, -1500, -1000), -1000);
    EXPECT_EQ(ClampValue(1000, 12.5, -1000), 12.5);
    EXPECT_DOUBLE_EQ(PointDistance(QPoint(0, 0), QPoint(3, 4)), 5.0);
    EXPECT_EQ(sign(-0.5f), -1);
    EXPECT_EQ(sign(0.0f), 0);
    EXPECT_EQ(sign(2.0f), 1);
}

TEST(Numeric, PointNearSegment)
{
    const QPoint a(100, 100);
    // A = B: up to tol - 1 to the right or below, up to tol to the left or above.
    EXPECT_TRUE(PointNearSegment(QPoint(104, 104), a, a, 5));
    EXPECT_FALSE(PointNearSegment(QPoint(105, 100), a, a, 5));
    EXPECT_FALSE(PointNearSegment(QPoint(100, 105), a, a, 5));
    EXPECT_TRUE(PointNearSegment(QPoint(95, 95), a, a, 5));
    EXPECT_FALSE(PointNearSegment(QPoint(94, 100), a, a, 5));
    // A horizontal segment: near within tol, not beyond the grown box.
    const QPoint b(200, 100);
    // At distance 4 the point is near on either side of the line; at 5 below, it is not.
    EXPECT_TRUE(PointNearSegment(QPoint(150, 104), a, b, 5));
    EXPECT_FALSE(PointNearSegment(QPoint(150, 105), a, b, 5));
    EXPECT_TRUE(PointNearSegment(QPoint(150, 96), a, b, 5));
    EXPECT_FALSE(PointNearSegment(QPoint(206, 100), a, b, 5));
    // A diagonal: a point on the box corner is still too far from the line.
    const QPoint c(200, 200);
    // (150,152) lies about 1.4 from the line y = x. (199,100) lies inside the grown box but about
    // 70 from the line.
    EXPECT_TRUE(PointNearSegment(QPoint(150, 152), a, c, 5));
    EXPECT_FALSE(PointNearSegment(QPoint(199, 100), a, c, 5));
    // Huge coordinates do not overflow.
    EXPECT_TRUE(PointNearSegment(QPoint(0, 1), QPoint(-2000000000, 0), QPoint(2000000000, 0), 5));
}

TEST(Positions, SettersMarkOnlyRealChanges)
{
    TPYPos pos;
    pos.SetX(10);
    pos.SetY(20);
    pos.SetWidth(4);
    pos.SetHeight(6);
    EXPECT_TRUE(pos.Changed);
    // X and Y are centres: Left = 10 - 4/2 = 8 and Top = 20 - 6/2 = 17.
    EXPECT_EQ(pos.Left(), 8);
    EXPECT_EQ(pos.Right(), 12);
    EXPECT_EQ(pos.Top(), 17);
    EXPECT_EQ(pos.Bottom(), 23);
    // After the flag is cleared by hand, setting equal values leaves it false; only a different
    // width raises it again.
    pos.Changed = false;
    pos.SetX(10);
    pos.SetHeight(6);
    EXPECT_FALSE(pos.Changed);
    pos.SetWidth(5);
    EXPECT_TRUE(pos.Changed);

    TPixPos pix;
    pix.SetAngle(0);
    pix.SetX(0);
    // Setting angle and x to 0 leaves the flag false, so a fresh TPixPos already holds those
    // values.
    EXPECT_FALSE(pix.Changed);
    pix.SetAngle(12.5f);
    EXPECT_TRUE(pix.Changed);
    pix.Changed = false;
    pix.SetHeight(3);
    EXPECT_TRUE(pix.Changed);
}
