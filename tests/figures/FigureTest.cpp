/*
 * Tests figure geometry, pen and fill setters, hit testing, painting, group behaviour, dialog
 * clamping, printing and label clipping. Plain tests use host-less figures. The ViewFigureTest
 * fixture hosts figures in a TestDesign with a view, and converts millimetres to device pixels
 * through that view's scaler so hit and pixel checks line up with what is drawn.
 */
#include "TestDesign.h"
#include "core/canvas/RegionScaleCanvas.h"
#include "core/canvas/ScaleCanvas.h"
#include "core/fill/FillData.h"
#include "core/view/PYWindow.h"
#include "figures/FigureGroup.h"
#include "figures/RectTracker.h"
#include "platform/Canvas.h"
#include "support/QtPrinters.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Builds a rectangle from its centre and size in millimetres, attached to the given host.
std::unique_ptr<TRechteck> Box(FigureHost *host, double x, double y, double w, double h)
{
    auto box = std::make_unique<TRechteck>(host);
    box->SetCenterX(x);
    box->SetCenterY(y);
    box->SetWidth(w);
    box->SetHeight(h);
    return box;
}

// Sizes below zero clamp to 0. Angles wrap into [0, 360): -0.5 gives 359.5, 725 gives 5 and 360
// gives 0.
TEST(FigureGeometry, SettersNormaliseSizeAndAngle)
{
    TRechteck r(nullptr);
    r.SetWidth(-3);
    EXPECT_EQ(r.Width(), 0);
    r.SetHeight(0);
    EXPECT_EQ(r.Height(), 0);
    r.SetHeight(-2);
    EXPECT_EQ(r.Height(), 0);
    r.SetAngle(-0.5);
    EXPECT_DOUBLE_EQ(r.Angle(), 359.5);
    r.SetAngle(725);
    EXPECT_DOUBLE_EQ(r.Angle(), 5);
    r.SetAngle(360);
    EXPECT_DOUBLE_EQ(r.Angle(), 0);
}

// A figure far larger than the device (a damaged file can hold one) reaches
// the clamped device edges at +-2^30; its box must not wrap round to a
// negative width, which would cull it or draw it nowhere.
TEST(FigureGeometry, AHugeFigureKeepsAPositiveBoxOnTheDevice)
{
    QImage image(100, 100, QImage::Format_RGB32);
    TCanvas device(&image);
    TScaleCanvas canvas(&device);
    // At 100 px per mm, a 4e7 mm box is 4e9 px wide, which is beyond int. The bounds must come out
    // clamped and positive.
    canvas.SetPixelsPerMMX(100);
    canvas.SetPixelsPerMMY(100);
    const std::unique_ptr<TRechteck> box = Box(nullptr, 0, 0, 4e7, 4e7);
    const QRect bounds = box->GetScaledBounds(canvas);
    EXPECT_GT(bounds.width(), 1 << 30);
    EXPECT_GT(bounds.height(), 1 << 30);
    EXPECT_TRUE(bounds.contains(QPoint(50, 50)));
    // Painting on the image is ended before the image goes out of scope.
    device.end();
}

// The edge setters keep the size and move the centre. For example, a left edge of 10 with width 40
// gives a centre of 30, and a right edge of 100 then gives a left edge of 60.
TEST(FigureGeometry, EdgesMoveTheCentre)
{
    TRechteck r(nullptr);
    r.SetWidth(40);
    r.SetHeight(20);
    r.SetLeft(10);
    r.SetTop(5);
    EXPECT_DOUBLE_EQ(r.CenterX(), 30);
    EXPECT_DOUBLE_EQ(r.CenterY(), 15);
    r.SetRight(100);
    r.SetBottom(50);
    EXPECT_DOUBLE_EQ(r.GetLeft(), 60);
    EXPECT_DOUBLE_EQ(r.GetTop(), 30);
}

TEST(FigureGeometry, ResizeByNeverGoesNegativeAndRotateByWraps)
{
    TRechteck r(nullptr);
    r.SetWidth(4);
    r.SetHeight(4);
    // A width of 4 shrunk by 10 stops at 0, and a height of 4 grows to 6.
    r.ResizeBy(-10, 2);
    EXPECT_EQ(r.Width(), 0);
    EXPECT_EQ(r.Height(), 6);
    r.SetAngle(350);
    // Rotating 350 by 20 gives 370, which wraps to 10.
    r.RotateBy(20);
    EXPECT_DOUBLE_EQ(r.Angle(), 10);
}

