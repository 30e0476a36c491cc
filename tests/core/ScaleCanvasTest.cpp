/*
 * Checks how TScaler maps model coordinates to device pixels, and how TScaleCanvas handles
 * drawing, pens, fonts and text angles. It also covers the shared measuring canvas, TSaveCanvas's
 * per-context saving, the normalising and device regions of TPYRgnList records, and region lookup
 * in TRegionScaleCanvas. Most drawing tests go through UnitSurface, whose scale canvas is reset to
 * one pixel per mm, so model coordinates equal pixels and ImageProbe bounds can be compared
 * directly. The printer test builds a PDF QPrinter in a temporary directory, so the printer reset
 * reads real per-axis resolutions and physical offsets.
 */
#include "core/canvas/ScaleCanvas.h"

#include "core/canvas/MeasureCanvas.h"
#include "core/canvas/PYRgnList.h"
#include "core/canvas/RegionScaleCanvas.h"
#include "core/canvas/SaveCanvas.h"
#include "core/canvas/Scaler.h"
#include "support/ImageProbe.h"
#include "support/QtPrinters.h"

#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A white image with a context and a scale canvas at one pixel per mm.
struct UnitSurface
{
    // Defaults to a 40 x 40 image. The canvas draws into the image and the scale canvas wraps the
    // canvas, so the members must stay declared in the order image, canvas, scale, because each
    // initialiser needs the one before it already constructed.
    explicit UnitSurface(int w = 40, int h = 40)
        : image(ImageProbe::blank(w, h))
        , canvas(&image)
        , scale(&canvas)
    {
        // UnitDevice gives one pixel per mm, zoom 1 and zero offsets, as the Scaler reset test
        // confirms, so model units land on pixels one to one.
        scale.Reset(TCustomScaler::UnitDevice);
        // A one-pixel black pen and a black brush make every drawn shape show up as ink.
        canvas.setPen(TPen(clBlack, 1));
        canvas.setBrush(TBrush(clBlack));
    }

    QImage image;
    TCanvas canvas;
    TScaleCanvas scale;
};

// With fonts set to this rounded screen resolution, the device height at zoom 1 stays equal to the
// logical height, which the font tests rely on.
int ScreenDpiY()
{
    return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
}

} // namespace

// A default scaler maps one to one and rounds halves to even: 0.5 gives 0, 1.5 gives 2, 2.5 gives
// 2 and 3.5 gives 4.
TEST(Scaler, MapsHalfPixelsToEven)
{
    TScaler s;
    EXPECT_EQ(s.DeviceX(0.5f), 0);
    EXPECT_EQ(s.DeviceX(1.5f), 2);
    EXPECT_EQ(s.DeviceY(2.5f), 2);
    EXPECT_EQ(s.DeviceLength(3.5f), 4);
}

TEST(Scaler, OffsetsScrollAndOrigin)
{
    TScaler s;
    // Scale X is 2 px/mm times zoom 1.5 = 3 and scale Y is 4 times 1.5 = 6. The device offset X is
    // scroll 3 + origin 7 = 10, and the model offset X is sheet offset 1 + extra 0.5 = 1.5.
    s.SetPixelsPerMMX(2);
    s.SetPixelsPerMMY(4);
    s.SetSheetOffsetX(1);
    s.SetExtraOffsetX(0.5f);
    s.SetScrollX(3);
    s.SetOriginX(7);
    s.SetSheetOffsetY(-1);
    s.SetZoom(1.5f);
    EXPECT_EQ(s.ScaleX(), 3.0f);
    EXPECT_EQ(s.ScaleY(), 6.0f);
    EXPECT_EQ(s.DevOffsetX(), 10);
    EXPECT_EQ(s.ModelOffsetX(), 1.5f);
    EXPECT_EQ(s.DeviceX(10), 34 - 10); // (10 + 1.5) * 3 = 34.5, half to even
    // The Y sheet offset of -1 is added before scaling: (2 - 1) * 6 = 6.
    EXPECT_EQ(s.DeviceY(2), 6);
    // Lengths use the vertical scale, also for horizontal extents.
    EXPECT_EQ(s.DeviceLength(10), 60);
    // Back from pixels within half a pixel.
    EXPECT_NEAR(s.ModelX(float(s.DeviceX(20))), 20.0f, 0.5f / s.ScaleX());
    EXPECT_NEAR(s.ModelY(float(s.DeviceY(-3))), -3.0f, 0.5f / s.ScaleY());
    // ModelX undoes DeviceX: it divides by the scale, adds back the device offset in model units
    // and removes the model offset, so (24 + 10) / 3 - 1.5.
    EXPECT_FLOAT_EQ(s.ModelX(24.0f), 24.0f / 3 + 10.0f / 3 - 1.5f);
    EXPECT_FLOAT_EQ(s.ModelLength(60.0f), 10.0f);

    // Reset clears zoom, scroll and offsets as well as the resolution.
    s.Reset(TCustomScaler::UnitDevice);
    EXPECT_EQ(s.Zoom(), 1.0f);
    EXPECT_EQ(s.DevOffsetX(), 0);
    EXPECT_EQ(s.ModelOffsetX(), 0.0f);
    EXPECT_EQ(s.ScaleX(), 1.0f);
}

