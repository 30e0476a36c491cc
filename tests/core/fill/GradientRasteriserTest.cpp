/*
 * Tests for the gradient rasterisers, for GradientShadings and for BandStops. The rasterisers draw
 * a gradient as bands of flat colour through the GradientSurface interface. RecordingSurface keeps
 * each band's geometry and colour so counts and order can be checked, and ImageSurface paints the
 * bands with QPainter so pixels can be tested. GradientShadings turns the same gradient into
 * polygons filled with QGradients, and its pictures are compared pixel by pixel against the
 * rasterised bands. BandStops reduces band colours and edges to a few gradient stops, which are
 * checked against every band within a tolerance.
 */
#include "core/fill/GradientRasterisers.h"
#include "core/fill/GradientShading.h"
#include "core/fill/GradientSurface.h"
#include "core/fill/Gradientpalette.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace FillColor;

namespace {

// One recorded band. For an ellipse, points holds the bounding box's top-left and bottom-right
// corners.
struct Band
{
    bool ellipse = false;
    std::vector<QPoint> points; // polygon corners, or the box's two corners
    TColor colour = 0;
};

// Draws nothing: it only appends each fill call as a Band, in call order, so tests can count bands
// and compare positions and colours.
class RecordingSurface : public GradientSurface
{
public:
    void FillPolygon(std::span<const QPoint> points, TColor colour) override
    {
        bands.push_back({ false, { points.begin(), points.end() }, colour });
    }
    void FillEllipse(int left, int top, int right, int bottom, TColor colour) override
    {
        bands.push_back({ true, { QPoint(left, top), QPoint(right, bottom) }, colour });
    }
    std::vector<Band> bands;
};

// Paints with QPainter (no antialiasing) so that pictures can be checked.
class ImageSurface : public GradientSurface
{
public:
    // The pen is turned off so that only the brush paints. A stroked outline would widen each band
    // and overlap its neighbours.
    explicit ImageSurface(QImage &image)
        : m_painter(&image)
    {
        m_painter.setPen(Qt::NoPen);
    }
    void FillPolygon(std::span<const QPoint> points, TColor colour) override
    {
        m_painter.setBrush(toQColor(colour));
        m_painter.drawPolygon(QPolygon(QList<QPoint>(points.begin(), points.end())), Qt::OddEvenFill);
    }
    void FillEllipse(int left, int top, int right, int bottom, TColor colour) override
    {
        m_painter.setBrush(toQColor(colour));
        m_painter.drawEllipse(QRect(left, top, right - left, bottom - top));
    }
    // Drops any bits of TColor beyond its red, green and blue parts and builds an opaque QColor
    // from them.
    static QColor toQColor(TColor c) { return QColor(colorRed(c), colorGreen(c), colorBlue(c)); }

private:
    QPainter m_painter;
};

// Grey level 0..255 of a pixel. The default palette runs from black to white, so this measures how
// far along the gradient the pixel lies.
int greyAt(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y));
}

// The image is first filled with magenta, which no tested palette contains, so pixels the
// rasteriser missed can be found. The surface sits in an inner scope so that its QPainter ends
// before the image is returned.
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
    // The box grows by one pixel on each side, so 200 becomes 202 wide. With step 2 that gives 202
    // / 2 = 101 bands.
    ASSERT_EQ(surface.bands.size(), 101u);
    EXPECT_EQ(palette.Count(), 256); // restored
    const Band &first = surface.bands.front();
    ASSERT_EQ(first.points.size(), 4u);
    // Starts at the widened box's top-left corner, offset by the rectangle.
    EXPECT_EQ(first.points[0], QPoint(9, 19));
    // The left edge runs from y 19 to 121, the original 20..120 widened by one pixel each way.
    EXPECT_EQ(first.points[3], QPoint(9, 121));
    EXPECT_EQ(first.colour, Black);
    EXPECT_EQ(surface.bands.back().colour, White);
    // The last band ends at x 211, which is 210 plus the one-pixel widening.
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
    // 500 pixels at step 1 would give about 502 bands, but the palette's 10 colours cap the count
    // at 10.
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
    // A zero-sized rectangle widens to a box 2 wide, narrower than step 3. Each call must then
    // draw nothing and leave the palette's count and margin as they were.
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
    // The outer ring reaches radius 60, one step past the computed 58, so the corners are still
    // covered.
    EXPECT_EQ(outer.points[0], QPoint(50 - 60, 30 - 60));
    EXPECT_EQ(outer.points[1], QPoint(50 + 60, 30 + 60));
    EXPECT_EQ(outer.colour, Black);
    EXPECT_EQ(surface.bands.back().colour, White);
    // Each ring's left edge lies right of the one before, so the rings shrink while the colour
    // moves towards white.
    for (size_t i = 1; i < surface.bands.size(); ++i)
        EXPECT_GT(surface.bands[i].points[0].x(), surface.bands[i - 1].points[0].x());
}

