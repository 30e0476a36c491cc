/*
 * Checks TFillData's defaults, angle wrapping, Dirty flag, bitmap reset, Assign and side shades,
 * and TRGBHSL conversions between RGB bytes and hue, saturation and lightness in 0..1. Dirty marks
 * a cached gradient picture as out of date: changes to the gradient's shape set it, while a plain
 * colour change does not. Side shades are derived through TRGBHSL from the fill's base colour, so
 * both groups of tests rest on the same HSL model.
 */
#include "core/fill/FillData.h"
#include "core/fill/RGBHSL.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace FillColor;

namespace {
} // namespace

TEST(FillData, NewFillIsNoneBlueLinearBlackToWhite)
{
    // A new fill has kind none, a linear gradient with stops at 0 and 100, 256 palette steps,
    // margin 0, angle 0 and a 1 x 1 bitmap, and starts dirty.
    TFillData fill;
    EXPECT_EQ(fill.Kind(), fkNone);
    EXPECT_EQ(fill.Color(), 0xFF0000u);
    EXPECT_EQ(fill.GradientTyp(), gtLinear);
    ASSERT_EQ(fill.Palette().EntryCount(), 2);
    EXPECT_EQ(fill.Palette().Entry(0)->Position(), 0);
    EXPECT_EQ(fill.Palette().Entry(0)->Color(), Black);
    EXPECT_EQ(fill.Palette().Entry(1)->Position(), 100);
    EXPECT_EQ(fill.Palette().Entry(1)->Color(), White);
    EXPECT_EQ(fill.Palette().Count(), 256);
    EXPECT_EQ(fill.Palette().Margin(), 0.0);
    EXPECT_EQ(fill.Winkel(), 0.0f);
    EXPECT_EQ(fill.Bitmap().size(), QSize(1, 1));
    EXPECT_TRUE(fill.Dirty);
}