TEST(Scaler, ScreenResetUsesLogicalDpi)
{
    TScaler s;
    s.Reset(TCustomScaler::ScreenDevice);
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Each axis is converted separately from logical dots per inch to pixels per mm by dividing by
    // 25.4.
    EXPECT_FLOAT_EQ(s.PixelsPerMMX(), float(screen->logicalDotsPerInchX() / 25.4));
    EXPECT_FLOAT_EQ(s.PixelsPerMMY(), float(screen->logicalDotsPerInchY() / 25.4));
}

TEST(ScaleCanvas, RectangleIncludesRightAndBottomEdge)
{
    UnitSurface s;
    // Both corner coordinates are drawn, so 0..10 inks 11 pixels each way.
    s.scale.Rectangle(0, 0, 10, 10);
    EXPECT_EQ(ImageProbe::inkedBounds(s.image), QRect(0, 0, 11, 11));

    UnitSurface e;
    // The same rule holds for ellipses: 2..20 by 2..12 inclusive gives 19 x 11.
    e.scale.Ellipse(2, 2, 20, 12);
    EXPECT_EQ(ImageProbe::inkedBounds(e.image), QRect(2, 2, 19, 11));
}

TEST(ScaleCanvas, LinesGoThroughTheMapping)
{
    UnitSurface s;
    s.scale.SetOriginX(-5); // everything moves 5 px to the right
    // With origin -5 the model span 0..10 lands on device x 5..15, and because the end pixel is
    // skipped the line covers 10 pixels.
    s.scale.Line(0, 3, 10, 3);
    // The end pixel of a line stays undrawn.
    EXPECT_EQ(ImageProbe::inkedBounds(s.image), QRect(5, 3, 10, 1));
}

TEST(ScaleCanvas, RotatedRectangleTurnsAboutItsCentre)
{
    UnitSurface s(60, 60);
    s.scale.RotatedRectangle(10, 25, 50, 35, 90); // 40 x 10 turned upright
    const QRect bounds = ImageProbe::inkedBounds(s.image);
    // A one-pixel tolerance allows for rounding of the turned corners. The expected centre (30,
    // 30) is the centre of the unturned rectangle, (10 + 50) / 2 and (25 + 35) / 2.
    EXPECT_NEAR(bounds.width(), 11, 1);
    EXPECT_NEAR(bounds.height(), 41, 1);
    EXPECT_NEAR(bounds.center().x(), 30, 1);
    EXPECT_NEAR(bounds.center().y(), 30, 1);
}

TEST(ScaleCanvas, PenWidthUsesTheVerticalResolutionOfAPrinter)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("pen.pdf")));
    TCanvas canvas(&printer);
    // The two axes get different resolutions, so the checks below can tell which axis pen widths
    // and fonts follow.
    canvas.setLogicalResolution(300, 600);
    TScaleCanvas scale(&canvas);
    scale.Reset(TCustomScaler::PrinterDevice);
    EXPECT_FLOAT_EQ(scale.PixelsPerMMX(), float(300 / 25.4));
    EXPECT_FLOAT_EQ(scale.PixelsPerMMY(), float(600 / 25.4));
    // The printer reset takes the origin from the device's physical offset.
    EXPECT_EQ(scale.OriginX(), canvas.deviceCaps().physicalOffset.x());
    EXPECT_EQ(scale.OriginY(), canvas.deviceCaps().physicalOffset.y());
    // 1 mm at 600 / 25.4 = 23.6 px rounds to 24, and a negative width becomes 0.
    scale.SetPenWidth(1.0f);
    EXPECT_EQ(canvas.Pen().width(), 24);
    scale.SetPenWidth(-1.0f);
    EXPECT_EQ(canvas.Pen().width(), 0);
    // Fonts on a printer during its job follow the printer's own resolution.
    scale.SetFont(TFont(QStringLiteral("Arial"), -12));
    EXPECT_EQ(canvas.Font().pixelsPerInch(), 600);
    // The height -12 is scaled by 600 / 96 to -75.
    EXPECT_EQ(canvas.Font().height(), -12 * 600 / 96);
}

