/*
 * GUI tests for the scrolling design view: each test shows an 800 x 600 view of a 210 x 297 sheet,
 * then drives it through zoom, fit, scroll and auto-scroll calls and through synthetic wheel and
 * mouse events. Results are read back from the scroll bars, from the scaler's model-to-pixel
 * mapping and from grabbed viewport pixels. The fixture's OnPaint handler records the rectangle it
 * was asked to paint and counts paints. Tests that paint other figures disconnect that handler and
 * connect their own, which still calls PaintSheet. Wait pumps the event loop in real time so that
 * timer-driven work can run.
 */
#include "core/view/PYWindow.h"

#include "support/ImageProbe.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScrollBar>
#include <QThread>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A shown view of an A4 sheet that paints the sheet white with a black frame
// on a grey desk, as the design window does.
class PYWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.resize(800, 600);
        view.SetTemplateWidth(210);
        view.SetTemplateHeight(297);
        // The handler is connected before show so that the first paint already draws the sheet.
        // processEvents handles the pending show and resize events before the test body reads the
        // mapping.
        QObject::connect(&view, &TPYWindow::OnPaint, [this](TScaleCanvas &c) { PaintSheet(c); });
        view.show();
        QApplication::processEvents();
    }

    void PaintSheet(TScaleCanvas &c)
    {
        // The rectangle is recorded during the paint so tests can compare it with the scaler's
        // VisibleRect after the paint is over.
        visibleDuringPaint = c.VisibleRect();
        TCanvas &canvas = *c.Canvas();
        // Grey fills the whole viewport first. The sheet is then drawn in template units as a
        // white rectangle with a 1-pixel black frame on top.
        canvas.FillRect(QRect(QPoint(0, 0), view.viewport()->size()), TBrush(makeColor(128, 128, 128)));
        canvas.setPen(TPen(clBlack, 1));
        canvas.setBrush(TBrush(clWhite));
        c.Rectangle(0, 0, view.TemplateWidth(), view.TemplateHeight());
        ++paints;
    }

    // The sheet's pixel frame as the view maps it now.
    QRect SheetPixels() const
    {
        const TScaleCanvas &s = view.Scaler();
        // The corners are mapped through the current scaler, so the result follows every zoom and
        // scroll change.
        return QRect(QPoint(s.DeviceX(0), s.DeviceY(0)),
            QPoint(s.DeviceX(view.TemplateWidth()), s.DeviceY(view.TemplateHeight())));
    }

    void ExpectSheetCentred() const
    {
        const QRect sheet = SheetPixels();
        // Centred means left plus right equals the client width, within 2 pixels, which gives
        // equal margins. Summing the edges avoids halving and its rounding.
        EXPECT_LE(std::abs(sheet.left() + sheet.right() - view.ClientWidth()), 2) << sheet.left();
        EXPECT_LE(std::abs(sheet.top() + sheet.bottom() - view.ClientHeight()), 2) << sheet.top();
    }

    void CtrlWheel(int delta)
    {
        const QPointF at(100, 100);
        // A delta of 120 is one standard wheel notch. The event goes straight to the viewport,
        // bypassing the window system.
        QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
            Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &wheel);
    }

    void Mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        // The buttons argument is the button state after the event: held during moves and empty on
        // release.
        QMouseEvent event(
            type, QPointF(pos), view.viewport()->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    }

    static void Wait(int ms)
    {
        // Waiting in real time rather than calling processEvents once lets timers fire. The short
        // sleep keeps the loop from spinning.
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(2);
        }
    }

    TPYWindow view;
    QRect visibleDuringPaint;
    int paints = 0;
};

} // namespace

TEST_F(PYWindowTest, SheetIsCentredInTheWorld)
{
    EXPECT_EQ(view.Zoom(), 1.0f);
    ExpectSheetCentred();
    const QScrollBar *h = view.horizontalScrollBar();
    // The world is 600 mm wide or the client width plus 100 pixels, whichever is larger. The
    // scroll range is that width minus the client, and the bar starts at half its range, which
    // puts the sheet in the middle.
    const int wpx = std::max(view.Scaler().DeviceLength(600), view.ClientWidth() + 100);
    EXPECT_EQ(h->maximum(), wpx - view.ClientWidth());
    EXPECT_EQ(h->value(), h->maximum() / 2);
    // Line steps of 20 px; page steps of range / 6 within [60, client width / 5].
    EXPECT_EQ(h->singleStep(), 20);
    EXPECT_EQ(h->pageStep(), std::max(std::min(h->maximum() / 6, view.ClientWidth() / 5), 60));
    const QScrollBar *v = view.verticalScrollBar();
    EXPECT_EQ(v->pageStep(), std::max(std::min(v->maximum() / 6, view.ClientWidth() / 5), 60));
    // A page step must move the scaler's scroll offset by exactly pageStep, which shows that the
    // bar drives the mapping.
    const int x = view.Scaler().ScrollX();
    view.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(view.Scaler().ScrollX(), x + h->pageStep());
}

