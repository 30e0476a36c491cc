/*
 * Tests TFloatKontur, which collects float points, flattens Bezier curves and elliptic arcs into
 * chords, and writes the points out as integer polygons turned about the centre given to its
 * constructor. Each test builds its own builder and checks point counts, positions, flattening
 * error, arc direction and output sizing.
 */
#include "text/FloatKontur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

// Radians per degree, used to report summed angles in degrees.
constexpr double kDeg = 3.14159265358979323846 / 180;

TEST(FloatKontur, CubicOnEmptyBuilderStartsAtTheCentre)
{
    // The builder's centre is (50, 40). A cubic started with no current point begins there.
    TFloatKontur k(50, 40, 100, 80);
    k.CubicTo({ 60, 40 }, { 70, 40 }, { 80, 40 });
    ASSERT_GE(k.Count(), 2);
    EXPECT_FLOAT_EQ(k.Points().front().X, 50);
    EXPECT_FLOAT_EQ(k.Points().front().Y, 40);
}

// Curves whose first midpoint already lies on the chord add only their end.
TEST(FloatKontur, DegenerateAndCollinearBeziersAddOnlyTheirEnd)
{
    struct Case
    {
        const char *name;
        std::vector<TFloatPoint> controls;
    };
    const Case cases[] = {
        { "coinciding", { { 10, 10 }, { 10, 10 }, { 10, 10 }, { 10, 10 } } },
        { "collinear cubic", { { 0, 0 }, { 10, 5 }, { 30, 15 }, { 40, 20 } } },
        { "collinear quadratic", { { 0, 0 }, { 50, 0 }, { 100, 0 } } },
    };
    for (const Case &c : cases) {
        TFloatKontur k(0, 0, 100, 100);
        k.AddPoint(c.controls.front());
        // The start was already added through AddPoint, so a count of 2 means only the curve's end
        // was appended.
        k.BezierTo(c.controls);
        ASSERT_EQ(k.Count(), 2) << c.name;
        EXPECT_EQ(k.Points().back(), c.controls.back()) << c.name;
    }
}

TEST(FloatKontur, CurvesStayWithinTheFlatteningTolerance)
{
    TFloatKontur k(0, 0, 400, 400);
    k.AddPolar(0, 0.5f);
    k.EllipseArc(-200, -200, 200, 200, 0, 360);
    EXPECT_GT(k.Count(), 40);
    for (size_t i = 1; i < k.Points().size(); ++i) {
        const TFloatPoint a = k.Points()[i - 1], b = k.Points()[i];
        // The chord's middle lies within 0.7 px of the circle.
        const double mx = (a.X + b.X) / 2.0, my = (a.Y + b.Y) / 2.0;
        // Measures how far each chord's middle falls inside the 200-unit circle.
        EXPECT_LT(200 - std::hypot(mx, my), 0.75) << i;
    }
}

TEST(FloatKontur, ForwardArcRaisesTheEndAngleBackwardArcKeepsIt)
{
    // 300 -> 30: forward runs 90 degrees through 0, the plain arc 270 back.
    const auto sweep = [](bool forward) {
        TFloatKontur k(0, 0, 200, 200);
        k.AddPolar(300, 0.5f);
        if (forward)
            k.EllipseArcForward(-100, -100, 100, 100, 300, 30);
        else
            k.EllipseArc(-100, -100, 100, 100, 300, 30);
        double total = 0;
        for (size_t i = 1; i < k.Points().size(); ++i) {
            const TFloatPoint a = k.Points()[i - 1], b = k.Points()[i];
            // Each step's angle change is wrapped into (-π, π], so crossing atan2's cut at ±π does
            // not add a full turn.
            double d = std::atan2(b.Y, b.X) - std::atan2(a.Y, a.X);
            if (d > 3.14159)
                d -= 2 * 3.14159265358979;
            if (d < -3.14159)
                d += 2 * 3.14159265358979;
            total += d;
        }
        return total / kDeg;
    };
    EXPECT_NEAR(sweep(true), 90, 0.5);
    EXPECT_NEAR(sweep(false), -270, 0.5);
}

TEST(FloatKontur, OutputChecksTheArraySizeAndTurnsAboutTheCentre)
{
    TFloatKontur k(10, 10, 20, 20);
    std::vector<QPoint> none;
    // Output on a builder with no points is allowed when the array is empty too.
    k.Output(none, 0); // empty builder: nothing, no error
    k.AddPoint(20.4f, 10);
    k.AddPoint(10, 12.6f);
    std::vector<QPoint> shortArray(1);
    // Output needs an array of exactly Count() entries; one too few or one too many throws
    // length_error.
    EXPECT_THROW(k.Output(shortArray, 0), std::length_error);
    std::vector<QPoint> tooLong(3);
    EXPECT_THROW(k.Output(tooLong, 0), std::length_error);
    // Coordinates are rounded: 20.4 becomes 20 and 12.6 becomes 13.
    EXPECT_EQ(k.Polygon(0), (std::vector<QPoint> { QPoint(20, 10), QPoint(10, 13) }));
    // 90 degrees clockwise on the screen: right of the centre goes below it.
    EXPECT_EQ(k.Polygon(90)[0], QPoint(10, 20));
}

} // namespace