TEST(ScaleCanvas, FontTooSmallForTheZoomSuppressesText)
{
    // The image is 200 px wide so that "Shown" fits.
    UnitSurface s(200, 60);
    TFont font(QStringLiteral("Arial"), -20);
    font.setPixelsPerInch(ScreenDpiY());
    s.scale.SetFont(font);
    s.scale.SetZoom(0.04f); // -20 * 0.04 = -0.8, truncated to 0
    // A device height of 0 marks text as suppressed, and TextOut then draws nothing.
    EXPECT_TRUE(s.scale.TextSuppressed());
    EXPECT_EQ(s.canvas.Font().height(), 0);
    s.scale.TextOut(2, 2, QStringLiteral("Hidden"));
    EXPECT_EQ(ImageProbe::inkedCount(s.image), 0);

    // Going back to zoom 1 restores the logical height -20, and text draws again.
    s.scale.SetZoom(1.0f);
    EXPECT_FALSE(s.scale.TextSuppressed());
    EXPECT_EQ(s.canvas.Font().height(), -20);
    s.scale.TextOut(2, 2, QStringLiteral("Shown"));
    EXPECT_GT(ImageProbe::inkedCount(s.image), 20);
}

// The device height is the logical height times the zoom, truncated toward zero rather than
// rounded.
TEST(ScaleCanvas, DeviceFontHeightIsTruncated)
{
    UnitSurface s;
    TFont font(QStringLiteral("Arial"), -13);
    font.setPixelsPerInch(ScreenDpiY());
    s.scale.SetFont(font);
    s.scale.SetZoom(1.5f); // -19.5 -> -19
    EXPECT_EQ(s.canvas.Font().height(), -19);
    s.scale.SetZoom(0.7f); // -9.1 -> -9
    EXPECT_EQ(s.canvas.Font().height(), -9);
}

// Direct changes to the canvas font are taken back into the logical font, with the height divided
// by the zoom: -40 / 2 = -20.
TEST(ScaleCanvas, SyncLogicalFontTakesBackDirectChanges)
{
    UnitSurface s;
    TFont font(QStringLiteral("Arial"), -13);
    font.setPixelsPerInch(ScreenDpiY());
    s.scale.SetFont(font);
    s.scale.SetZoom(2.0f);
    TFont changed = s.canvas.Font();
    changed.setName(QStringLiteral("Times New Roman"));
    changed.setStyle(TFontStyle::Bold);
    changed.setHeight(-40);
    s.canvas.setFont(changed);

    const TFont &logical = s.scale.SyncLogicalFont();
    EXPECT_EQ(logical.name(), QStringLiteral("Times New Roman"));
    EXPECT_TRUE(logical.isBold());
    EXPECT_EQ(logical.height(), -20);
    // Syncing leaves the device font itself at -40.
    EXPECT_EQ(s.canvas.Font().height(), -40);
    // Nothing changed since: the logical font stays.
    EXPECT_EQ(s.scale.SyncLogicalFont().height(), -20);
}

// Degrees become tenths with the sign flipped, so 30 gives -300, set as both escapement and
// orientation of the device font.
TEST(ScaleCanvas, TextAngleIsClockwiseInTenths)
{
    UnitSurface s;
    s.scale.SetTextAngle(30.0f);
    EXPECT_EQ(s.scale.Font().escapement(), -300);
    EXPECT_EQ(s.canvas.Font().escapement(), -300);
    EXPECT_EQ(s.canvas.Font().orientation(), -300);
    s.scale.SetTextAngle(-12.25f); // 122.5 rounds to even: 122
    EXPECT_EQ(s.canvas.Font().escapement(), 122);
    s.scale.SetZoom(2.0f); // a zoom change keeps the angle
    EXPECT_EQ(s.canvas.Font().escapement(), 122);
}

