/*
 * Drives a shown TPYWindow with synthetic mouse and key events to test the rectangle, line and
 * group trackers end to end. The fixture routes presses on the viewport to the trackers of
 * selected figures and maps millimetres to device pixels through the view's scaler. It also grabs
 * screenshots, saving them only when RONDISC_PICTURE_DIR is set. Tests check figure geometry after
 * each drag, undo captions, and the colours of handles and drag feedback in the screenshots. A
 * separate test checks that every tracker cursor id has a distinct bitmap.
 */
#include "TestDesign.h"
#include "core/localisation/Localizer.h"
#include "core/view/PYWindow.h"
#include "figures/FigureGroup.h"
#include "figures/LineTracker.h"
#include "figures/Rechteck.h"
#include "figures/RectTracker.h"
#include "figures/TrackerCursor.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Presses on the view go to the trackers of the selected figures first, the
// last selected first, as the design window does.
class TrackerPress : public QObject
{
public:
    explicit TrackerPress(TestDesign &design)
        : m_design(design)
    { }

protected:
    // Only presses are intercepted. Returning true consumes a press a tracker accepted, so the
    // viewport never sees it; moves and releases always pass on.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Walking in reverse gives the most recently selected figure the first chance at the
        // press.
        for (auto it = m_design.Selected.rbegin(); it != m_design.Selected.rend(); ++it) {
            if ((*it)->Tracker()->TryStartDrag(mouse->position().toPoint(), mouse->modifiers()))
                return true;
        }
        return false;
    }

private:
    TestDesign &m_design;
};

class TrackerWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Showing the view and processing events lets the first paint happen before any screenshot
        // or handle read.
        view().show();
        view().viewport()->installEventFilter(&press);
        QApplication::processEvents();
    }

    TPYWindow &view() { return *design.View(); }
    QWidget *viewport() { return view().viewport(); }
    QPoint px(double x, double y)
    {
        return QPoint(view().Scaler().DeviceX(float(x)), view().Scaler().DeviceY(float(y)));
    }
    void Mouse(QEvent::Type type, QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // A move reports no changed button, while a press and a move report the left button held;
        // a release reports none held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(p), viewport()->mapToGlobal(QPointF(p)), button, buttons, mods);
        QApplication::sendEvent(viewport(), &event);
    }
    void Shot(const QString &name)
    {
        const QImage picture = viewport()->grab().toImage();
        // Every picture is kept in shots for the pixel checks, whether or not it is saved.
        const QByteArray dir = qgetenv("RONDISC_PICTURE_DIR");
        if (!dir.isEmpty())
            picture.save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
        shots.push_back(picture);
    }
    static int CountColour(const QImage &image, QRgb colour)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        }
        return count;
    }

    // press holds a reference to design, and members are destroyed in reverse order, so press goes
    // first.
    TestDesign design { true };
    TrackerPress press { design };
    std::vector<QImage> shots;
};

TEST_F(TrackerWindowTest, DrawDragTurnAndUndo)
{
    // Draw a 40 x 20 mm rectangle with its top-left corner at (40, 30) mm.
    design.Undo.PushCreate(QStringLiteral("New element"));
    auto created = std::make_unique<TRechteck>(&design);
    created->SetFromDeviceRect(px(40, 30).x(), px(40, 30).y(), px(80, 50).x(), px(80, 50).y());
    created->SetFillColor(0x80FFFF);
    TRechteck &box = static_cast<TRechteck &>(design.AddFigure(std::move(created)));
    design.SelectFigure(box);
    QApplication::processEvents();
    Shot(QStringLiteral("handles-at-rest.png"));
    auto &tracker = static_cast<TRectTracker &>(*box.Tracker());
    const QPoint corner = tracker.Handles().Rotated[0];
    // The handle's centre pixel shows the green of a corner handle, and the cursor there is the
    // falling diagonal.
    EXPECT_EQ(QColor(shots.back().pixel(corner)), QColor(Qt::green)); // lime corner handle
    EXPECT_EQ(tracker.CursorAt(corner), TrackerCursorId::SizeFalling);

    // Drag the top-left corner by (-10, -10) mm: 50 x 25, bottom-right stays.
    Mouse(QEvent::MouseButtonPress, corner);
    ASSERT_TRUE(tracker.Dragging());
    // The offset is the pixel difference of (−10, −10) mm, so it is independent of the view's
    // scale.
    Mouse(QEvent::MouseMove, corner + (px(30, 20) - px(40, 30)));
    Shot(QStringLiteral("feedback-during-drag.png"));
    // The rubber band (not-XOR $FF8080 on white) shows while the drag runs.
    EXPECT_GT(CountColour(shots.back(), qRgb(0x80, 0x80, 0xFF)), 100);
    Mouse(QEvent::MouseButtonRelease, corner + (px(30, 20) - px(40, 30)));
    EXPECT_FALSE(tracker.Dragging());
    EXPECT_DOUBLE_EQ(box.Width(), 50);
    EXPECT_DOUBLE_EQ(box.Height(), 25);
    EXPECT_DOUBLE_EQ(box.GetRight(), 80);
    EXPECT_DOUBLE_EQ(box.GetBottom(), 50);
    EXPECT_EQ(design.Undo.TopCaption(), GetText(QStringLiteral("IDS_UNDOSIZE")));

    // Turn it with the rotation handle to point straight down: 90 degrees.
    QApplication::processEvents();
    const QPoint handle = tracker.Handles().Rotated[8];
    const QPoint centre = px(box.CenterX(), box.CenterY());
    Mouse(QEvent::MouseButtonPress, handle);
    ASSERT_EQ(tracker.Mode, TrackHandle::Rotation);
    // The mouse ends nearly straight below the centre, as far from it as the handle was to its
    // right, so the angle lands near 90 and snaps to exactly 90.
    Mouse(QEvent::MouseMove, centre + QPoint(3, handle.x() - centre.x()));
    Shot(QStringLiteral("feedback-during-turn.png"));
    Mouse(QEvent::MouseButtonRelease, centre + QPoint(3, handle.x() - centre.x()));
    EXPECT_DOUBLE_EQ(box.Angle(), 90);
    EXPECT_EQ(design.Undo.TopCaption(), GetText(QStringLiteral("IDS_UNDOANGLE")));
    QApplication::processEvents();
    Shot(QStringLiteral("turned.png"));

    // Steps undo newest first: the turn, then the resize. The one left is the create step.
    design.Undo.Undo();
    EXPECT_DOUBLE_EQ(box.Angle(), 0);
    EXPECT_DOUBLE_EQ(box.Width(), 50);
    design.Undo.Undo();
    EXPECT_DOUBLE_EQ(box.Width(), 40);
    EXPECT_DOUBLE_EQ(box.GetLeft(), 40);
    EXPECT_EQ(design.Undo.Count(), 1);
}