TEST(GradientRasterisers, ConicalUsesAtMost91MirroredSectors)
{
    TGradientpalette palette;
    RecordingSurface surface;
    DrawConicalGradient(surface, QRect(0, 0, 80, 80), palette, 0, 0, 0);
    // Each of the 91 sectors is drawn twice, once on each side of the mirror line.
    ASSERT_EQ(surface.bands.size(), 2u * 91);
    EXPECT_EQ(surface.bands.front().colour, Black);
    EXPECT_EQ(surface.bands.back().colour, White);
    EXPECT_EQ(palette.Count(), 256);
}

TEST(GradientRasterisers, LinearAnglesTurnClockwise)
{
    TGradientpalette palette;
    // At angle 0 the gradient runs left to right and is constant down each column.
    const QImage at0 = render([&](auto &s, auto r) { DrawLinearGradient(s, r, palette, 0, 0, 1); });
    EXPECT_LT(greyAt(at0, 2, 50), 20);
    EXPECT_GT(greyAt(at0, 197, 50), 235);
    EXPECT_EQ(greyAt(at0, 100, 2), greyAt(at0, 100, 97));

    // At angle 90 it runs top to bottom. With y pointing down, growing angles turn clockwise on
    // screen.
    const QImage at90 = render([&](auto &s, auto r) { DrawLinearGradient(s, r, palette, 90, 0, 1); });
    EXPECT_LT(greyAt(at90, 100, 1), 20);
    EXPECT_GT(greyAt(at90, 100, 98), 235);
    EXPECT_NEAR(greyAt(at90, 2, 50), greyAt(at90, 197, 50), 3);

    const QImage at45
        = render([&](auto &s, auto r) { DrawLinearGradient(s, r, palette, 45, 0, 1); }, QSize(100, 100));
    EXPECT_LT(greyAt(at45, 1, 1), 20);
    EXPECT_GT(greyAt(at45, 98, 98), 235);
    EXPECT_NEAR(greyAt(at45, 98, 1), greyAt(at45, 1, 98), 6);

    // No magenta may remain: every pixel of the target is covered by some band at every angle.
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
    EXPECT_GT(greyAt(radial, 150, 99), 240);
    EXPECT_LT(greyAt(radial, 0, 0), 40);
    EXPECT_LT(greyAt(radial, 100, 50), greyAt(radial, 150, 99));

    const QImage square
        = render([&](auto &s, auto r) { DrawRectGradient(s, r, palette, -0.25, 0, 0, 0, 1); });
    EXPECT_GT(greyAt(square, 50, 50), 240);
    EXPECT_LT(greyAt(square, 199, 50), 40);
    // Concentric squares: equal distance along both axes gives the same colour.
    EXPECT_EQ(greyAt(square, 50 + 30, 50), greyAt(square, 50, 50 + 30));

    const QImage cone = render([&](auto &s, auto r) { DrawConicalGradient(s, r, palette, 0, 0, 0); });
    // First colour along the angle (to the right), last one opposite.
    EXPECT_LT(greyAt(cone, 190, 50), 30);
    EXPECT_GT(greyAt(cone, 10, 50), 225);
    // Points above and below the centre make equal angles with the axis, so their colours nearly
    // match.
    EXPECT_NEAR(greyAt(cone, 100, 5), greyAt(cone, 100, 95), 6);
}

TEST(GradientRasterisers, DoubleLinearMirrorsAboutTheMiddle)
{
    TGradientpalette palette;
    RecordingSurface surface;
    // Width 98 widens to 100 pixels, giving 100 bands at step 1. The colours run black to white
    // towards the middle and back again.
    DrawDoubleLinearGradient(surface, QRect(0, 0, 98, 40), palette, 0, 0, 1);
    ASSERT_EQ(surface.bands.size(), 100u);
    EXPECT_EQ(surface.bands.front().colour, Black);
    EXPECT_EQ(surface.bands.back().colour, Black);
    EXPECT_EQ(surface.bands[49].colour, White);
    EXPECT_EQ(surface.bands[50].colour, White);
    for (size_t i = 0; i < 50; ++i)
        EXPECT_EQ(surface.bands[i].colour, surface.bands[99 - i].colour);
}