// With a null context, drawing and pen calls have no effect, TextWidth returns 0 and VisibleRect
// returns the unlimited rectangle.
TEST(ScaleCanvas, WithoutContextDrawsNothingAndDoesNotCrash)
{
    TScaleCanvas scale(nullptr);
    scale.Rectangle(0, 0, 10, 10);
    scale.TextOut(0, 0, QStringLiteral("x"));
    scale.SetPenWidth(1);
    EXPECT_EQ(scale.TextWidth(QStringLiteral("x")), 0.0f);
    EXPECT_EQ(scale.VisibleRect(), TScaleCanvas::UnlimitedRect());
}

TEST(MeasureCanvas, HundredPixelsPerMillimetre)
{
    // MeasureCanvas hands out one shared instance, the same address on every call, at about 100 px
    // per mm, so 1 mm becomes 100 device pixels.
    TScaleCanvas &measure = MeasureCanvas();
    EXPECT_NEAR(measure.ScaleY(), 100.0f, 1e-3f);
    EXPECT_EQ(measure.DeviceLength(1.0f), 100);
    EXPECT_EQ(&measure, &MeasureCanvas());
    // A 10 mm wide text measures in the same units on any zoom of the canvas.
    TFont font(QStringLiteral("Arial"), -13);
    measure.SetFont(font);
    // TextWidth answers in model units, so the word's width lands well between 5 and 30.
    const float width = measure.TextWidth(QStringLiteral("Rondisc"));
    EXPECT_GT(width, 5.0f);
    EXPECT_LT(width, 30.0f);
}

// TSaveCanvas holds one saved pen, brush and font per context until that state is restored.
TEST(SaveCanvas, SavesDoNotNestAndRestoreOnce)
{
    QImage image = ImageProbe::blank(4, 4);
    TCanvas canvas(&image);
    TSaveCanvas saver;
    canvas.setPen(TPen(makeColor(255, 0, 0), 3));
    canvas.setBrush(TBrush(makeColor(0, 255, 0)));
    canvas.setFont(TFont(QStringLiteral("Arial"), -10));
    saver.Save(&canvas);
    canvas.setPen(TPen(makeColor(0, 0, 255), 5));
    saver.Save(&canvas); // ignored: the first state stays saved
    canvas.setBrush(TBrush(clBlack, TBrushStyle::Clear));
    canvas.setFont(TFont(QStringLiteral("Courier New"), -30));

    // Restore puts back the first saved state and drops it, so IsSaved turns false.
    saver.Restore(&canvas);
    EXPECT_EQ(canvas.Pen(), TPen(makeColor(255, 0, 0), 3));
    EXPECT_EQ(canvas.Brush(), TBrush(makeColor(0, 255, 0)));
    EXPECT_EQ(canvas.Font().name(), QStringLiteral("Arial"));
    EXPECT_FALSE(saver.IsSaved(&canvas));

    canvas.setPen(TPen(clWhite, 9));
    saver.Restore(&canvas); // nothing pending
    // With nothing saved, Restore leaves the current pen alone.
    EXPECT_EQ(canvas.Pen(), TPen(clWhite, 9));
}

// Saved states are kept per context: restoring ca leaves cb with its replacement pen, width 1,
// until cb is restored too.
TEST(SaveCanvas, KeepsContextsApart)
{
    QImage a = ImageProbe::blank(4, 4), b = ImageProbe::blank(4, 4);
    TCanvas ca(&a), cb(&b);
    TSaveCanvas saver;
    ca.setPen(TPen(clBlack, 2));
    cb.setPen(TPen(clBlack, 7));
    saver.Save(&ca);
    saver.Save(&cb);
    ca.setPen(TPen(clWhite));
    cb.setPen(TPen(clWhite));
    saver.Restore(&ca);
    EXPECT_EQ(ca.Pen().width(), 2);
    EXPECT_EQ(cb.Pen().width(), 1);
    saver.Restore(&cb);
    EXPECT_EQ(cb.Pen().width(), 7);
}