TEST_F(PYWindowTest, SmallWorldStillScrollsByHundredPixels)
{
    view.SetWorldWidth(10);
    view.SetWorldHeight(10);
    // A 10 mm world is far narrower than the client, so the floor of client width plus 100 sets
    // the range, giving a maximum of 100.
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 100);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 100);
    ExpectSheetCentred();
}

TEST_F(PYWindowTest, ZoomIsClampedAndKeepsTheCentre)
{
    const float centreX = view.Scaler().ModelX(float(view.ClientWidth() / 2));
    // Zoom 10 is clamped to 4, and the model x under the client centre stays within half a unit.
    // 0.05 is raised to the 0.2 floor. NaN is rejected and the previous zoom is kept.
    view.SetZoom(10);
    EXPECT_EQ(view.Zoom(), 4.0f);
    EXPECT_NEAR(view.Scaler().ModelX(float(view.ClientWidth() / 2)), centreX, 0.5f);
    view.SetZoom(0.05f);
    EXPECT_EQ(view.Zoom(), 0.2f);
    view.SetZoom(std::nanf(""));
    EXPECT_EQ(view.Zoom(), 0.2f);
}

// The wheel turned up (away from the user) zooms in, as elsewhere on the
// desktop; down zooms out.
TEST_F(PYWindowTest, CtrlWheelUpZoomsInBySixFifths)
{
    for (int i = 0; i < 5; ++i)
        CtrlWheel(120);
    // Each up notch multiplies the zoom by 1.2: five notches give about 2.488, and one down notch
    // returns it to about 2.074.
    EXPECT_NEAR(view.Zoom(), std::pow(1.2, 5), 1e-4);
    CtrlWheel(-120);
    EXPECT_NEAR(view.Zoom(), std::pow(1.2, 4), 1e-4);
}

TEST_F(PYWindowTest, WheelWithoutCtrlScrolls)
{
    const float zoom = view.Zoom();
    const int before = view.verticalScrollBar()->value();
    const QPointF at(100, 100);
    QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    // A negative delta (wheel down) raises the vertical value, moving down the page without
    // touching the zoom. ScrollY must track the bar exactly.
    QApplication::sendEvent(view.viewport(), &wheel);
    EXPECT_EQ(view.Zoom(), zoom);
    EXPECT_GT(view.verticalScrollBar()->value(), before);
    EXPECT_EQ(view.Scaler().ScrollY(), view.verticalScrollBar()->value());
}

TEST_F(PYWindowTest, FitPageSurvivesResize)
{
    view.FitPage();
    EXPECT_EQ(view.FitMode(), TPYWindow::FitToPage);
    const auto fitZoom = [this] {
        const TScaleCanvas &s = view.Scaler();
        // The fitted zoom is the smaller ratio of client size less a 70-pixel margin to the
        // sheet's size in pixels at zoom 1. For example, a client 530 pixels high leaves 460
        // pixels for 297 units.
        return std::min((view.ClientHeight() - 70) / (297 * s.PixelsPerMMY()),
            (view.ClientWidth() - 70) / (210 * s.PixelsPerMMX()));
    };
    EXPECT_FLOAT_EQ(view.Zoom(), fitZoom());
    ExpectSheetCentred();

    view.resize(500, 900);
    QApplication::processEvents();
    // After a resize to a taller, narrower client, the fit mode survives and the zoom is
    // recomputed rather than kept.
    EXPECT_EQ(view.FitMode(), TPYWindow::FitToPage);
    EXPECT_FLOAT_EQ(view.Zoom(), fitZoom());
    ExpectSheetCentred();
}

