// Where the adjustment handles of auto shapes sit against the outline they
// shape. A handle is shown at the centre plus (U * width, V * height), or for
// a polar handle at angle V and radius U on the box's ellipse, turned by the
// shape's angle. The points below are computed from that rule and from the
// feature each handle moves, never from the shape's own builder.

#include "core/fill/FillData.h"
#include "platform/Canvas.h"
#include "shapes/AutoShape.h"

#include "support/ImageProbe.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180;
constexpr int kCx = 400, kCy = 300, kW = 300, kH = 200;

// The pixel of fractions (fx, fy) of the box from its centre, turned by
// |angle| degrees clockwise about the centre.
QPointF BoxPoint(double fx, double fy, double angle)
{
    const double dx = fx * kW, dy = fy * kH, a = angle * kDeg;
    return { kCx + dx * std::cos(a) - dy * std::sin(a), kCy + dx * std::sin(a) + dy * std::cos(a) };
}

double SegmentDistance(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double len2 = QPointF::dotProduct(d, d);
    double t = len2 > 0 ? QPointF::dotProduct(p - a, d) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF q = a + t * d - p;
    return std::hypot(q.x(), q.y());
}

// Distance from |p| to the nearest outline of any part of |shape|.
double DistanceToOutline(TAbstractAutoShape &shape, QPointF p)
{
    double best = 1e9;
    for (const TShapePart &part : shape.Parts()) {
        size_t start = 0;
        const std::vector<int> counts = part.counts.empty() ? std::vector<int> { int(part.points.size()) } : part.counts;
        for (const int count : counts) {
            for (size_t i = start + 1; i < start + size_t(count); ++i)
                best = std::min(best, SegmentDistance(p, part.points[i - 1], part.points[i]));
            start += size_t(count);
        }
    }
    return best;
}

// A coordinate of an expected outline point: a handle's U (or its negative)
// or V, a fixed fraction, or the mean of two handle values.
struct Coord
{
    enum From { Fixed, U, NegU, V, MeanV } from;
    double value; // the fraction for Fixed, the handle index otherwise
    int second = 0; // MeanV: the other handle

    double Of(const TShapeHandleBlock &block) const
    {
        switch (from) {
        case U: return block.Handles[size_t(value)].A;
        case NegU: return -block.Handles[size_t(value)].A;
        case V: return block.Handles[size_t(value)].B;
        case MeanV: return (block.Handles[size_t(value)].B + block.Handles[size_t(second)].B) / 2;
        default: return value;
        }
    }
};
constexpr Coord HU(int i) { return { Coord::U, double(i) }; }
constexpr Coord HV(int i) { return { Coord::V, double(i) }; }
constexpr Coord At(double f) { return { Coord::Fixed, f }; }

struct Moved
{
    int index;
    float u, v;
};

struct Case
{
    const char *shape;
    std::vector<Moved> moves; // handles set away from their defaults first
    std::vector<std::pair<Coord, Coord>> points; // must lie on the outline
};