TEST(FillData, WinkelIsKeptWithinZeroTo360)
{
    const struct
    {
        float in, out;
    } cases[] = { { -30, 330 }, { 725, 5 }, { 360, 360 }, { 720, 360 }, { -360, 0 }, { -720, 0 }, { 0, 0 },
        { 359.5f, 359.5f } };
    for (const auto &c : cases) {
        TFillData fill;
        fill.SetWinkel(c.in);
        EXPECT_FLOAT_EQ(fill.Winkel(), c.out) << "input " << c.in;
    }
    TFillData fill;
    // NaN becomes 0, and a huge value still ends up inside 0..360.
    fill.SetWinkel(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(fill.Winkel(), 0.0f);
    fill.SetWinkel(3.0e38f);
    EXPECT_GE(fill.Winkel(), 0.0f);
    EXPECT_LE(fill.Winkel(), 360.0f);
}

TEST(FillData, SetColorAloneKeepsTheGradientCacheValid)
{
    TFillData fill;
    fill.SetKind(fkGradient);
    fill.Dirty = false;
    // SetColor touches only the solid colour, so the cached gradient stays valid.
    fill.SetColor(0x123456);
    EXPECT_FALSE(fill.Dirty);
    EXPECT_EQ(fill.Color(), 0x123456u);

    const std::function<void(TFillData &)> gradientChanges[] = {
        [](TFillData &f) { f.SetGradientTyp(gtRadial); },
        [](TFillData &f) { f.SetAbstandX(0.1f); },
        [](TFillData &f) { f.SetAbstandY(-0.1f); },
        [](TFillData &f) { f.SetWinkel(45); },
        [](TFillData &f) { f.SetRandabstand(0.2f); },
        [](TFillData &f) { f.Palette().Entry(1)->SetColor(clRed); },
        [](TFillData &f) { f.Palette().Entry(0)->SetPosition(5); },
        [](TFillData &f) { f.Palette().AddEntry(50, clRed); },
        [](TFillData &f) { f.Palette().SetCount(12); },
        [](TFillData &f) { f.SetKind(fkGradient); },
    };
    // Every change listed alters the gradient picture and must set Dirty, including
    // SetKind(fkGradient) on a fill that is already a gradient.
    for (size_t i = 0; i < std::size(gradientChanges); ++i) {
        fill.Dirty = false;
        gradientChanges[i](fill);
        EXPECT_TRUE(fill.Dirty) << "change " << i;
    }
}

TEST(FillData, SolidOrNoneDropsTheCachedBitmap)
{
    TFillData fill;
    QImage picture(20, 10, QImage::Format_RGB888);
    picture.fill(Qt::red);
    fill.SetBitmap(picture);
    fill.SetKind(fkBitmap);
    EXPECT_EQ(fill.Bitmap().size(), QSize(20, 10));
    // Leaving bitmap for solid drops the picture back to 1 x 1.
    fill.SetKind(fkSolid);
    EXPECT_EQ(fill.Bitmap().size(), QSize(1, 1));
}

TEST(FillData, AssignCopiesEverythingAndMarksDirty)
{
    TFillData source;
    source.SetKind(fkGradient);
    source.SetColor(0x00FF00);
    source.SetGradientTyp(gtKegel);
    source.SetAbstandX(0.25f);
    source.SetAbstandY(-0.125f);
    source.SetWinkel(30);
    source.SetRandabstand(0.1f);
    source.Palette().AddEntry(40, clRed);
    source.Palette().SetCount(17);

    TFillData copy;
    copy.Dirty = false;
    // Assign copies every field, including palette count and stops, and marks the copy dirty.
    copy.Assign(source);
    EXPECT_TRUE(copy.Dirty);
    EXPECT_EQ(copy.Kind(), fkGradient);
    EXPECT_EQ(copy.Color(), 0x00FF00u);
    EXPECT_EQ(copy.GradientTyp(), gtKegel);
    EXPECT_EQ(copy.AbstandX(), 0.25f);
    EXPECT_EQ(copy.AbstandY(), -0.125f);
    EXPECT_EQ(copy.Winkel(), 30.0f);
    EXPECT_EQ(copy.Randabstand(), 0.1f);
    EXPECT_EQ(copy.Palette().Count(), 17);
    ASSERT_EQ(copy.Palette().EntryCount(), 3);
    EXPECT_EQ(copy.Palette().Entry(1)->Color(), clRed);

    // The copy's stops are its own: changing them marks the copy, not the source.
    source.Dirty = false;
    copy.Palette().Entry(1)->SetColor(White);
    EXPECT_FALSE(source.Dirty);
    EXPECT_EQ(source.Palette().Entry(1)->Color(), clRed);
}

TEST(FillData, SideShadesFollowTheBaseColour)
{
    TFillData fill;
    // Kinds without a usable colour get fixed greys: Silver for the dark shade and Gray for the
    // light one.
    EXPECT_EQ(fill.SideShade(true), Silver);
    fill.SetKind(fkBitmap);
    EXPECT_EQ(fill.SideShade(false), Gray);

    fill.SetKind(fkSolid);
    fill.SetColor(clRed); // H 0, S 1, L 0.5
    // Pure red (L 0.5, S 1) gives a dark shade of L 0.3, S 0.4 with the same hue, and a light
    // shade of L 0.4, S 0.5.
    TRGBHSL dark(fill.SideShade(true));
    EXPECT_NEAR(dark.Lightness(), 0.3, 0.01);
    EXPECT_NEAR(dark.Saturation(), 0.4, 0.01);
    EXPECT_NEAR(dark.Hue(), 0.0, 0.01);
    TRGBHSL light(fill.SideShade(false));
    EXPECT_NEAR(light.Lightness(), 0.4, 0.01);
    EXPECT_NEAR(light.Saturation(), 0.5, 0.01);

    // A gradient takes its first stop's colour.
    fill.SetKind(fkGradient);
    // With the first stop at (0, 128, 0) the shade keeps a hue of 1/3 and again gets L 0.3.
    fill.Palette().Entry(0)->SetColor(makeColor(0, 128, 0));
    TRGBHSL green(fill.SideShade(true));
    EXPECT_NEAR(green.Hue(), 1.0 / 3.0, 0.01);
    EXPECT_NEAR(green.Lightness(), 0.3, 0.01);
}

TEST(RGBHSL, ConvertsKnownColoursBothWays)
{
    const struct
    {
        TColor colour;
        double h, s, l;
    } cases[] = {
        { makeColor(255, 0, 0), 0.0, 1.0, 0.5 },
        { makeColor(0, 255, 0), 1.0 / 3, 1.0, 0.5 },
        { makeColor(0, 0, 255), 2.0 / 3, 1.0, 0.5 },
        { makeColor(255, 255, 255), 0.0, 0.0, 1.0 },
        { makeColor(128, 128, 128), 0.0, 0.0, 128 / 255.0 },
        { makeColor(255, 0, 128), 0.9163, 1.0, 0.5 },
        { makeColor(51, 102, 153), 7.0 / 12, 0.5, 0.4 },
    };
    for (const auto &c : cases) {
        TRGBHSL fromRgb(c.colour);
        EXPECT_NEAR(fromRgb.Hue(), c.h, 1e-3) << std::hex << c.colour;
        EXPECT_NEAR(fromRgb.Saturation(), c.s, 1e-3) << std::hex << c.colour;
        EXPECT_NEAR(fromRgb.Lightness(), c.l, 1e-3) << std::hex << c.colour;
        // Setting the HSL values back must give the same bytes.
        TRGBHSL fromHsl(0);
        fromHsl.SetLightness(fromRgb.Lightness());
        fromHsl.SetSaturation(fromRgb.Saturation());
        fromHsl.SetHue(fromRgb.Hue());
        EXPECT_EQ(fromHsl.Color(), c.colour) << std::hex << c.colour;
    }
}

TEST(RGBHSL, SettingOneByteUpdatesTheOthers)
{
    TRGBHSL c(0);
    // Each byte setter recomputes H, S and L. Red 255 gives L 0.5, S 1, and adding blue gives
    // magenta with hue 5/6.
    c.SetRed(255);
    EXPECT_DOUBLE_EQ(c.Lightness(), 0.5);
    EXPECT_DOUBLE_EQ(c.Saturation(), 1.0);
    c.SetBlue(255);
    EXPECT_NEAR(c.Hue(), 5.0 / 6, 1e-9);
    // Lightness 0.2 at saturation 1 scales the two lit channels to 0.4 * 255 = 102.
    c.SetLightness(0.2);
    EXPECT_EQ(c.Red(), 102);
    EXPECT_EQ(c.Green(), 0);
    EXPECT_EQ(c.Blue(), 102);
}
