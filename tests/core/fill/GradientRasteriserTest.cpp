#include "core/fill/GradientRasterisers.h"
#include "core/fill/GradientSurface.h"
#include "core/fill/Gradientpalette.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <gtest/gtest.h>

#include <vector>

using namespace FillColor;

namespace {

struct Band
{
    bool ellipse = false;
    std::vector<QPoint> points; // polygon corners, or the box's two corners
    TColor colour = 0;
};

class RecordingSurface : public GradientSurface
{
public:
    void fillPolygon(std::span<const QPoint> points, TColor colour) override
    {
        bands.push_back({ false, { points.begin(), points.end() }, colour });
    }
    void fillEllipse(int left, int top, int right, int bottom, TColor colour) override
    {
        bands.push_back({ true, { QPoint(left, top), QPoint(right, bottom) }, colour });
    }
    std::vector<Band> bands;
};

// Paints with QPainter (no antialiasing) so that pictures can be checked.
class ImageSurface : public GradientSurface
{
public:
    explicit ImageSurface(QImage &image)
        : m_painter(&image)
    {
        m_painter.setPen(Qt::NoPen);
    }
    void fillPolygon(std::span<const QPoint> points, TColor colour) override
    {
        m_painter.setBrush(toQColor(colour));
        m_painter.drawPolygon(QPolygon(QList<QPoint>(points.begin(), points.end())), Qt::OddEvenFill);
    }
    void fillEllipse(int left, int top, int right, int bottom, TColor colour) override
    {
        m_painter.setBrush(toQColor(colour));
        m_painter.drawEllipse(QRect(left, top, right - left, bottom - top));
    }
    static QColor toQColor(TColor c) { return QColor(colorRed(c), colorGreen(c), colorBlue(c)); }

private:
    QPainter m_painter;
};

int grey(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y));
}

QImage render(const std::function<void(GradientSurface &, const QRect &)> &draw, QSize size = { 200, 100 })
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    {
        ImageSurface surface(image);
        draw(surface, QRect(QPoint(0, 0), size));
    }
    return image;
}

} // namespace

TEST(GradientRasterisers, LinearBandsCountAndDirection)
{
    TGradientpalette palette;
    RecordingSurface surface;
    // Box 200 + 2 wide at angle 0, step 2: 101 bands.
    DrawLinearGradient(surface, QRect(10, 20, 200, 100), palette, 0, 0, 2);
    ASSERT_EQ(surface.bands.size(), 101u);
    EXPECT_EQ(palette.Count(), 256); // restored
    const Band &first = surface.bands.front();
    ASSERT_EQ(first.points.size(), 4u);
    // Starts at the widened box's top-left corner, offset by the rectangle.
    EXPECT_EQ(first.points[0], QPoint(9, 19));
    EXPECT_EQ(first.points[3], QPoint(9, 121));
    EXPECT_EQ(first.colour, Black);
    EXPECT_EQ(surface.bands.back().colour, White);
    EXPECT_EQ(surface.bands.back().points[1], QPoint(211, 19));
    // Colours get lighter band by band.
    for (size_t i = 1; i < surface.bands.size(); ++i)
        EXPECT_GE(colorRed(surface.bands[i].colour), colorRed(surface.bands[i - 1].colour));
}

TEST(GradientRasterisers, BandCountNeverExceedsThePaletteCount)
{
    TGradientpalette palette;
    palette.SetCount(10);
    RecordingSurface surface;
    DrawLinearGradient(surface, QRect(0, 0, 500, 50), palette, 0, 0, 1);
    EXPECT_EQ(surface.bands.size(), 10u);
    surface.bands.clear();
    DrawRectGradient(surface, QRect(0, 0, 500, 500), palette, 0, 0, 0, 0, 1);
    EXPECT_EQ(surface.bands.size(), 10u);
    EXPECT_EQ(palette.Count(), 10);
}

TEST(GradientRasterisers, TargetNarrowerThanTheStepDrawsNoBands)
{
    TGradientpalette palette;
    palette.SetMargin(0.1);
    RecordingSurface surface;
    DrawLinearGradient(surface, QRect(0, 0, 0, 0), palette, 0, 0, 3); // box 2 wide
    DrawRadialGradient(surface, QRect(0, 0, 1, 1), palette, 0, 0, 0, 2);
    DrawRectGradient(surface, QRect(0, 0, 1, 1), palette, 0, 0, 0, 0, 5);
    EXPECT_TRUE(surface.bands.empty());
    EXPECT_EQ(palette.Count(), 256);
    EXPECT_EQ(palette.Margin(), 0.1);
}