const std::vector<Case> &Cases()
{
    static const std::vector<Case> cases = {
        // Flat ribbon: the panel's upper left corner is handle 0, its lower
        // edge passes handle 1.
        { "TBanderoleShape", {}, { { HU(0), At(-0.5) }, { HU(0), HV(1) }, { At(0), HV(1) } } },
        { "TBanderoleShape", { { 0, -0.3f, -0.5f }, { 1, 0, 0.2f } }, { { HU(0), At(-0.5) }, { HU(0), HV(1) } } },
        { "TBanderoleShape1", {}, { { HU(0), At(0.5) }, { HU(0), HV(1) } } },
        { "TBanderoleShape1", { { 0, -0.15f, 0.5f }, { 1, 0, -0.45f } }, { { HU(0), At(0.5) }, { HU(0), HV(1) } } },
        // Curved ribbons: the ends meet the side at handle 0, the panel's edge
        // in the middle passes handle 1.
        { "TBandOGekrShape", {}, { { At(0.5), HV(0) }, { At(-0.5), HV(0) }, { At(0), HV(1) } } },
        { "TBandOGekrShape", { { 0, 0.5f, -0.2f }, { 1, 0, 0.3f } }, { { At(0.5), HV(0) }, { At(0), HV(1) } } },
        { "TBandUGekrShape", {}, { { At(0.5), HV(0) }, { At(-0.5), HV(0) }, { At(0), HV(1) } } },
        // Curved arrows: the head's back corners lie on the line of the
        // bottom-edge handle at the heights of the side handles.
        { "TRundPfeilRShape", {}, { { HU(0), HV(1) }, { HU(0), HV(2) } } },
        { "TRundPfeilRShape", { { 0, -0.2f, 0.5f }, { 1, 0.5f, 0.45f }, { 2, 0.5f, 0.1f } },
            { { HU(0), HV(1) }, { HU(0), HV(2) }, { At(0.5), { Coord::MeanV, 1, 2 } } } },
        { "TRundPfeilLShape", {}, { { HU(0), HV(1) }, { HU(0), HV(2) } } },
        { "TRechtsGekrPfeilShape", {}, { { HU(2), HV(0) }, { HU(2), HV(1) } } },
        { "TRundPfeilOShape", {}, { { HU(1), HV(0) }, { HU(2), HV(0) } } },
        { "TRundPfeilUShape", {}, { { HU(1), HV(0) }, { HU(2), HV(0) } } },
        // Bent arrows: handle 1 is where the shaft meets the head's back,
        // whose left corner lies below handle 0.
        { "TPfeilRechtWOShape", {}, { { HU(1), HV(1) }, { HU(0), HV(1) } } },
        { "TPfeilRechtWOShape", { { 0, -0.1f, -0.5f }, { 1, 0.3f, 0.05f } }, { { HU(1), HV(1) }, { HU(0), HV(1) } } },
        { "TPfeilLOShape", {}, { { HU(1), HV(1) }, { HU(0), HV(1) } } },
        // The mouth passes through the smiley's handle.
        { "TSmileyShape", {}, { { At(0), HV(0) } } },
        { "TSmileyShape", { { 0, 0, 0.1f } }, { { At(0), HV(0) } } },
        // The scrolls' roll edge lies on the handle's line.
        { "TPapierrolleShape", {}, { { At(0), HV(0) } } },
        { "TPapierrolleShape", { { 0, -0.5f, -0.4f } }, { { At(0), HV(0) } } },
        { "TPapierrolleShape1", {}, { { HU(0), At(0) } } },
        // The four-pointed star's inner corners lie below and above the handle.
        { "TSternShape4", {}, { { HU(0), HU(0) }, { HU(0), { Coord::NegU, 0 } }, { { Coord::NegU, 0 }, HU(0) } } },
        { "TSternShape4", { { 0, -0.3f, 0 } }, { { HU(0), HU(0) } } },
        // Shapes whose handle has always been a corner of the outline.
        { "TPfeilShape", {}, { { HU(0), HV(0) } } },
        { "TWuerfelShape", {}, { { At(-0.5), HV(0) } } },
        { "TLegendePfeilOUShape", {}, { { HU(1), HV(1) }, { At(0.5), HV(2) } } },
    };
    return cases;
}

TEST(ShapeHandleGeometry, EveryHandleSitsOnTheFeatureItMoves)
{
    for (const Case &c : Cases()) {
        for (const float angle : { 0.0f, 30.0f }) {
            auto shape = TAutoShapeFactory::CreateShape(QString::fromLatin1(c.shape));
            shape->SetFrame(kCx, kCy, kW, kH, angle);
            TShapeHandleBlock block = shape->Handles();
            for (const Moved &m : c.moves) {
                block.Handles[size_t(m.index)].A = m.u;
                block.Handles[size_t(m.index)].B = m.v;
            }
            shape->SetHandles(block);
            for (const auto &[x, y] : c.points) {
                const QPointF expected = BoxPoint(x.Of(block), y.Of(block), angle);
                EXPECT_LE(DistanceToOutline(*shape, expected), 1.5)
                    << c.shape << " at " << angle << " deg, point (" << x.Of(block) << ", " << y.Of(block) << ")";
            }
        }
    }
}