// The fill's angle is its own angle plus the figure's: 10 + 30 = 40. Turning the figure back to 0
// restores 10.
TEST(FigureGeometry, RectangleAngleTurnsItsFill)
{
    TRechteck r(nullptr);
    r.Fill().SetWinkel(10);
    r.SetAngle(30);
    EXPECT_FLOAT_EQ(r.Fill().Winkel(), 40);
    r.SetAngle(0);
    EXPECT_FLOAT_EQ(r.Fill().Winkel(), 10);
}

// A line keeps no angle. A quarter turn swaps its box from 40 x 10 to 10 x 40 and flips the
// direction, and a second quarter turn flips it back.
TEST(LineGeometry, TurningAQuarterSwapsTheBoxAndFlipsTheDirection)
{
    TLinie line(nullptr);
    line.SetCenterX(50);
    line.SetCenterY(30);
    line.SetWidth(40);
    line.SetHeight(10);
    line.Falling = false;
    line.SetAngle(90);
    EXPECT_EQ(line.Angle(), 0);
    EXPECT_NEAR(line.Width(), 10, 1e-9);
    EXPECT_NEAR(line.Height(), 40, 1e-9);
    EXPECT_TRUE(line.Falling);
    EXPECT_DOUBLE_EQ(line.CenterX(), 50);
    line.SetAngle(90);
    EXPECT_FALSE(line.Falling);
    EXPECT_NEAR(line.Width(), 40, 1e-9);
}

// Setting a width on a dashed pen returns it to solid, and width 0 switches the pen off. A new
// colour turns the pen back on as a one-pixel solid pen. Colour 1 switches it off but keeps the
// previous colour. A line rejects fill colour and font size by returning false.
TEST(LineGeometry, PenSettersFollowTheWindowsRules)
{
    TLinie line(nullptr);
    line.SetPenStyle(PenStyle::Dash);
    line.SetPenWidth(0.5f);
    EXPECT_EQ(line.PenStyle, PenStyle::Solid); // a width resets a dashed style
    line.SetPenWidth(0);
    EXPECT_EQ(line.PenStyle, PenStyle::None);
    EXPECT_TRUE(line.SetPenColor(0x00FF00));
    EXPECT_EQ(line.PenStyle, PenStyle::Solid); // visible again, one pixel wide
    EXPECT_EQ(line.PenWidth, 0);
    EXPECT_EQ(line.PenColor, 0x00FF00u);
    line.SetPenColor(1);
    EXPECT_EQ(line.PenStyle, PenStyle::None);
    EXPECT_EQ(line.PenColor, 0x00FF00u);
    EXPECT_FALSE(line.SetFillColor(0));
    EXPECT_FALSE(line.SetFontSize(12));
}

// The fill starts as none. 0xFFFFFFFF means no fill, style 0 means solid and style 1 means none.
TEST(RectangleProperties, FillSetters)
{
    TRechteck r(nullptr);
    EXPECT_EQ(r.Fill().Kind(), fkNone);
    EXPECT_TRUE(r.SetFillColor(0x0000FF));
    EXPECT_EQ(r.Fill().Kind(), fkSolid);
    EXPECT_EQ(r.Fill().Color(), 0x0000FFu);
    r.SetFillColor(0xFFFFFFFF);
    EXPECT_EQ(r.Fill().Kind(), fkNone);
    r.SetFillStyle(0);
    EXPECT_EQ(r.Fill().Kind(), fkSolid);
    r.SetFillStyle(1);
    EXPECT_EQ(r.Fill().Kind(), fkNone);
}

// The design shows a view, so px gives the device pixel where a millimetre point is drawn.
class ViewFigureTest : public ::testing::Test
{
protected:
    TestDesign design { true };
    TScaleCanvas &canvas() { return design.View()->Scaler(); }
    // Each coordinate is converted to float before it is handed to the scaler.
    QPoint px(double x, double y) { return QPoint(canvas().DeviceX(float(x)), canvas().DeviceY(float(y))); }
};