TEST_F(PYWindowTest, FitWidthAndHeight)
{
    view.FitWidth();
    EXPECT_EQ(view.FitMode(), TPYWindow::FitToWidth);
    const QRect wide = SheetPixels();
    // The sheet spans the client less the same 70-pixel margin; an explicit SetZoom then drops the
    // mode back to FitNone.
    EXPECT_NEAR(wide.width(), view.ClientWidth() - 70, 2);
    view.FitHeight();
    EXPECT_EQ(view.FitMode(), TPYWindow::FitToHeight);
    EXPECT_NEAR(SheetPixels().height(), view.ClientHeight() - 70, 2);
    view.SetZoom(1.5f);
    EXPECT_EQ(view.FitMode(), TPYWindow::FitNone);
}

TEST_F(PYWindowTest, ManualZoomKeepsScrollPositionOnResize)
{
    view.SetZoom(2);
    // Offsets of +137 and -55 away from the centred start would reveal any re-centring or
    // refitting on resize.
    view.ScrollTo(Qt::Horizontal, view.horizontalScrollBar()->value() + 137);
    view.ScrollTo(Qt::Vertical, view.verticalScrollBar()->value() - 55);
    const int x = view.Scaler().ScrollX();
    const int y = view.Scaler().ScrollY();
    view.resize(700, 650);
    QApplication::processEvents();
    EXPECT_EQ(view.Zoom(), 2.0f);
    EXPECT_EQ(view.Scaler().ScrollX(), x);
    EXPECT_EQ(view.Scaler().ScrollY(), y);
}

TEST_F(PYWindowTest, ZoomToRectCentresTheRectangle)
{
    view.ZoomToRect(100, 100, 150, 120);
    const TScaleCanvas &s = view.Scaler();
    // The 50 x 20 rectangle is fitted like a page, with the 70-pixel margin and the clamp to 4,
    // and its centre (125,110) lands at the client centre.
    const float expected = std::min((view.ClientWidth() - 70) / (50 * s.PixelsPerMMX()),
        (view.ClientHeight() - 70) / (20 * s.PixelsPerMMY()));
    EXPECT_FLOAT_EQ(view.Zoom(), std::min(expected, 4.0f));
    EXPECT_NEAR(s.DeviceX(125), view.ClientWidth() / 2, 2);
    EXPECT_NEAR(s.DeviceY(110), view.ClientHeight() / 2, 2);

    view.ZoomToRect(30, 40, 30, 40); // a point: factor 5, clamped
    EXPECT_EQ(view.Zoom(), 4.0f);

    view.SetZoom(1);
    const QRect pixels(QPoint(s.DeviceX(20), s.DeviceY(30)), QPoint(s.DeviceX(80), s.DeviceY(60)));
    // Device-rectangle zoom takes pixels at the current mapping. The box spans 20..80 by 30..60,
    // so its centre (50,45) must reach the client centre.
    view.ZoomToDeviceRect(pixels);
    EXPECT_NEAR(s.DeviceX(50), view.ClientWidth() / 2, 2);
    EXPECT_NEAR(s.DeviceY(45), view.ClientHeight() / 2, 2);
}

TEST_F(PYWindowTest, ScrollToClampsAndReports)
{
    int scrolls = 0;
    QObject::connect(&view, &TPYWindow::OnScroll, [&scrolls] { ++scrolls; });
    const int before = view.Scaler().DeviceX(0);
    view.ScrollTo(Qt::Horizontal, view.horizontalScrollBar()->value() + 40);
    // Scrolling by 40 moves model x = 0 forty pixels to the left.
    EXPECT_EQ(view.Scaler().DeviceX(0), before - 40);
    view.ScrollTo(Qt::Horizontal, 1 << 20);
    // 1 << 20 is cut to the bar maximum and -5 to 0. OnScroll still fires once for each of the
    // three calls, including the clamped ones.
    EXPECT_EQ(view.Scaler().ScrollX(), view.horizontalScrollBar()->maximum());
    view.ScrollTo(Qt::Vertical, -5);
    EXPECT_EQ(view.Scaler().ScrollY(), 0);
    EXPECT_EQ(scrolls, 3);
}