namespace {

// The shadings of a gradient painted by Qt's own rasteriser, the way a PDF
// viewer paints the page's shadings.
QImage renderShadings(const std::vector<GradientShadingPiece> &pieces, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    // Qt's own gradient brush paints each piece, clipped to the image, so gaps between pieces stay
    // magenta and raise the difference count.
    QPainter painter(&image);
    painter.setClipRect(QRect(QPoint(0, 0), size));
    for (const GradientShadingPiece &piece : pieces) {
        QPainterPath area;
        area.addPolygon(piece.area);
        painter.fillPath(area, QBrush(piece.gradient));
    }
    return image;
}

// One configuration compared below. winkel is the angle in degrees, abstandX/Y are the centre
// offsets, count is the palette count and so the number of bands, and stops are (position, colour)
// palette entries.
struct ShadingCase
{
    const char *name;
    TGradienttyp typ;
    double winkel;
    double abstandX, abstandY;
    double margin;
    int count; // bands
    std::vector<std::pair<int, TColor>> stops;
};

} // namespace

// Every kind that has a smooth shading puts the rasteriser's colours where the
// rasteriser puts them: a handful of pixels along band edges may differ, as
// the two place edges on different grids, but no area does.
TEST(GradientShadings, MatchTheRasterisedBands)
{
    const std::vector<std::pair<int, TColor>> twoStops { { 0, 0x7F3F00 }, { 100, 0xC0E0FF } };
    const std::vector<std::pair<int, TColor>> threeStops { { 0, 0x0000FF }, { 30, 0xFFFFFF }, { 100, 0x003000 } };
    // The cases mix two- and three-stop palettes, turned angles, margins, off-centre offsets, and
    // palette counts so small that the bands show.
    const ShadingCase cases[] = {
        { "linear", gtLinear, 0, 0, 0, 0, 256, twoStops },
        { "linear turned", gtLinear, 30, 0, 0, 0, 256, threeStops },
        { "linear upright", gtLinear, 90, 0, 0, 0, 256, twoStops },
        { "linear backwards", gtLinear, 200, 0, 0, 0.2, 256, threeStops },
        { "linear in six visible bands", gtLinear, 0, 0, 0, 0, 6, twoStops },
        { "mirrored", gtLinearDoppelt, 0, 0, 0, 0, 256, twoStops },
        { "mirrored turned", gtLinearDoppelt, 135, 0, 0, 0.1, 256, threeStops },
        { "radial", gtRadial, 0, 0, 0, 0, 256, twoStops },
        { "radial off centre", gtRadial, 0, 0.3, -0.2, 0.15, 256, threeStops },
        { "radial in five rings", gtRadial, 0, 0, 0, 0, 5, twoStops },
        { "rectangular", gtRect, 0, 0, 0, 0, 256, twoStops },
        { "rectangular turned off centre", gtRect, 30, -0.2, 0.1, 0, 256, threeStops },
        { "rectangular in four squares", gtRect, 45, 0, 0, 0, 4, twoStops },
    };
    const QSize size(300, 180);
    const QRect r(QPoint(0, 0), size);
    for (const ShadingCase &c : cases) {
        SCOPED_TRACE(c.name);
        TGradientpalette palette;
        // The default stops are removed first so that only the case's own stops are in the
        // palette.
        palette.ClearEntries();
        for (const auto &[position, colour] : c.stops)
            palette.AddEntry(position, colour);
        palette.SetCount(c.count);
        ASSERT_TRUE(HasSmoothShading(c.typ));
        const QImage bands = render(
            [&](GradientSurface &s, const QRect &box) {
                // gtLinear and any other type fall to the default branch and are drawn as linear
                // bands.
                switch (c.typ) {
                case gtRadial:
                    DrawRadialGradient(s, box, palette, c.abstandX, c.abstandY, c.margin, 1);
                    break;
                case gtRect:
                    DrawRectGradient(s, box, palette, c.abstandX, c.abstandY, c.winkel, c.margin, 1);
                    break;
                case gtLinearDoppelt:
                    DrawDoubleLinearGradient(s, box, palette, c.winkel, c.margin, 1);
                    break;
                default:
                    DrawLinearGradient(s, box, palette, c.winkel, c.margin, 1);
                    break;
                }
            },
            size);
        const QImage shaded = renderShadings(
            GradientShadings(c.typ, r, palette, c.abstandX, c.abstandY, c.winkel, c.margin, 1), size);
        EXPECT_EQ(palette.Count(), c.count) << "the palette is left as it was";
        qint64 total = 0;
        int far = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const QRgb a = bands.pixel(x, y);
                const QRgb b = shaded.pixel(x, y);
                // The difference is the largest of the three channel differences. It is summed for
                // the mean, and any pixel more than 10 levels off counts as far.
                const int d = std::max({ std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                    std::abs(qBlue(a) - qBlue(b)) });
                total += d;
                far += d > 10;
            }
        const double pixels = double(size.width()) * size.height();
        // The mean difference per pixel must stay under 2 levels. Far pixels must stay under 2% of
        // the 300×180 = 54000 pixels, about 1080.
        EXPECT_LT(total / pixels, 2.0);
        // Visible band edges: at most about a pixel's column per edge.
        EXPECT_LT(far / pixels, 0.02);
    }
}

