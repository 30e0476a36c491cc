#include "app/controls/KVLineal.h"
#include "support/ImageProbe.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>

namespace {

constexpr int Length = 300;

// The ruler grabbed on a white background, so that every tick is ink.
QImage grabRuler(TKVLineal &ruler)
{
    QPalette white = ruler.palette();
    white.setColor(QPalette::Base, Qt::white);
    ruler.setPalette(white);
    if (ruler.Orientation() == Qt::Horizontal)
        ruler.resize(Length, TKVLineal::Thickness);
    else
        ruler.resize(TKVLineal::Thickness, Length);
    return ruler.grab().toImage();
}

// Inked positions along the ruler, three pixels in from the edge towards the
// view, where every tick shows and no number reaches.
std::set<int> tickPositions(const QImage &image, Qt::Orientation orientation)
{
    std::set<int> positions;
    const int across = TKVLineal::Thickness - 3;
    for (int along = 0; along < Length; ++along) {
        const bool inked = orientation == Qt::Horizontal ? ImageProbe::isInked(image, along, across)
                                                         : ImageProbe::isInked(image, across, along);
        if (inked)
            positions.insert(along);
    }
    return positions;
}

struct RulerCase
{
    const char *name;
    double pixelsPerDecimeter;
    double zero;
    int stepMillimetres;
};

void PrintTo(const RulerCase &c, std::ostream *out)
{
    *out << c.name;
}

class RulerTicks : public ::testing::TestWithParam<RulerCase>
{
};

TEST_P(RulerTicks, LieAtTheirMillimetresFromTheZeroMark)
{
    const RulerCase &c = GetParam();
    for (Qt::Orientation orientation : { Qt::Horizontal, Qt::Vertical }) {
        TKVLineal ruler(orientation);
        ruler.SetPixelsPerDecimeter(c.pixelsPerDecimeter);
        ruler.SetZeroPosition(c.zero);
        const QImage image = grabRuler(ruler);

        std::set<int> expected;
        const double perMillimetre = c.pixelsPerDecimeter / 100.0;
        for (int mm = -1000; mm <= 1000; mm += c.stepMillimetres) {
            const int position = int(std::floor(c.zero + mm * perMillimetre + 0.5));
            if (position >= 0 && position < Length)
                expected.insert(position);
        }
        EXPECT_EQ(tickPositions(image, orientation), expected)
            << (orientation == Qt::Horizontal ? "horizontal" : "vertical");
    }
}

INSTANTIATE_TEST_SUITE_P(Zooms, RulerTicks,
    ::testing::Values(RulerCase { "zoom1", 400.0, 30.0, 1 }, // 4 px/mm: every millimetre
        RulerCase { "zoom2Scrolled", 800.0, -13.0, 1 }, // 8 px/mm, zero scrolled out to the left
        RulerCase { "zoom1At96Dpi", 100.0 * 96.0 / 25.4, 0.0, 2 }, // 3.78 px/mm: every second
        RulerCase { "zoomQuarter", 100.0, 151.0, 5 }), // 1 px/mm: every fifth
    [](const auto &info) { return std::string(info.param.name); });

// Numbered ticks cross the ruler, the half-way ticks reach further than the
// millimetre ticks.
TEST(Ruler, TickLengthsShowTheirRank)
{
    TKVLineal ruler(Qt::Horizontal);
    ruler.SetZoom(1.0, 4.0);
    ruler.SetZeroPosition(30.0);
    const QImage image = grabRuler(ruler);
    const int mediumRow = TKVLineal::Thickness - 8;
    EXPECT_TRUE(ImageProbe::isInked(image, 50, mediumRow)); // 5 mm
    EXPECT_FALSE(ImageProbe::isInked(image, 46, mediumRow)); // 4 mm
    EXPECT_FALSE(ImageProbe::isInked(image, 54, mediumRow)); // 6 mm
    EXPECT_TRUE(ImageProbe::isInked(image, 70, 1)); // 10 mm, numbered
    EXPECT_EQ(ruler.PixelOf(10.0), 70.0);
    EXPECT_EQ(ruler.MillimetresAt(70.0), 10.0);
}

TEST(Ruler, MarkerFollowsAndHides)
{
    TKVLineal ruler(Qt::Horizontal);
    ruler.SetZoom(1.0, 4.0);
    ruler.SetZeroPosition(30.0);
    ruler.SetMarker(101);
    QImage image = grabRuler(ruler);
    EXPECT_EQ(image.pixelColor(101, 14), ruler.palette().color(QPalette::Highlight));
    ruler.HideMarker();
    EXPECT_EQ(ruler.Marker(), -1);
    image = grabRuler(ruler);
    EXPECT_FALSE(ImageProbe::isInked(image, 101, 14));
}

// A damaged zoom must not ask for a tick on every pixel of a huge range, nor
// stop the ruler from painting.
TEST(Ruler, RefusesUnusableScales)
{
    TKVLineal ruler(Qt::Horizontal);
    ruler.SetPixelsPerDecimeter(std::nan(""));
    EXPECT_EQ(ruler.PixelsPerDecimeter(), 400.0);
    ruler.SetPixelsPerDecimeter(0.0);
    EXPECT_EQ(ruler.PixelsPerDecimeter(), TKVLineal::MinimumPixelsPerDecimeter);
    ruler.SetPixelsPerDecimeter(1e12);
    EXPECT_EQ(ruler.PixelsPerDecimeter(), TKVLineal::MaximumPixelsPerDecimeter);
    ruler.SetZeroPosition(-1e300);
    const QImage image = grabRuler(ruler);
    EXPECT_FALSE(image.isNull());
}

} // namespace