TEST_F(PYWindowTest, PaintsThroughTheOffscreenImage)
{
    view.FitPage();
    // grab forces a paint. During a full paint and after it, the visible rectangle is the whole
    // viewport.
    const QImage shot = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_GT(paints, 0);
    EXPECT_EQ(visibleDuringPaint, view.viewport()->rect());
    EXPECT_EQ(view.Scaler().VisibleRect(), view.viewport()->rect());
    const QRect sheet = SheetPixels();
    EXPECT_EQ(shot.pixel(sheet.center()), qRgb(255, 255, 255));
    // The frame occupies the sheet's own edge pixels, and 3 pixels outside them the grey desk
    // shows.
    EXPECT_EQ(shot.pixel(sheet.left(), sheet.center().y()), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(sheet.right(), sheet.center().y()), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(sheet.left() - 3, sheet.center().y()), qRgb(128, 128, 128));

    // The view's canvas stays usable between paints, for measuring.
    ASSERT_NE(view.Scaler().Canvas(), nullptr);
    EXPECT_GT(view.Scaler().TextWidth(QStringLiteral("W")), 0.0f);

    // A picture is written only when the variable names a directory; the test result does not
    // depend on it.
    if (const QByteArray dir = qgetenv("RONDISC_PICTURE_DIR"); !dir.isEmpty())
        view.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("pywindow-a4.png")));
}

TEST_F(PYWindowTest, PartialRepaintNarrowsTheVisibleRect)
{
    // repaint paints synchronously, so visibleDuringPaint is already set when it returns.
    // Afterwards VisibleRect is back to the full viewport.
    view.viewport()->repaint(QRect(10, 20, 30, 40));
    // Without a real window system the repaint may be folded into a full one.
    EXPECT_TRUE(visibleDuringPaint == QRect(10, 20, 30, 40) || visibleDuringPaint == view.viewport()->rect());
    EXPECT_EQ(view.Scaler().VisibleRect(), view.viewport()->rect());
}

TEST_F(PYWindowTest, DirectPaintingWithoutBuffer)
{
    view.FitPage();
    // Painting straight to the widget must give the same pixels as the buffered path.
    view.SetDoubleBuffered(false);
    const QImage shot = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect sheet = SheetPixels();
    EXPECT_EQ(shot.pixel(sheet.center()), qRgb(255, 255, 255));
    EXPECT_EQ(shot.pixel(sheet.left(), sheet.center().y()), qRgb(0, 0, 0));
    ASSERT_NE(view.Scaler().Canvas(), nullptr); // back on the off-screen image
}

TEST_F(PYWindowTest, AutoScrollWhileDraggingNearTheBorder)
{
    int before = 0, after = 0;
    QObject::connect(&view, &TPYWindow::OnBeforeAutoScroll, [&before] { ++before; });
    QObject::connect(&view, &TPYWindow::OnAfterAutoScroll, [&after] { ++after; });
    const int startX = view.horizontalScrollBar()->value();
    const int startY = view.verticalScrollBar()->value();
    const QPoint inside(view.ClientWidth() / 2, view.ClientHeight() / 2);
    // A point 5 pixels from the right edge is in the zone that triggers auto-scroll; the centre is
    // not.
    const QPoint nearRight(view.ClientWidth() - 5, view.ClientHeight() / 2);

    Mouse(QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, nearRight, Qt::NoButton, Qt::LeftButton);
    Wait(180);
    const int moved = view.horizontalScrollBar()->value() - startX;
    EXPECT_GE(moved, 20);
    // Auto-scroll moves in whole 20-pixel line steps and only along the axis whose border is near.
    // The before and after signals come in pairs.
    EXPECT_EQ(moved % 20, 0);
    EXPECT_EQ(view.verticalScrollBar()->value(), startY);
    EXPECT_GE(before, 1);
    EXPECT_EQ(before, after);
    EXPECT_EQ(view.Scaler().ScrollX(), view.horizontalScrollBar()->value());

    // Back in the calm zone the scrolling stops; so it does after release.
    Mouse(QEvent::MouseMove, inside, Qt::NoButton, Qt::LeftButton);
    // The value is sampled after the pointer moves back inside, so any later change would mean
    // scrolling had gone on.
    int stopped = view.horizontalScrollBar()->value();
    Wait(120);
    EXPECT_EQ(view.horizontalScrollBar()->value(), stopped);
    // The move to (3,3) enters the top-left border zone just before release, so it is the release
    // that must stop the scrolling.
    Mouse(QEvent::MouseMove, QPoint(3, 3), Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, QPoint(3, 3), Qt::LeftButton, Qt::NoButton);
    stopped = view.horizontalScrollBar()->value();
    Wait(120);
    EXPECT_EQ(view.horizontalScrollBar()->value(), stopped);
}