TEST_F(TrackerWindowTest, ShiftPressedDuringADragUpdatesAtOnce)
{
    auto created = std::make_unique<TRechteck>(&design);
    created->SetFromDeviceRect(px(40, 30).x(), px(40, 30).y(), px(80, 50).x(), px(80, 50).y());
    TRechteck &box = static_cast<TRechteck &>(design.AddFigure(std::move(created)));
    design.SelectFigure(box);
    auto &tracker = static_cast<TRectTracker &>(*box.Tracker());
    const QPoint right = tracker.Handles().Rotated[5];
    const QPoint moved = right + (px(45, 0) - px(40, 0));
    Mouse(QEvent::MouseButtonPress, right);
    Mouse(QEvent::MouseMove, moved);
    EXPECT_FLOAT_EQ(tracker.Geometry().Width, 45);
    QKeyEvent shiftDown(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    // Shift alone, with no further move, recomputes the drag: the right edge's +5 is doubled to a
    // width of 50, and the centre stays at 60, midway between 40 and 80.
    QApplication::sendEvent(&view(), &shiftDown);
    EXPECT_FLOAT_EQ(tracker.Geometry().Width, 50); // twice the movement, centre kept
    EXPECT_FLOAT_EQ(tracker.Geometry().X, 60);
    Mouse(QEvent::MouseButtonRelease, moved, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(box.Width(), 50);
    EXPECT_DOUBLE_EQ(box.CenterX(), 60);
}

TEST_F(TrackerWindowTest, LosingTheGrabEndsTheDragWhereItWas)
{
    auto created = std::make_unique<TRechteck>(&design);
    created->SetFromDeviceRect(px(40, 30).x(), px(40, 30).y(), px(80, 50).x(), px(80, 50).y());
    TRechteck &box = static_cast<TRechteck &>(design.AddFigure(std::move(created)));
    design.SelectFigure(box);
    auto &tracker = static_cast<TRectTracker &>(*box.Tracker());
    const QPoint bottom = tracker.Handles().Rotated[6];
    Mouse(QEvent::MouseButtonPress, bottom);
    Mouse(QEvent::MouseMove, bottom + (px(0, 40) - px(0, 30)));
    // Losing the grab ends the drag and keeps the last moved result: the bottom edge moved +10,
    // giving a height of 30.
    QEvent ungrab(QEvent::UngrabMouse);
    QApplication::sendEvent(viewport(), &ungrab);
    EXPECT_FALSE(tracker.Dragging());
    EXPECT_EQ(tracker.Mode, -1);
    EXPECT_DOUBLE_EQ(box.Height(), 30);
}

TEST_F(TrackerWindowTest, LineEndDragsSnapToTheGrid)
{
    auto created = std::make_unique<TLinie>(&design);
    created->SetFromDeviceRect(px(20, 20).x(), px(20, 20).y(), px(60, 40).x(), px(60, 40).y());
    TLinie &line = static_cast<TLinie &>(design.AddFigure(std::move(created)));
    design.SelectFigure(line);
    auto &tracker = static_cast<TLineTracker &>(*line.Tracker());
    const QPoint end = tracker.PixelEnd(1);
    EXPECT_EQ(end, px(60, 40));
    Mouse(QEvent::MouseButtonPress, end);
    ASSERT_EQ(tracker.Mode, 1);
    // The end point released at (71, 51) snaps on the 5 mm grid to (70, 50), while the other end
    // stays at x 20.
    Mouse(QEvent::MouseMove, end + (px(71, 51) - px(60, 40)));
    Mouse(QEvent::MouseButtonRelease, end + (px(71, 51) - px(60, 40)));
    EXPECT_TRUE(line.Falling);
    EXPECT_DOUBLE_EQ(line.GetRight(), 70);
    EXPECT_DOUBLE_EQ(line.GetBottom(), 50);
    EXPECT_DOUBLE_EQ(line.GetLeft(), 20);
    EXPECT_EQ(tracker.PixelEnd(1), px(70, 50));
}

TEST_F(TrackerWindowTest, FixedGroupTurnedByHandleEndsOnAQuarter)
{
    // The group spans 40..80 by 30..50. Its square child sits 10 left of the group centre, and
    // FreeRotation is off.
    auto group = std::make_unique<TFigureGroup>(&design);
    group->SetCenterX(60);
    group->SetCenterY(40);
    group->SetWidth(40);
    group->SetHeight(20);
    auto child = std::make_unique<TRechteck>(&design);
    child->SetCenterX(50);
    child->SetCenterY(40);
    child->SetWidth(20);
    child->SetHeight(20);
    group->Children.Add(std::move(child));
    group->FreeRotation = false;
    TFigureGroup &added = static_cast<TFigureGroup &>(design.AddFigure(std::move(group)));
    design.SelectFigure(added);
    auto &tracker = static_cast<TRectTracker &>(*added.Tracker());
    const QPoint handle = tracker.Handles().Rotated[8];
    const QPoint centre = px(60, 40);
    // 100 degrees at 40 px from the centre (15-degree steps give 105).
    const QPoint target = centre + QPoint(-7, 40);
    QApplication::processEvents();
    Shot(QStringLiteral("group-at-rest.png"));
    Mouse(QEvent::MouseButtonPress, handle);
    Mouse(QEvent::MouseMove, target);
    Shot(QStringLiteral("group-turn-feedback.png"));
    // The children's turned outlines are drawn in blue beside their own.
    EXPECT_GT(CountColour(shots[1], qRgb(0, 0, 0xFF)), CountColour(shots[0], qRgb(0, 0, 0xFF)) + 20);
    Mouse(QEvent::MouseButtonRelease, target);
    // The child's offset (−10, 0) turned 90 degrees becomes (0, −10), putting it at (60, 30) with
    // its own angle 90.
    EXPECT_DOUBLE_EQ(added.Angle(), 90);
    const TFigure &turned = *added.Children.Figure(0);
    EXPECT_NEAR(turned.CenterX(), 60, 1e-9);
    EXPECT_NEAR(turned.CenterY(), 30, 1e-9);
    EXPECT_DOUBLE_EQ(turned.Angle(), 90);
    EXPECT_FLOAT_EQ(tracker.Geometry().Angle, 90); // the handles follow the snapped angle
}

TEST_F(TrackerWindowTest, GroupEdgeHandlesAreInactive)
{
    // The tracker is built without any figure; with NoEdges the edge handles neither hit nor start
    // a drag, while corner handles still hit.
    TRectTracker tracker(&view(), HandleOption::NoEdges);
    tracker.SetGeometry(TTrackGeometry { 60, 40, 40, 20, 0, -1 });
    EXPECT_EQ(tracker.HitHandle(tracker.Handles().Rotated[5]), -1);
    EXPECT_EQ(tracker.HitHandle(tracker.Handles().Rotated[2]), 2);
    EXPECT_FALSE(tracker.TryStartDrag(tracker.Handles().Rotated[4], Qt::NoModifier));
}

} // namespace

namespace {

TEST(TrackerCursors, EveryIdHasItsOwnPicture)
{
    // Eleven ids, each of which must give a bitmap cursor whose picture differs from all before
    // it, while id 0 falls back to the arrow.
    const int ids[] = { 200, 201, 202, 203, 204, 205, 210, 211, 212, 213, 214 };
    QImage sheet(32 * 11, 32, QImage::Format_ARGB32);
    sheet.fill(Qt::lightGray);
    QList<QImage> pictures;
    for (int i = 0; i < 11; ++i) {
        const QCursor cursor = TrackerCursor(ids[i]);
        ASSERT_EQ(cursor.shape(), Qt::BitmapCursor) << ids[i];
        const QImage picture = cursor.pixmap().toImage();
        EXPECT_FALSE(pictures.contains(picture)) << ids[i];
        pictures.push_back(picture);
        QPainter(&sheet).drawImage(32 * i, 0, picture);
    }
    EXPECT_EQ(TrackerCursor(0).shape(), Qt::ArrowCursor);
    const QByteArray dir = qgetenv("RONDISC_PICTURE_DIR");
    if (!dir.isEmpty())
        sheet.scaled(sheet.size() * 3).save(QDir(QString::fromLocal8Bit(dir)).filePath("cursors.png"));
}

} // namespace