TEST(PYRgnList, RecordsAreNormalised)
{
    TPYRgnList list;
    // Corner pairs are sorted so that Left <= Right and Top <= Bottom, so both ellipses, given in
    // either order, store 2, 4, 118, 120.
    list.AddEllipse(QStringLiteral("CD"), TPYRgn::ClipFlag, 0.5f, 118, 120, 2, 4);
    list.AddEllipse(QStringLiteral("CD"), TPYRgn::ClipFlag, 0.5f, 2, 4, 118, 120);
    // The rect's corner values 90 and 5 are swapped into Left 5 and Right 90.
    list.AddRect(QStringLiteral("Card"), TPYRgn::ZoomFlag, 0, 90, 5, 5, 60);
    // From centre (60, 62), width 15 and height 20: Left = 60 - 7.5 = 52.5 and Bottom = 62 + 10 =
    // 72.
    list.AddEllipseCentred(QStringLiteral("Hole"), 0, 0, 60, 62, 15, 20);
    ASSERT_EQ(list.Count(), 4);
    for (int i = 0; i < 2; ++i) {
        const TPYRgn &r = list.Items(i);
        EXPECT_EQ(r.Kind, TPYRgn::EllipseKind);
        EXPECT_EQ(r.Left, 2.0f);
        EXPECT_EQ(r.Right, 118.0f);
        EXPECT_EQ(r.Top, 4.0f);
        EXPECT_EQ(r.Bottom, 120.0f);
        EXPECT_EQ(r.Inflate, 0.5f);
    }
    EXPECT_EQ(list.Items(2).Kind, TPYRgn::RectKind);
    EXPECT_EQ(list.Items(2).Left, 5.0f);
    EXPECT_EQ(list.Items(2).Bottom, 60.0f);
    EXPECT_EQ(list.Items(3).Left, 52.5f);
    EXPECT_EQ(list.Items(3).Bottom, 72.0f);
    // A clip flag on any record makes HasClipRegions true, and a zoom flag on any record makes
    // HasZoomTargets true.
    EXPECT_TRUE(list.HasClipRegions());
    EXPECT_TRUE(list.HasZoomTargets());
    // Items checks its index and throws std::out_of_range past the last record.
    EXPECT_THROW(list.Items(4), std::out_of_range);

    // The copy keeps its four records after the original is cleared.
    TPYRgnList copy = list;
    list.Clear();
    EXPECT_FALSE(list.HasClipRegions());
    ASSERT_EQ(copy.Count(), 4);
    EXPECT_EQ(copy.Items(2).Name, QStringLiteral("Card"));
}

TEST(PYRgnList, DeviceRegionsIncludeTheFarEdges)
{
    TPYRgnList list;
    list.AddRect(QStringLiteral("R"), TPYRgn::ClipFlag, 1, 2, 2, 10, 10);
    list.AddEllipse(QStringLiteral("E"), TPYRgn::ClipFlag, 0, 0, 0, 20, 10);
    TScaler scaler;
    const Region inflated = list.Items(0).CreateRegion(scaler); // grown by its own 1 mm
    // The rect 2..10 grown by 1 spans 1..11 inclusive, which is exactly QRect(1, 1, 11, 11).
    EXPECT_EQ(inflated.boundingRect(), QRect(1, 1, 11, 11));
    // With inflate 0 passed explicitly, the region covers 2..10 inclusive: 10 is inside and 11 is
    // not.
    const Region exact = list.Items(0).CreateRegion(scaler, 0);
    EXPECT_TRUE(exact.contains(10, 10));
    EXPECT_FALSE(exact.contains(11, 10));
    // For an ellipse over 0..20 by 0..10, the middle point (10, 5) is inside and the corner (0, 0)
    // is outside.
    const Region ellipse = list.Items(1).CreateRegion(scaler, 0);
    EXPECT_TRUE(ellipse.contains(10, 5));
    EXPECT_FALSE(ellipse.contains(0, 0));
    EXPECT_LE(ellipse.boundingRect().right(), 20);
}

TEST(RegionScaleCanvas, ClearRegionsAndLookup)
{
    QImage image = ImageProbe::blank(4, 4);
    TCanvas canvas(&image);
    TRegionScaleCanvas scale(&canvas);
    scale.RegionList.append(Region::rectangle(0, 0, 10, 10));
    scale.RegionList.append(Region::rectangle(5, 5, 20, 20));
    // RegionContaining returns the first region in list order that holds the point: (7, 7) lies in
    // both and gives the first, and (30, 30) lies in neither and gives null.
    EXPECT_EQ(scale.RegionContaining(QPoint(7, 7)), &scale.RegionList[0]);
    EXPECT_EQ(scale.RegionContaining(QPoint(15, 15)), &scale.RegionList[1]);
    EXPECT_EQ(scale.RegionContaining(QPoint(30, 30)), nullptr);
    scale.ClearRegions();
    EXPECT_TRUE(scale.RegionList.isEmpty());
}