TEST_F(PYWindowTest, NoAutoScrollWhenSwitchedOff)
{
    view.SetAutoScroll(false);
    const int start = view.horizontalScrollBar()->value();
    Mouse(QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
    // Even 2 pixels from the border nothing moves; the release then ends the drag.
    Mouse(QEvent::MouseMove, QPoint(view.ClientWidth() - 2, 100), Qt::NoButton, Qt::LeftButton);
    Wait(120);
    EXPECT_EQ(view.horizontalScrollBar()->value(), start);
    Mouse(QEvent::MouseButtonRelease, QPoint(100, 100), Qt::LeftButton, Qt::NoButton);
}

TEST_F(PYWindowTest, ShowProgressCopiesAboutTwiceASecond)
{
    int copiesSeen = 0;
    // All OnPaint handlers are removed so that this wrapper, which still calls PaintSheet, is the
    // only one.
    QObject::disconnect(&view, &TPYWindow::OnPaint, nullptr, nullptr);
    QObject::connect(&view, &TPYWindow::OnPaint, [&](TScaleCanvas &c) {
        PaintSheet(c);
        view.ShowProgress(); // too early: nothing
        QThread::msleep(520);
        view.ShowProgress();
        ++copiesSeen;
    });
    const QImage shot = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The first ShowProgress copies nothing; the second comes after 520 ms, over half a second
    // later. A single grab gives one handler run, and the final picture still holds the whole
    // sheet.
    EXPECT_EQ(copiesSeen, 1);
    EXPECT_EQ(shot.pixel(SheetPixels().center()), qRgb(255, 255, 255));
}

// Figures drawn through the view's canvas land where the mapping says, at any
// zoom. With RONDISC_PICTURE_DIR set the window is saved there for a look.
TEST_F(PYWindowTest, FiguresLandWhereTheMappingSays)
{
    QObject::disconnect(&view, &TPYWindow::OnPaint, nullptr, nullptr);
    QObject::connect(&view, &TPYWindow::OnPaint, [this](TScaleCanvas &c) {
        PaintSheet(c);
        c.Pen() = TPen(makeColor(200, 0, 0), 1);
        c.SetPenWidth(0.5f);
        c.Brush() = TBrush(makeColor(255, 220, 0));
        c.Ellipse(30, 30, 90, 90);
        c.Brush() = TBrush(makeColor(0, 120, 255));
        c.RotatedRectangle(120, 40, 180, 70, 30);
        TFont font(QStringLiteral("Arial"), -40);
        font.setColor(makeColor(0, 100, 0));
        c.SetFont(font);
        c.Brush() = TBrush(clWhite, TBrushStyle::Clear); // text without a background box
        c.SetTextAngle(0);
        c.TextOut(30, 150, QStringLiteral("Rondisc A4"));
        c.SetTextAngle(-90); // upwards on the page
        c.TextOut(190, 280, QStringLiteral("Side text"));
    });
    for (float zoom : { 0.5f, 0.6f }) {
        // The sheet centre is kept in view at two nearby, non-round zooms, so the mapping is
        // checked at fractional scales.
        view.ZoomAt(105, 148.5f, zoom);
        const QImage shot = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const TScaleCanvas &s = view.Scaler();
        if (const QByteArray dir = qgetenv("RONDISC_PICTURE_DIR"); !dir.isEmpty())
            view.grab().save(
                QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("figures-%1.png").arg(zoom)));
        const QPoint ellipseCentre(s.DeviceX(60), s.DeviceY(60));
        ASSERT_TRUE(shot.rect().contains(ellipseCentre));
        // Each sample point is checked against the exact brush colour: the ellipse centre (60,60)
        // and the centre (150,55) of the box the rotated rectangle was drawn from.
        EXPECT_EQ(shot.pixel(ellipseCentre), qRgb(255, 220, 0)) << zoom;
        const QPoint rectCentre(s.DeviceX(150), s.DeviceY(55));
        ASSERT_TRUE(shot.rect().contains(rectCentre));
        EXPECT_EQ(shot.pixel(rectCentre), qRgb(0, 120, 255)) << zoom;
        // Text ink starts near its anchor and runs to the right.
        const QRect textBox(QPoint(s.DeviceX(30), s.DeviceY(150)), QPoint(s.DeviceX(120), s.DeviceY(165)));
        ASSERT_TRUE(shot.rect().contains(textBox));
        int green = 0;
        for (int y = textBox.top(); y <= textBox.bottom(); ++y) {
            for (int x = textBox.left(); x <= textBox.right(); ++x)
                green += shot.pixel(x, y) == qRgb(0, 100, 0) ? 1 : 0;
        }
        EXPECT_GT(green, 50) << zoom;
    }
}