// The box spans 40..80 mm by 30..50 mm. Without a fill, only a band around the border hits,
// reaching 5 px outside and 3 px inside but not 4 px inside or 8 px outside. Once filled, the
// interior hits too.
TEST_F(ViewFigureTest, UnfilledRectangleIsHitNearItsBorderOnly)
{
    auto box = Box(&design, 60, 40, 40, 20);
    const int left = canvas().DeviceX(40);
    const int midY = canvas().DeviceY(40);
    EXPECT_TRUE(box->HitTest(QPoint(left, midY)));
    EXPECT_TRUE(box->HitTest(QPoint(left - 5, midY)));
    EXPECT_TRUE(box->HitTest(QPoint(left + 3, midY))); // 4 px inside the edge
    EXPECT_FALSE(box->HitTest(QPoint(left + 4, midY)));
    EXPECT_FALSE(box->HitTest(QPoint(left - 8, midY)));
    EXPECT_FALSE(box->HitTest(px(60, 40)));
    box->SetFillColor(0x00FF00);
    EXPECT_TRUE(box->HitTest(px(60, 40)));
    EXPECT_TRUE(box->HitTest(px(45, 35)));
    EXPECT_FALSE(box->HitTest(px(60, 60)));
}

// After the turn the box covers 55..65 by 20..60 mm. That puts (60, 55) inside and (75, 40)
// outside.
TEST_F(ViewFigureTest, TurnedRectangleIsHitThroughItsInverseTransform)
{
    auto box = Box(&design, 60, 40, 40, 10);
    box->SetFillColor(0x00FF00);
    box->SetAngle(90); // now 10 wide and 40 high
    EXPECT_TRUE(box->HitTest(px(60, 55)));
    EXPECT_FALSE(box->HitTest(px(75, 40)));
}

TEST_F(ViewFigureTest, LineIsHitAlongItsSegment)
{
    TLinie line(&design);
    line.SetFromDeviceRect(
        canvas().DeviceX(20), canvas().DeviceY(60), canvas().DeviceX(60), canvas().DeviceY(20));
    EXPECT_FALSE(line.Falling); // bottom-left to top-right
    EXPECT_DOUBLE_EQ(line.Width(), 40);
    EXPECT_TRUE(line.HitTest(px(40, 40)));
    EXPECT_TRUE(line.HitTest(px(40, 40) + QPoint(3, 3)));
    // The segment passes through (30, 50), so (30, 30) is well off it even though it lies inside
    // the box.
    EXPECT_FALSE(line.HitTest(px(30, 30)));
    // Dragged back the other way: the same line.
    TLinie back(&design);
    back.SetFromDeviceRect(
        canvas().DeviceX(60), canvas().DeviceY(20), canvas().DeviceX(20), canvas().DeviceY(60));
    EXPECT_EQ(back.Falling, line.Falling);
    EXPECT_DOUBLE_EQ(back.CenterX(), line.CenterX());
}

TEST_F(ViewFigureTest, DeviceRectIsSnappedToTheGrid)
{
    TRechteck r(&design);
    r.SetFromDeviceRect(
        canvas().DeviceX(11.4f), canvas().DeviceY(9), canvas().DeviceX(48.7f), canvas().DeviceY(31));
    EXPECT_DOUBLE_EQ(r.GetLeft(), 10);
    EXPECT_DOUBLE_EQ(r.GetRight(), 50);
    EXPECT_DOUBLE_EQ(r.GetTop(), 10);
    EXPECT_DOUBLE_EQ(r.GetBottom(), 30);
}

// AddFigure places the box in the design, so grabbing the viewport shows it drawn. Its left edge
// at 40 mm carries the black pen, and 30 mm lies outside the box on white.
TEST_F(ViewFigureTest, RectanglePaintsFillAndPenOnTheView)
{
    auto &box = static_cast<TRechteck &>(design.AddFigure(Box(&design, 60, 40, 40, 20)));
    box.SetFillColor(0x0000FF); // red
    box.SetPenWidth(0.5f);
    box.SetPenColor(0x000000);
    const QImage shot = design.View()->viewport()->grab().toImage();
    const QPoint centre = px(60, 40);
    EXPECT_EQ(QColor(shot.pixel(centre)), QColor(Qt::red));
    EXPECT_EQ(QColor(shot.pixel(px(40, 40))), QColor(Qt::black));
    EXPECT_EQ(QColor(shot.pixel(px(30, 40))), QColor(Qt::white));
}