TEST(GradientShadings, ConicalHasNone)
{
    TGradientpalette palette;
    EXPECT_FALSE(HasSmoothShading(gtKegel));
    EXPECT_TRUE(GradientShadings(gtKegel, QRect(0, 0, 100, 100), palette, 0, 0, 0, 0, 1).empty());
    // A zero-width target also yields no pieces, even for a type that has a shading.
    EXPECT_TRUE(GradientShadings(gtLinear, QRect(0, 0, 0, 100), palette, 0, 0, 0, 0, 1).empty());
}

namespace {

// The colour the stops give at |position|, interpolated as a shading does.
std::array<double, 3> colourAt(const QGradientStops &stops, double position)
{
    // Channels are taken as doubles on 0..255, so interpolated values keep their fractions, as a
    // shading's would.
    auto rgb = [](const QColor &c) { return std::array<double, 3> { c.redF() * 255, c.greenF() * 255, c.blueF() * 255 }; };
    // Positions before the first stop or after the last take that stop's colour unchanged.
    if (position <= stops.front().first)
        return rgb(stops.front().second);
    for (qsizetype i = 1; i < stops.size(); ++i) {
        if (position > stops[i].first)
            continue;
        // t is the fraction of the way between the two stops around position. With stops black at
        // 0 and white at 1, position 0.25 gives 63.75 in each channel.
        const double t = (position - stops[i - 1].first) / (stops[i].first - stops[i - 1].first);
        const auto a = rgb(stops[i - 1].second);
        const auto b = rgb(stops[i].second);
        return { a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2]) };
    }
    return rgb(stops.back().second);
}

} // namespace