// The ellipse's two rim handles: together they leave the whole ellipse;
// apart, the pie from the first clockwise to the second, its straight edges
// from the centre to the handles.
TEST(ShapeHandleGeometry, EllipseRimHandlesCutAPieWhenApart)
{
    struct Pie
    {
        float from, to;
        double inside, outside; // angles of points at half the radius
    };
    const Pie pies[] = {
        { 0, 90, 45, 180 },
        { 300, 30, 0, 180 }, // across 0: clockwise over 0
        { 90, 0, 180, 45 }, // the long way round
    };
    for (const float angle : { 0.0f, 30.0f }) {
        auto whole = TAutoShapeFactory::CreateShape(QStringLiteral("TEllipseShape"));
        whole->SetFrame(kCx, kCy, kW, kH, angle);
        ASSERT_EQ(whole->Handles().HandleCount, 2);
        EXPECT_TRUE(whole->HitTest(BoxPoint(-0.3, 0.1, angle).toPoint().x(), BoxPoint(-0.3, 0.1, angle).toPoint().y(), 1, false));
        EXPECT_GT(DistanceToOutline(*whole, BoxPoint(0, 0, angle)), 50);
        for (const Pie &p : pies) {
            auto shape = TAutoShapeFactory::CreateShape(QStringLiteral("TEllipseShape"));
            shape->SetFrame(kCx, kCy, kW, kH, angle);
            TShapeHandleBlock block = shape->Handles();
            block.Handles[0].B = p.from;
            block.Handles[1].B = p.to;
            shape->SetHandles(block);
            // The handles are shown on the rim at their angles; both lie on
            // the outline, and so does the centre.
            for (const float a : { p.from, p.to }) {
                const QPointF rim = BoxPoint(0.5 * std::cos(a * kDeg), 0.5 * std::sin(a * kDeg), angle);
                EXPECT_LE(DistanceToOutline(*shape, rim), 1.5) << p.from << "->" << p.to;
            }
            EXPECT_LE(DistanceToOutline(*shape, BoxPoint(0, 0, angle)), 1.5);
            const auto half = [&](double a) {
                return BoxPoint(0.25 * std::cos(a * kDeg), 0.25 * std::sin(a * kDeg), angle).toPoint();
            };
            EXPECT_TRUE(shape->HitTest(half(p.inside).x(), half(p.inside).y(), 1, false)) << p.from << "->" << p.to;
            EXPECT_FALSE(shape->HitTest(half(p.outside).x(), half(p.outside).y(), 1, false)) << p.from << "->" << p.to;
        }
    }
}

// Dragging a rim handle moves it round the rim only: the tracker keeps its
// radius and takes the angle of the mouse on the box's ellipse (a box of
// 30 x 20 mm centred at the origin here), and the pie follows.
TEST(ShapeHandleGeometry, EllipseRimHandleDraggedRoundTheRim)
{
    auto shape = TAutoShapeFactory::CreateShape(QStringLiteral("TEllipseShape"));
    shape->SetFrame(kCx, kCy, kW, kH, 0);
    TShapeHandle handle = shape->Handles().Handles[1];
    ASSERT_TRUE(handle.Polar);
    const TTrackGeometry box { 0, 0, 30, 20, 0, -1 };
    // Straight below the centre, well outside the rim: 90 degrees.
    TrackMath::DragAdjust(handle, box, 0, 40);
    EXPECT_FLOAT_EQ(handle.A, 0.5f);
    EXPECT_NEAR(handle.B, 90, 1e-3);
    // Up and to the left on the ellipse's own diagonal: 225 degrees.
    TrackMath::DragAdjust(handle, box, -15 * std::sqrt(0.5), -10 * std::sqrt(0.5));
    EXPECT_NEAR(handle.B, 225, 1e-3);
    shape->SetHandle(1, handle);
    // The pie now runs clockwise from 0 to 225 degrees.
    for (const auto &[a, inPie] : { std::pair(45.0, true), std::pair(150.0, true), std::pair(300.0, false) }) {
        const QPoint p = BoxPoint(0.25 * std::cos(a * kDeg), 0.25 * std::sin(a * kDeg), 0).toPoint();
        EXPECT_EQ(shape->HitTest(p.x(), p.y(), 1, false), inPie) << a;
    }
}