TEST(GradientRasterisers, RadialRingsShrinkTowardsTheLastColour)
{
    TGradientpalette palette;
    RecordingSurface surface;
    DrawRadialGradient(surface, QRect(0, 0, 100, 60), palette, 0, 0, 0, 2);
    // Centre (50, 30), far corner (100, 60): radius 58, 29 rings.
    ASSERT_EQ(surface.bands.size(), 29u);
    const Band &outer = surface.bands.front();
    EXPECT_TRUE(outer.ellipse);
    EXPECT_EQ(outer.points[0], QPoint(50 - 60, 30 - 60));
    EXPECT_EQ(outer.points[1], QPoint(50 + 60, 30 + 60));
    EXPECT_EQ(outer.colour, Black);
    EXPECT_EQ(surface.bands.back().colour, White);
    for (size_t i = 1; i < surface.bands.size(); ++i)
        EXPECT_GT(surface.bands[i].points[0].x(), surface.bands[i - 1].points[0].x());
}

TEST(GradientRasterisers, ConicalUsesAtMost91MirroredSectors)
{
    TGradientpalette palette;
    RecordingSurface surface;
    DrawConicalGradient(surface, QRect(0, 0, 80, 80), palette, 0, 0, 0);
    ASSERT_EQ(surface.bands.size(), 2u * 91);
    EXPECT_EQ(surface.bands.front().colour, Black);
    EXPECT_EQ(surface.bands.back().colour, White);
    EXPECT_EQ(palette.Count(), 256);
}

TEST(GradientRasterisers, LinearAnglesTurnClockwise)
{
    TGradientpalette palette;
    const QImage at0 = render([&](auto &s, auto r) { DrawLinearGradient(s, r, palette, 0, 0, 1); });
    EXPECT_LT(grey(at0, 2, 50), 20);
    EXPECT_GT(grey(at0, 197, 50), 235);
    EXPECT_EQ(grey(at0, 100, 2), grey(at0, 100, 97));

    const QImage at90 = render([&](auto &s, auto r) { DrawLinearGradient(s, r, palette, 90, 0, 1); });
    EXPECT_LT(grey(at90, 100, 1), 20);
    EXPECT_GT(grey(at90, 100, 98), 235);
    EXPECT_NEAR(grey(at90, 2, 50), grey(at90, 197, 50), 3);

    const QImage at45
        = render([&](auto &s, auto r) { DrawLinearGradient(s, r, palette, 45, 0, 1); }, QSize(100, 100));
    EXPECT_LT(grey(at45, 1, 1), 20);
    EXPECT_GT(grey(at45, 98, 98), 235);
    EXPECT_NEAR(grey(at45, 98, 1), grey(at45, 1, 98), 6);

    for (const QImage *image : { &at0, &at90, &at45 })
        for (int y = 0; y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x)
                ASSERT_NE(image->pixel(x, y), QColor(Qt::magenta).rgb()) << x << "," << y;
}

TEST(GradientRasterisers, OffsetsMoveTheCentre)
{
    TGradientpalette palette;
    // Offsets are fractions of the width for both axes: 0.25 x 200 = 50.
    const QImage radial
        = render([&](auto &s, auto r) { DrawRadialGradient(s, r, palette, 0.25, 0.25, 0, 1); });
    EXPECT_GT(grey(radial, 150, 99), 240);
    EXPECT_LT(grey(radial, 0, 0), 40);
    EXPECT_LT(grey(radial, 100, 50), grey(radial, 150, 99));

    const QImage square
        = render([&](auto &s, auto r) { DrawRectGradient(s, r, palette, -0.25, 0, 0, 0, 1); });
    EXPECT_GT(grey(square, 50, 50), 240);
    EXPECT_LT(grey(square, 199, 50), 40);
    // Concentric squares: equal distance along both axes gives the same colour.
    EXPECT_EQ(grey(square, 50 + 30, 50), grey(square, 50, 50 + 30));

    const QImage cone = render([&](auto &s, auto r) { DrawConicalGradient(s, r, palette, 0, 0, 0); });
    // First colour along the angle (to the right), last one opposite.
    EXPECT_LT(grey(cone, 190, 50), 30);
    EXPECT_GT(grey(cone, 10, 50), 225);
    EXPECT_NEAR(grey(cone, 100, 5), grey(cone, 100, 95), 6);
}

TEST(GradientRasterisers, DoubleLinearMirrorsAboutTheMiddle)
{
    TGradientpalette palette;
    RecordingSurface surface;
    DrawDoubleLinearGradient(surface, QRect(0, 0, 98, 40), palette, 0, 0, 1);
    ASSERT_EQ(surface.bands.size(), 100u);
    EXPECT_EQ(surface.bands.front().colour, Black);
    EXPECT_EQ(surface.bands.back().colour, Black);
    EXPECT_EQ(surface.bands[49].colour, White);
    EXPECT_EQ(surface.bands[50].colour, White);
    for (size_t i = 0; i < 50; ++i)
        EXPECT_EQ(surface.bands[i].colour, surface.bands[99 - i].colour);
}