// Many narrow bands become a few straight pieces that stay within the
// tolerance at every band; steps larger than the tolerance stay steps.
TEST(GradientShadings, BandStopsFollowTheBandsWithFewStops)
{
    struct Case
    {
        const char *name;
        int bands;
        double tolerance;
        qsizetype mostStops;
    };
    // mostStops is an upper bound on the stop count. A coarser tolerance allows fewer straight
    // pieces.
    const Case cases[] = {
        { "smooth black to white", 256, 1.5, 12 },
        { "four visible bands", 4, 1.5, 8 },
        { "coarse tolerance", 256, 8, 6 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TGradientpalette palette; // black to white, eased between the stops
        palette.SetCount(c.bands);
        std::vector<TColor> colours;
        // edges holds one more value than colours: band i runs from edges[i] to edges[i + 1],
        // evenly spaced from 0 to 1.
        std::vector<double> edges { 0 };
        for (int i = 0; i < c.bands; ++i) {
            colours.push_back(palette.GetColor(i));
            edges.push_back(double(i + 1) / c.bands);
        }
        const QGradientStops stops = BandStops(colours, edges, c.tolerance);
        ASSERT_GE(stops.size(), 2);
        EXPECT_LE(stops.size(), c.mostStops);
        EXPECT_EQ(stops.front().first, 0.0);
        EXPECT_NEAR(stops.back().first, 1.0, 1e-4);
        for (qsizetype i = 1; i < stops.size(); ++i)
            EXPECT_GT(stops[i].first, stops[i - 1].first) << "positions rise strictly";
        // In the middle of every band; and up to its edges (but a hair) where
        // it steps by more than twice the tolerance to its neighbour there.
        for (size_t i = 0; i < colours.size(); ++i) {
            const int colour = colorRed(colours[i]);
            EXPECT_NEAR(colourAt(stops, (edges[i] + edges[i + 1]) / 2)[0], colour, c.tolerance + 0.01) << i;
            // Where neighbouring bands differ by more than twice the tolerance, one straight piece
            // cannot serve both. The band's colour must then hold right up to the shared edge.
            if (i > 0 && std::abs(colorRed(colours[i - 1]) - colour) > 2 * c.tolerance) {
                EXPECT_NEAR(colourAt(stops, edges[i] + 1e-4)[0], colour, c.tolerance + 0.01) << i;
            }
            if (i + 1 < colours.size() && std::abs(colorRed(colours[i + 1]) - colour) > 2 * c.tolerance) {
                EXPECT_NEAR(colourAt(stops, edges[i + 1] - 1e-4)[0], colour, c.tolerance + 0.01) << i;
            }
        }
    }
    // Empty input gives no stops. So does one colour with only one edge, since a band needs two.
    EXPECT_TRUE(BandStops({}, {}, 1).isEmpty());
    const TColor one[] = { 0x123456 };
    const double wrongEdges[] = { 0.0 };
    // Must yield no stops, not a partial list, whenever the edges cannot bound every colour.
    EXPECT_TRUE(BandStops(one, wrongEdges, 1).isEmpty());
}

// The stops of the eased palettes the fill dialog makes stay within the
// tolerance of every band, also where band edges fall on whole pixels as the
// radial rings do, with no more straight pieces than the colour curve needs:
// an eased run from one colour to another takes five at two levels.
TEST(GradientShadings, BandStopsKeepEveryBandOfAnEasedPaletteWithinTheTolerance)
{
    struct Case
    {
        const char *name;
        std::vector<std::pair<int, TColor>> entries;
        double margin;
        bool ringEdges; // band edges at whole pixels of a 670-pixel radius
        double tolerance;
        qsizetype mostStops;
    };
    const Case cases[] = {
        { "card box", { { 0, 0x7F3F00 }, { 100, 0xFFE0C0 } }, 0, false, 2, 6 },
        { "card disc", { { 0, 0x00FFFF }, { 100, 0x0000C0 } }, 0, true, 2, 6 },
        { "black to white", { { 0, 0x000000 }, { 100, 0xFFFFFF } }, 0, false, 2, 6 },
        { "three stops", { { 0, 0x404040 }, { 50, 0x4080C0 }, { 100, 0xFFFFFF } }, 0, true, 2, 12 },
        // Adjacent bands up to five levels apart: visible edges, each kept
        // as a step of its own.
        { "steep three stops", { { 0, 0x7F3F00 }, { 35, 0x20C0FF }, { 100, 0xFFF0E0 } }, 0, true, 2, 40 },
        { "flat margins", { { 0, 0x0000FF }, { 100, 0x00FF00 } }, 0.2, false, 2, 8 },
        { "one level", { { 0, 0x000000 }, { 100, 0xFFFFFF } }, 0, false, 1, 12 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TGradientpalette palette;
        palette.ClearEntries();
        for (const auto &[position, colour] : c.entries)
            palette.AddEntry(position, colour);
        palette.SetMargin(c.margin);
        constexpr int Bands = 256;
        std::vector<TColor> colours;
        std::vector<double> edges;
        // The palette count stays at its default of 256, so GetColor is read for every one of the
        // 256 bands.
        for (int i = 0; i < Bands; ++i)
            colours.push_back(palette.GetColor(i));
        for (int i = 0; i <= Bands; ++i)
            edges.push_back(c.ringEdges ? std::trunc(i * 672.0 / Bands) / 672.0 : double(i) / Bands);
        const QGradientStops stops = BandStops(colours, edges, c.tolerance);
        EXPECT_LE(stops.size(), c.mostStops);
        ASSERT_GE(stops.size(), 2);
        EXPECT_EQ(stops.front().first, 0.0);
        EXPECT_NEAR(stops.back().first, 1.0, 1e-4);
        double worst = 0;
        for (size_t i = 0; i < colours.size(); ++i) {
            const auto shaded = colourAt(stops, (edges[i] + edges[i + 1]) / 2);
            const TColor band = colours[i];
            // worst is the largest channel error at any band's middle, over every band and all
            // three channels.
            worst = std::max({ worst, std::abs(shaded[0] - colorRed(band)), std::abs(shaded[1] - colorGreen(band)),
                std::abs(shaded[2] - colorBlue(band)) });
        }
        // Stops carry colours as floats: a hair over the tolerance.
        EXPECT_LE(worst, c.tolerance + 0.01);
    }
}