// The cloud callout fills the union of its bubbles and strokes only the
// union's border: no pen-coloured pixel lies deep inside the cloud.
TEST(ShapeHandleGeometry, CloudCalloutHasNoSeamsInside)
{
    for (const float angle : { 0.0f, 30.0f }) {
        QImage image = ImageProbe::blank(800, 600);
        {
            TCanvas canvas(&image);
            TFillData fill;
            fill.SetKind(fkSolid);
            fill.SetColor(0x00E0C080);
            canvas.Pen().setColor(clBlack);
            auto cloud = TAutoShapeFactory::CreateShape(QStringLiteral("TLegendeWolkeShape"));
            cloud->SetFrame(kCx, kCy - 40, kW, kH, angle);
            cloud->Draw(canvas, fill);
        }
        const auto isPen = [&](int x, int y) { return qGray(image.pixel(x, y)) < 80; };
        const auto isBackground = [&](int x, int y) { return image.pixel(x, y) == qRgb(255, 255, 255); };
        int pen = 0, seams = 0;
        for (int y = 3; y < image.height() - 3; ++y) {
            for (int x = 3; x < image.width() - 3; ++x) {
                if (!isPen(x, y))
                    continue;
                ++pen;
                bool nearOutside = false;
                for (int dy = -3; dy <= 3 && !nearOutside; ++dy)
                    for (int dx = -3; dx <= 3 && !nearOutside; ++dx)
                        nearOutside = isBackground(x + dx, y + dy);
                if (!nearOutside)
                    ++seams;
            }
        }
        EXPECT_GT(pen, 500) << angle; // the border was drawn
        EXPECT_EQ(seams, 0) << angle;
        const QString dir = qEnvironmentVariable("RONDISC_PICTURE_DIR");
        if (!dir.isEmpty())
            image.save(QDir(dir).filePath(QStringLiteral("cloud-%1.png").arg(int(angle))));
    }
}

// The corrected shapes large, with their handles marked, for looking at.
TEST(ShapeHandleGeometry, CorrectedShapesSheet)
{
    const QString dir = qEnvironmentVariable("RONDISC_PICTURE_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures only with RONDISC_PICTURE_DIR";
    const char *names[] = { "TBanderoleShape", "TBanderoleShape1", "TBandOGekrShape", "TBandUGekrShape", "TRundPfeilRShape",
        "TRundPfeilLShape", "TRundPfeilOShape", "TRundPfeilUShape", "TRechtsGekrPfeilShape", "TPfeilRechtWOShape", "TPfeilLOShape",
        "TSmileyShape", "TPapierrolleShape", "TPapierrolleShape1", "TEllipseShape", "TLegendeWolkeShape" };
    constexpr int cellW = 260, cellH = 200;
    QImage sheet = ImageProbe::blank(4 * cellW, 4 * cellH);
    TCanvas canvas(&sheet);
    TFillData fill;
    fill.SetKind(fkSolid);
    fill.SetColor(0x00E0C080);
    for (int i = 0; i < int(std::size(names)); ++i) {
        auto shape = TAutoShapeFactory::CreateShape(QString::fromLatin1(names[i]));
        const int cx = (i % 4) * cellW + cellW / 2, cy = (i / 4) * cellH + cellH / 2;
        shape->SetFrame(cx, cy, 200, 130, 0);
        if (shape->ClassName() == QStringLiteral("TEllipseShape")) {
            TShapeHandleBlock block = shape->Handles();
            block.Handles[1].B = 300;
            shape->SetHandles(block);
        }
        canvas.setPen(TPen(clBlack));
        shape->Draw(canvas, fill);
        canvas.setPen(TPen(makeColor(255, 0, 0)));
        canvas.setBrush(TBrush(makeColor(255, 0, 0)));
        const TShapeHandleBlock &block = shape->Handles();
        for (int h = 0; h < block.HandleCount; ++h) {
            const TShapeHandle &handle = block.Handles[size_t(h)];
            const QPoint p = handle.Polar
                ? shape->PolarPoint(handle.B, handle.A)
                : QPoint(cx + int(std::lround(handle.A * 200)), cy + int(std::lround(handle.B * 130)));
            canvas.Rectangle(p.x() - 3, p.y() - 3, p.x() + 4, p.y() + 4);
        }
    }
    sheet.save(QDir(dir).filePath(QStringLiteral("corrected-shapes.png")));
}

} // namespace