// Doubling the group's width from 20 to 40 doubles each child's offset from x = 50 (from -5 and +5
// to -10 and +10) and each child's width (from 5 to 10).
TEST(GroupGeometry, WideningScalesChildrenAndTheirDistances)
{
    TFigureGroup group(nullptr);
    group.SetCenterX(50);
    group.SetCenterY(50);
    group.SetWidth(20);
    group.SetHeight(10);
    group.Children.Add(Box(nullptr, 45, 50, 5, 10));
    group.Children.Add(Box(nullptr, 55, 50, 5, 10));
    group.SetWidth(40);
    const TFigure &a = *group.Children.Figure(0);
    const TFigure &b = *group.Children.Figure(1);
    EXPECT_DOUBLE_EQ(a.Width(), 10);
    EXPECT_DOUBLE_EQ(b.Width(), 10);
    EXPECT_DOUBLE_EQ(a.CenterX(), 40);
    EXPECT_DOUBLE_EQ(b.CenterX(), 60);
    EXPECT_DOUBLE_EQ(a.Height(), 10); // the other axis stays
}

TEST(GroupGeometry, MovingAndTurningCarryTheChildren)
{
    TFigureGroup group(nullptr);
    group.SetCenterX(50);
    group.SetCenterY(50);
    group.SetWidth(20);
    group.SetHeight(20);
    group.Children.Add(Box(nullptr, 60, 50, 4, 2));
    // Moving the group's centre by 20 moves the child from 60 to 80.
    group.SetCenterX(70);
    EXPECT_DOUBLE_EQ(group.Children.Figure(0)->CenterX(), 80);
    // The child's offset (10, 0) from the group centre (70, 50) turns to (0, 10) in y-down
    // coordinates, so the child ends at (70, 60) and also gains the 90-degree angle.
    group.SetAngle(90);
    const TFigure &child = *group.Children.Figure(0);
    EXPECT_NEAR(child.CenterX(), 70, 1e-9);
    EXPECT_NEAR(child.CenterY(), 60, 1e-9);
    EXPECT_DOUBLE_EQ(child.Angle(), 90);
}

TEST(GroupGeometry, PropertiesGoToChildrenAndFontsDoNot)
{
    TFigureGroup group(nullptr);
    group.Children.Add(std::make_unique<TLinie>(nullptr));
    group.Children.Add(Box(nullptr, 0, 0, 1, 1));
    // The result is true here because the box took the colour, even though the line did not. When
    // no child takes a value, as with the font size or an empty group, the result is false.
    EXPECT_TRUE(group.SetFillColor(0x00FF00));
    EXPECT_EQ(static_cast<TRechteck *>(group.Children.Figure(1))->Fill().Kind(), fkSolid);
    EXPECT_TRUE(group.SetPenColor(0x123456));
    EXPECT_EQ(static_cast<TLinie *>(group.Children.Figure(0))->PenColor, 0x123456u);
    EXPECT_FALSE(group.SetFontSize(10));
    TFigureGroup empty(nullptr);
    EXPECT_FALSE(empty.SetPenColor(0));
}

TEST_F(ViewFigureTest, GroupWithoutFreeRotationSnapsToQuarters)
{
    auto group = std::make_unique<TFigureGroup>(&design);
    group->SetCenterX(60);
    group->SetCenterY(40);
    group->SetWidth(20);
    group->SetHeight(10);
    group->Children.Add(Box(&design, 60, 40, 20, 10));
    // With FreeRotation off, the tracker drops its edge handles and a rotation drag to 100 degrees
    // snaps to 90.
    group->FreeRotation = false;
    auto *tracker = static_cast<TRectTracker *>(group->Tracker());
    EXPECT_EQ(tracker->HandleOptions, HandleOption::NoEdges);
    group->BeginTrack();
    // The drag geometry keeps the group's centre and size, gives an angle of 100, and names the
    // rotation handle.
    TTrackGeometry g { 60, 40, 20, 10, 100, TrackHandle::Rotation };
    group->TrackFinished(*tracker, g);
    EXPECT_DOUBLE_EQ(group->Angle(), 90);
    EXPECT_DOUBLE_EQ(group->Children.Figure(0)->Angle(), 90);
    // Every step starts from the drag start: a second step does not add up.
    group->TrackFinished(*tracker, g);
    EXPECT_DOUBLE_EQ(group->Children.Figure(0)->Angle(), 90);

    group->FreeRotation = true;
    // A new BeginTrack with free rotation keeps the dragged 100 degrees unsnapped.
    group->BeginTrack();
    group->TrackFinished(*tracker, TTrackGeometry { 60, 40, 20, 10, 100, TrackHandle::Rotation });
    EXPECT_DOUBLE_EQ(group->Angle(), 100);
}

TEST_F(ViewFigureTest, GroupCloneCopiesChildrenWithTheirEntries)
{
    TFigureGroup group(&design);
    group.Children.Add(Box(&design, 1, 2, 3, 4), QStringLiteral("7"));
    group.SecondFlag = true;
    group.FreeRotation = false;
    // The clone must hold a separate child object that keeps its text entry "7" and its height.
    // Both group flags must carry over, and the copy reports its angle as not editable.
    std::unique_ptr<TFigure> copy = group.Clone();
    auto &cloned = static_cast<TFigureGroup &>(*copy);
    ASSERT_EQ(cloned.Children.Count(), 1);
    EXPECT_NE(cloned.Children.Figure(0), group.Children.Figure(0));
    EXPECT_EQ(cloned.Children.Text(0), QStringLiteral("7"));
    EXPECT_DOUBLE_EQ(cloned.Children.Figure(0)->Height(), 4);
    EXPECT_TRUE(cloned.SecondFlag);
    EXPECT_FALSE(cloned.FreeRotation);
    EXPECT_FALSE(cloned.AngleEditable());
}

TEST(PositionDialogValues, ClampedByFigureKind)
{
    TLinie line(nullptr);
    // For a line, ApplyPosition clamps the centre to 1000 and -1000. A rectangle keeps x = 2000,
    // has y clamped to -5000, and stores the angle -30 as 330.
    line.ApplyPosition(TPositionValues { 2000, -3000, 10, 20, -30 });
    EXPECT_EQ(line.CenterX(), 1000);
    EXPECT_EQ(line.CenterY(), -1000);
    TRechteck box(nullptr);
    box.ApplyPosition(TPositionValues { 2000, -6000, 10, 20, -30 });
    EXPECT_EQ(box.CenterX(), 2000);
    EXPECT_EQ(box.CenterY(), -5000);
    EXPECT_DOUBLE_EQ(box.Angle(), 330);
}

TEST(PrintFigure, QuarterTurnIsUndoneAfterPrinting)
{
    QImage page(200, 200, QImage::Format_RGB32);
    page.fill(Qt::white);
    TCanvas device(&page);
    TRegionScaleCanvas canvas(&device);
    canvas.QuarterTurn = true;
    TRechteck box(nullptr);
    box.SetCenterX(30);
    box.SetCenterY(20);
    box.SetWidth(10);
    box.SetHeight(4);
    box.SetAngle(10);
    // Printing on a quarter-turned canvas may move the figure while drawing. Afterwards its centre
    // and angle must be back to what they were.
    PrintFigure(box, canvas, DrawContext::For(DrawTarget::Printer, canvas, nullptr));
    EXPECT_DOUBLE_EQ(box.CenterX(), 30);
    EXPECT_DOUBLE_EQ(box.CenterY(), 20);
    EXPECT_NEAR(box.Angle(), 10, 1e-9);
}

TEST(LabelClipping, PrinterSkipsFiguresOutsideEveryLabel)
{
    TestDesign design(false);
    design.ClipActive = true;
    QImage page(100, 100, QImage::Format_RGB32);
    page.fill(Qt::white);
    TCanvas device(&page);
    TRegionScaleCanvas canvas(&device);
    // Device units make the millimetre values used here the same as the pixel numbers that are
    // checked.
    canvas.Reset(TCustomScaler::UnitDevice);
    canvas.RegionList = { Region::ellipse(0, 0, 40, 40), Region::ellipse(50, 0, 90, 40) };
    // The 6 x 6 box at x = 45 lies in neither ellipse, so the printer leaves it out and the pixel
    // stays white.
    auto box = Box(&design, 45, 20, 6, 6); // between the two labels
    box->SetFillColor(0x000000);
    box->Draw(canvas, DrawTarget::Printer);
    EXPECT_EQ(QColor(page.pixel(45, 20)), QColor(Qt::white));
    // Centred in the first label but reaching into the second: clipped to the first.
    auto wide = Box(&design, 30, 20, 40, 4);
    wide->SetFillColor(0x000000);
    wide->Draw(canvas, DrawTarget::Printer);
    EXPECT_EQ(QColor(page.pixel(30, 20)), QColor(Qt::black));
    // The wide box's point at x = 48 lies outside the first ellipse, which ends at 40. Because the
    // box is clipped to that first label, the pixel stays white.
    EXPECT_EQ(QColor(page.pixel(48, 20)), QColor(Qt::white));
}

} // namespace
