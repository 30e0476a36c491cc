/*
 * Drives the design window TChild as a user would, then checks the document, tabs, selection, undo
 * caption, zoom and files it produces. The ChildTest fixture builds a FakeMaster and a shown 900 x
 * 700 TChild under an installed localizer, with a 1 mm grid and zoom 1. The window's question
 * callback is replaced, so each text goes into questions and gets answer back. Tests act through
 * mouse events sent to the view's viewport at pixels converted from millimetres, through key
 * clicks, and through menu-item names passed to RunCommand and StateOf. Saved files are reopened
 * in a second TChild.
 */
#include "app/Child.h"
#include "app/BatchExport.h"

#include "app/DocumentFolder.h"
#include "app/controls/KVLineal.h"
#include "app/controls/PMTTabSet.h"
#include "app/controls/ZoomBar.h"
#include "core/fill/FillData.h"
#include "core/localisation/Localizer.h"
#include "core/view/GridSteps.h"
#include "core/view/PYWindow.h"
#include "document/EinzelEtikett.h"
#include "document/StockCatalogue.h"
#include "io/EtikettFiler.h"
#include "document/LabelDocument.h"
#include "figures/CustomTracker.h"
#include "figures/Figure.h"
#include "figures/Rechteck.h"
#include "io/FigureKinds.h"
#include "support/GermanTable.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"
#include "support/WidgetPicture.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Implements MasterFrame with fixed answers and records what the window asks of it. The public
// fields let a test set defaults, smooth and cdRom before acting, and read refreshes, status,
// recent, lastTool and frameSize afterwards.
class FakeMaster : public MasterFrame
{
public:
    ToolDefaults Defaults() const override { return defaults; }
    const TFillData &CurrentFill() const override { return fill; }
    bool FrameMoving() const override { return false; }
    bool PaintOffscreen() const override { return true; }
    bool SmoothDrawing() const override { return smooth; }
    bool ShowGrid() const override { return true; }
    bool ShowPrinterMargins() const override { return true; }
    void RequestRefresh() override { ++refreshes; }
    void ShowStatusText(const QString &text) override { status = text; }
    void AddRecentFile(const QString &path) override { recent << path; }
    void ToolChanged(int tool) override { lastTool = tool; }
    void NewDocument() override { }
    void OpenDocumentDialog() override { }
    void CentreOverFrame(QWidget &) const override { }
    void SetFrameSize(int width, int height) override { frameSize = QSize(width, height); }
    // A path counts as on CD-ROM only when cdRom is non-empty and the path starts with it, so a
    // test switches this on by setting cdRom to a folder.
    bool IsOnCdRom(const QString &path) const override { return !cdRom.isEmpty() && path.startsWith(cdRom); }
    const GridSteps &Steps() const override { return steps; }

    ToolDefaults defaults;
    TFillData fill;
    GridSteps steps;
    int refreshes = 0;
    QString status;
    QStringList recent;
    int lastTool = -1;
    QSize frameSize;
    QString cdRom;
    bool smooth = false;
};

// A design window on screen (offscreen platform) with English texts, a
// 1 mm grid and questions answered by |answer|.
class ChildTest : public ::testing::Test
{
protected:
    ChildTest()
    {
        master.steps.SetGrid(1);
        master.defaults.fillColor = clWhite;
        // No modal box is shown: each question text is appended to questions, and the current
        // value of answer is returned, which is No unless a test changes it.
        child.AskQuestion = [this](const QString &text, int) {
            questions << text;
            return answer;
        };
        child.resize(900, 700);
        child.show();
        // The window must be exposed before pixel positions are mapped. The zoom is then fixed at
        // 1, so every test starts from the same scale.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&child));
        child.DesignView().SetZoom(1);
    }

    QWidget *viewport() const { return child.DesignView().viewport(); }
    TEinzelEtikett &design() { return *child.ActiveDesign(); }
    const TScaleCanvas &scaler() const { return child.DesignView().Scaler(); }

    void send(QEvent::Type type, QPoint p, Qt::KeyboardModifiers modifiers = {})
    {
        // Press and move carry the left button as held, and release carries no held buttons. The
        // event's own button is NoButton only for moves.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(p), viewport()->mapToGlobal(QPointF(p)), button, buttons, modifiers);
        QApplication::sendEvent(viewport(), &event);
    }
    // One press, a single move straight to the end point and one release, so the window sees the
    // whole movement in one step.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {})
    {
        send(QEvent::MouseButtonPress, from, modifiers);
        send(QEvent::MouseMove, to, modifiers);
        send(QEvent::MouseButtonRelease, to, modifiers);
    }
    // Reads the scaler on each call, so the millimetre-to-pixel conversion stays right after a
    // zoom or scroll change.
    QPoint pixel(double x, double y) const
    {
        return QPoint(scaler().DeviceX(float(x)), scaler().DeviceY(float(y)));
    }

    // Members are built before the constructor body runs, so the localizer is installed first and
    // its language is switched afterwards.
    struct English
    {
        English() { localizer.SwitchLanguage(1); }
        TLocalizer localizer;
        LocalizerInstallation installed { localizer };
    };

    // Members are built in declaration order. The localizer is installed before the TChild is
    // constructed, and master exists before child takes a reference to it.
    English english;
    FakeMaster master;
    TChild child { master };
    QStringList questions;
    int answer = QMessageBox::No;
};

TEST_F(ChildTest, NewDesignTakesTheLowestFreeNumberAndStopsAtTheStocksPositions)
{
    // A 2 x 2 stock has four label positions. After two more designs there are three, and the
    // third is named Design 3.
    TEtikett stock;
    stock.SetColumns(2);
    stock.SetRows(2);
    stock.SetLabelWidth(90);
    stock.SetLabelHeight(130);
    child.ApplyStock(stock);
    child.NewDesign();
    child.NewDesign();
    EXPECT_EQ(child.Document().DesignName(2), QStringLiteral("Design 3"));
    child.SelectDesign(1);
    answer = QMessageBox::Yes;
    child.DeleteDesign();
    ASSERT_EQ(child.Document().DesignCount(), 2);
    EXPECT_EQ(questions.last(), QStringLiteral("Delete the design Design 2?"));

    // After Design 2 is deleted, the next new design reuses the lowest free number, 2, but is
    // appended as the third tab. The fourth design fills all four positions, so the new-design
    // button is disabled.
    child.NewDesign();
    EXPECT_EQ(child.DesignTabs().tabText(2), QStringLiteral("Design 2"));
    EXPECT_TRUE(child.NewDesignButton().isEnabled());
    child.NewDesign();
    EXPECT_EQ(child.Document().DesignCount(), 4);
    EXPECT_FALSE(child.NewDesignButton().isEnabled());
    EXPECT_TRUE(child.StateOf(QStringLiteral("mnuDesignUmbenennen")).visible);

    // Moving a tab exchanges it with its neighbour and keeps it selected.
    EXPECT_FALSE(child.StateOf(QStringLiteral("mnuDesignNachRechts")).enabled);
    EXPECT_TRUE(child.RunCommand(QStringLiteral("mnuDesignNachLinks")));
    EXPECT_EQ(child.DesignTabs().tabText(2), QStringLiteral("Design 4"));
    EXPECT_EQ(child.DesignTabs().currentIndex(), 2);
    EXPECT_EQ(child.Document().DesignName(child.Document().CurrentIndex()), QStringLiteral("Design 4"));

    // Deleting one design frees a position and re-enables the button. The three further deletions
    // leave one design, not zero, so the last design stays and its delete button is disabled.
    child.DeleteDesign();
    EXPECT_TRUE(child.NewDesignButton().isEnabled());
    for (int i = 0; i < 3; ++i)
        child.DeleteDesign();
    EXPECT_EQ(child.Document().DesignCount(), 1);
    EXPECT_FALSE(child.DeleteDesignButton().isEnabled());
}

TEST_F(ChildTest, NewDesignCopiesTheFiguresWhenAsked)
{
    // A two-column stock allows a second design. The rectangle is drawn first, and Yes answers the
    // copy question.
    TEtikett stock;
    stock.SetColumns(2);
    child.ApplyStock(stock);
    child.SetTool(TChild::ToolRectangle);
    drag(pixel(10, 10), pixel(30, 30));
    answer = QMessageBox::Yes;
    child.NewDesign();
    ASSERT_EQ(child.Document().DesignCount(), 2);
    EXPECT_EQ(questions.last(), QStringLiteral("Would you like to copy the elements onto the new design?"));
    // The new design is the active one. Its copy belongs to it as host and has the same device
    // bounds as the original in design 0.
    ASSERT_EQ(design().FigureCount(), 1);
    EXPECT_EQ(design().FigureAt(0)->Host(), &design());
    EXPECT_EQ(
        design().FigureAt(0)->GetDeviceBounds(), child.Document().Design(0).FigureAt(0)->GetDeviceBounds());
}

TEST_F(ChildTest, RenamingTrimsAndKeepsThirtyCharacters)
{
    TEtikett stock;
    stock.SetColumns(2);
    child.ApplyStock(stock);
    // Checks that the prompt starts from the current name. The reply is 40 x's padded with spaces,
    // which is trimmed and then cut to the first 30 characters.
    child.AskText = [](const QString &, const QString &, const QString &value, bool *ok) {
        *ok = true;
        EXPECT_EQ(value, QStringLiteral("Design 1"));
        return QStringLiteral("   ") + QString(40, QLatin1Char('x')) + QStringLiteral("  ");
    };
    EXPECT_TRUE(child.RunCommand(QStringLiteral("mnuDesignUmbenennen")));
    EXPECT_EQ(child.Document().DesignName(0), QString(30, QLatin1Char('x')));
    EXPECT_EQ(child.DesignTabs().tabText(0), QString(30, QLatin1Char('x')));
    EXPECT_TRUE(child.Modified());

    child.SetActiveDesignName(QStringLiteral("  Front  "));
    EXPECT_EQ(child.Document().DesignName(0), QStringLiteral("Front"));
}

// A click without movement gives the 100-pixel default: a square for the
// rectangle, a horizontal line to the right for the line; the tool returns
// to select afterwards.
TEST_F(ChildTest, ClickWithACreationToolMakesTheDefaultSize)
{
    // A 0.01 mm grid keeps snapping from visibly changing the 100-pixel default. A 2 x 3 pixel
    // drag still counts as a click, and each tool appends its figure at the end.
    master.steps.SetGrid(0.01);
    struct Case
    {
        int tool;
        QSize size;
    };
    for (const Case &c :
        { Case { TChild::ToolRectangle, QSize(100, 100) }, Case { TChild::ToolLine, QSize(100, 0) } }) {
        child.SetTool(c.tool);
        const QPoint at = pixel(20, 20);
        drag(at, at + QPoint(2, 3));
        TFigure *figure = design().FigureAt(design().FigureCount() - 1);
        ASSERT_TRUE(figure);
        const QRectF mm(figure->GetLeft(), figure->GetTop(), figure->Width(), figure->Height());
        EXPECT_NEAR(scaler().DeviceLength(float(mm.width())), c.size.width(), 1) << c.tool;
        EXPECT_NEAR(scaler().DeviceLength(float(mm.height())), c.size.height(), 1) << c.tool;
        EXPECT_NEAR(scaler().DeviceX(float(mm.left())), at.x(), 1);
        EXPECT_EQ(design().SelectionEntries().size(), 1u);
        EXPECT_TRUE(design().IsSelected(figure));
        EXPECT_EQ(child.Tool(), TChild::ToolSelect);
        EXPECT_EQ(master.lastTool, TChild::ToolSelect);
    }
    EXPECT_TRUE(child.Modified());
}

TEST_F(ChildTest, CreationDragWithCtrlMakesASquareAndWithShiftCentres)
{
    // Ctrl uses the larger offset, 30 mm from (50,50) to (60,80), for both sides. Shift centres on
    // the start point, so the square spans 20 to 80 mm: width 60, left 20, top 20.
    child.SetTool(TChild::ToolRectangle);
    drag(pixel(50, 50), pixel(60, 80), Qt::ControlModifier | Qt::ShiftModifier);
    const TFigure &square = *design().FigureAt(0);
    EXPECT_NEAR(square.Width(), 60, 0.5);
    EXPECT_NEAR(square.Height(), 60, 0.5);
    EXPECT_NEAR(square.GetLeft(), 20, 0.5);
    EXPECT_NEAR(square.GetTop(), 20, 0.5);
}

// Below the 4-pixel threshold a drag leaves the figure; from it on the
// figure moves and its edge lands on the 1 mm grid.
TEST_F(ChildTest, MovingStartsAtFourPixelsAndSnapsTheEdge)
{
    // With pen width zero, the figure's left is expected at exactly 10 mm.
    master.defaults.penWidthMM = 0;
    child.SetTool(TChild::ToolRectangle);
    drag(pixel(10, 10), pixel(30, 30));
    TFigure &figure = *design().FigureAt(0);
    design().ClearSelection();
    ASSERT_NEAR(figure.GetLeft(), 10, 1e-3);
    const QPoint inside = pixel(20, 20);

    // A 3-pixel drag is below the threshold, so nothing moves and no Position undo step is
    // recorded.
    drag(inside, inside + QPoint(3, 3));
    EXPECT_NEAR(figure.GetLeft(), 10, 1e-3);
    EXPECT_NEAR(figure.GetTop(), 10, 1e-3);
    EXPECT_FALSE(design().CanUndo() && design().UndoMenuCaption().contains(QStringLiteral("Position")));

    design().ClearSelection();
    // Four pixels to the right starts a move, and the left edge snaps to the next grid line at 11
    // mm. The move is recorded as the Position undo step.
    drag(inside, inside + QPoint(4, 0));
    EXPECT_NEAR(figure.GetLeft(), 11, 0.02);
    EXPECT_NEAR(figure.GetTop(), 10, 0.02);
    EXPECT_EQ(design().UndoMenuCaption(), QStringLiteral("Undo - Position"));

    // Ctrl keeps the larger axis only.
    drag(inside, inside + QPoint(30, 8), Qt::ControlModifier);
    // With Ctrl, the 8-pixel vertical part is dropped, so top stays at 10. Left moves right by
    // more than 6 mm and still lands on a whole millimetre.
    EXPECT_NEAR(figure.GetTop(), 10, 0.02);
    EXPECT_GT(figure.GetLeft(), 17);
    EXPECT_NEAR(figure.GetLeft(), std::round(figure.GetLeft()), 0.02);
}

TEST_F(ChildTest, RubberBandSelectsWhatLiesInside)
{
    // The tool is set again before the second rectangle because a finished creation returns to the
    // select tool. The rectangles cover 10 to 20 mm and 40 to 50 mm.
    child.SetTool(TChild::ToolRectangle);
    drag(pixel(10, 10), pixel(20, 20));
    child.SetTool(TChild::ToolRectangle);
    drag(pixel(40, 10), pixel(50, 20));
    design().ClearSelection();
    // The band from 5 to 30 mm encloses only the first rectangle.
    drag(pixel(5, 5), pixel(30, 30));
    ASSERT_EQ(design().SelectionCount(), 1);
    EXPECT_EQ(design().Selection().front(), design().FigureAt(0));

    // Shift adds the second one by a click on it.
    send(QEvent::MouseButtonPress, pixel(45, 15), Qt::ShiftModifier);
    send(QEvent::MouseButtonRelease, pixel(45, 15), Qt::ShiftModifier);
    // With two figures selected, grouping is enabled, while rotating and sizing are disabled.
    EXPECT_EQ(design().SelectionCount(), 2);
    EXPECT_TRUE(child.StateOf(QStringLiteral("mnuGruppieren")).enabled);
    EXPECT_FALSE(child.StateOf(QStringLiteral("mnu90Clockwise")).enabled);
    EXPECT_FALSE(child.StateOf(QStringLiteral("mnuFormatGroesse")).enabled);
}

TEST_F(ChildTest, ZoomToolWithCtrlShrinksToSevenTenths)
{
    // Starting from zoom 2, a Ctrl box with the zoom tool gives 2 x 0.7 = 1.4.
    child.DesignView().SetZoom(2);
    child.SetTool(TChild::ToolZoom);
    drag(QPoint(100, 100), QPoint(300, 250), Qt::ControlModifier);
    EXPECT_FLOAT_EQ(child.DesignView().Zoom(), 1.4f);
    // The tool stays; a click without a box zooms back in.
    drag(QPoint(100, 100), QPoint(101, 100));
    EXPECT_NEAR(child.DesignView().Zoom(), 2.0f, 1e-4);
}

TEST_F(ChildTest, SelectionHandlesFollowZoomAndScroll)
{
    child.SetTool(TChild::ToolRectangle);
    drag(pixel(10, 10), pixel(40, 30));
    TFigure &figure = *design().FigureAt(0);
    ASSERT_TRUE(figure.Selected());
    // The corner handle sits 7 pixels out from the figure's corner.
    const auto handleOnCorner = [&] {
        return figure.Tracker()->HitHandle(pixel(figure.GetLeft(), figure.GetTop()) - QPoint(7, 7)) >= 0;
    };
    ASSERT_TRUE(handleOnCorner());

    EXPECT_TRUE(child.RunCommand(QStringLiteral("mnuAnsichtZoomAuswahl")));
    EXPECT_TRUE(handleOnCorner());
    QScrollBar *bar = child.DesignView().verticalScrollBar();
    bar->setValue(bar->value() + 40);
    EXPECT_TRUE(handleOnCorner());
}

TEST_F(ChildTest, KeysMoveTurnAndZoom)
{
    child.SetTool(TChild::ToolRectangle);
    drag(pixel(10, 10), pixel(30, 30));
    TFigure &figure = *design().FigureAt(0);
    // Arrow keys move by one grid step, 1 mm. Shift+Right widens the 20 mm figure to 21 mm.
    QTest::keyClick(&child.DesignView(), Qt::Key_Right);
    QTest::keyClick(&child.DesignView(), Qt::Key_Down);
    EXPECT_NEAR(figure.GetLeft(), 11, 1e-3);
    EXPECT_NEAR(figure.GetTop(), 11, 1e-3);
    QTest::keyClick(&child.DesignView(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_NEAR(figure.Width(), 21, 1e-3);
    const float zoom = child.DesignView().Zoom();
    QTest::keyClick(&child.DesignView(), Qt::Key_Period, Qt::ControlModifier);
    EXPECT_NEAR(child.DesignView().Zoom(), zoom + 0.25f, 1e-4);
    // Keypad plus adds a copy and selects it. Tab and Backtab step the selection between the
    // figures while keyboard focus stays in the design view.
    QTest::keyClick(&child.DesignView(), Qt::Key_Plus, Qt::KeypadModifier);
    ASSERT_EQ(design().FigureCount(), 2);
    EXPECT_TRUE(design().IsSelected(design().FigureAt(1)));
    QTest::keyClick(&child.DesignView(), Qt::Key_Tab);
    EXPECT_TRUE(design().IsSelected(design().FigureAt(0)));
    EXPECT_EQ(child.focusWidget(), &child.DesignView());
    QTest::keyClick(&child.DesignView(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(design().IsSelected(design().FigureAt(1)));
    QTest::keyClick(&child.DesignView(), Qt::Key_Delete);
    EXPECT_EQ(design().FigureCount(), 1);
    // F2 picks the zoom tool and Space returns to the select tool.
    QTest::keyClick(&child.DesignView(), Qt::Key_F2);
    EXPECT_EQ(child.Tool(), TChild::ToolZoom);
    QTest::keyClick(&child.DesignView(), Qt::Key_Space);
    EXPECT_EQ(child.Tool(), TChild::ToolSelect);
}

TEST_F(ChildTest, CommandsByMenuItemName)
{
    // Double-clicking Panel1 asks the master for an 800 x 580 frame. An unknown command name makes
    // RunCommand return false.
    QTest::mouseDClick(child.findChild<QWidget *>(QStringLiteral("Panel1")), Qt::LeftButton);
    EXPECT_EQ(master.frameSize, QSize(800, 580));
    EXPECT_FALSE(child.RunCommand(QStringLiteral("mnuNoSuchThing")));
    EXPECT_TRUE(child.RunCommand(QStringLiteral("mnuAnsicht050")));
    EXPECT_FLOAT_EQ(child.DesignView().Zoom(), 0.5f);
    EXPECT_TRUE(child.RunCommand(QStringLiteral("mnuAnsicht200")));
    EXPECT_FLOAT_EQ(child.DesignView().Zoom(), 2.0f);
    // The rulers follow: 2 x the screen's pixels per mm x 100, zero at the
    // label's left edge.
    const TKVLineal &ruler = child.HorizontalRuler();
    // At zoom 2, a decimetre is 100 mm x 2 x the pixels per mm, hence 200 x PixelsPerMMY. The
    // ruler's zero must sit within half a pixel of the label's left edge mapped into the window.
    EXPECT_NEAR(ruler.PixelsPerDecimeter(), 200.0 * scaler().PixelsPerMMY(), 1e-3);
    const int labelLeft = viewport()->mapTo(&child, QPoint(scaler().DeviceX(0), 0)).x();
    EXPECT_NEAR(ruler.mapTo(&child, QPoint(0, 0)).x() + ruler.ZeroPosition(), labelLeft, 0.5);
    // With an empty design, Select all and Undo are disabled. The default stock has one label, so
    // rename is hidden.
    EXPECT_FALSE(child.StateOf(QStringLiteral("mnuAllesAuswaehlen")).enabled);
    EXPECT_FALSE(child.StateOf(QStringLiteral("mnuRueckgaengig")).enabled);
    // One-label stock: no rename.
    EXPECT_FALSE(child.StateOf(QStringLiteral("mnuDesignUmbenennen")).visible);
    EXPECT_TRUE(child.StateOf(QStringLiteral("mnuClipRing")).checked);
    EXPECT_TRUE(child.StateOf(QStringLiteral("mnuAnsichtGitter")).checked);
}

TEST_F(ChildTest, CloseQueryCancelKeepsTheWindow)
{
    auto area = std::make_unique<QMdiArea>();
    // Ownership of the window passes to the MDI area once addSubWindow receives it.
    auto *window = std::make_unique<TChild>(master).release();
    window->AskQuestion = [this](const QString &text, int) {
        questions << text;
        return answer;
    };
    QMdiSubWindow *sub = area->addSubWindow(window);
    area->show();
    window->SetFileName(QStringLiteral("/tmp/File1.rdk"));
    window->SetActiveDesignName(QStringLiteral("changed"));
    ASSERT_TRUE(window->Modified());

    // Cancel at the save question refuses the close: the subwindow stays and the changes are kept.
    // No then lets the close go ahead and clears the modified flag.
    answer = QMessageBox::Cancel;
    EXPECT_FALSE(sub->close());
    EXPECT_EQ(questions.last(),
        QStringLiteral("The file /tmp/File1.rdk is not saved. Would you like to save it now?"));
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_TRUE(window->Modified());

    answer = QMessageBox::No;
    EXPECT_TRUE(sub->close());
    EXPECT_FALSE(window->Modified());
}

// A name the file's code page cannot hold is saved only when the user
// agrees; saying no leaves the file as it was.
TEST_F(ChildTest, SavingAsksBeforeCharactersBecomeQuestionMarks)
{
    const QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("names.rdk"));
    child.AskSaveFileName = [&](const QString &, const QString &, const QString &) {
        return file;
    };
    // The arrow and Omega cannot be stored in the file's code page, while ä and € can. On No
    // nothing is written, and exactly one question quotes the name.
    child.SetActiveDesignName(QStringLiteral("Dä→Ω€"));
    questions.clear();
    answer = QMessageBox::No;
    EXPECT_FALSE(child.SaveAs());
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions.first(),
        FormatText(QStringLiteral("IDS_CP1252LOSS"), { QStringLiteral("\u201CDä→Ω€\u201D") }));

    // Yes saves anyway. On reopening, the two characters that could not be stored read back as
    // question marks.
    answer = QMessageBox::Yes;
    EXPECT_TRUE(child.SaveAs());
    TChild reopened(master);
    reopened.LoadFile(file);
    EXPECT_EQ(reopened.Document().DesignName(0), QStringLiteral("Dä??€"));

    // Nothing to lose, nothing asked.
    questions.clear();
    child.SetActiveDesignName(QStringLiteral("Dä€"));
    EXPECT_TRUE(child.SaveAs());
    EXPECT_TRUE(questions.isEmpty());
}

// What the window says as designed is the German table, so that switching
// back to German leaves nothing of another language behind.
TEST_F(ChildTest, SaveAsWritesTheDocumentThatOpenShowsAgain)
{
    const QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("test.rdk"));
    QString askedStart;
    child.AskSaveFileName = [&](const QString &title, const QString &start, const QString &) {
        EXPECT_EQ(title, QStringLiteral("Save file"));
        askedStart = start;
        return file;
    };
    child.SetTool(TChild::ToolRectangle);
    drag(pixel(10, 10), pixel(40, 30));
    ASSERT_TRUE(child.Modified());
    EXPECT_FALSE(child.Named());

    // An unnamed document saves through the Save file dialog. Afterwards the window is named,
    // unmodified, listed once in recent files and titled by the file name.
    EXPECT_TRUE(child.RunCommand(QStringLiteral("mnuSpeichern")));
    EXPECT_TRUE(child.Named());
    EXPECT_EQ(child.FileName(), file);
    EXPECT_FALSE(child.Modified());
    EXPECT_EQ(master.recent, QStringList { file });
    EXPECT_TRUE(child.windowTitle().startsWith(QStringLiteral("test.rdk")));

    TChild reopened(master);
    reopened.LoadFile(file);
    // The reopened figure maps through the new window's own scaler and keeps the 30 mm width from
    // the 10 to 40 mm drag.
    ASSERT_EQ(reopened.ActiveDesign()->FigureCount(), 1);
    // Read for the window, the figure maps through its view.
    EXPECT_EQ(reopened.ActiveDesign()->FigureAt(0)->ScreenMapping(), &reopened.DesignView().Scaler());
    EXPECT_NEAR(reopened.ActiveDesign()->FigureAt(0)->Width(), 30, 1e-3);
    EXPECT_FALSE(reopened.Modified());

    // A document on a CD-ROM saves through Save as, starting in the
    // program's folder.
    master.cdRom = dir.path();
    askedStart.clear();
    EXPECT_TRUE(child.Save());
    EXPECT_EQ(QFileInfo(askedStart).absolutePath(), DefaultDocumentFolder());

    // A save as cancelled during the close query keeps the window.
    child.SetActiveDesignName(QStringLiteral("x"));
    child.SetNamed(false);
    child.AskSaveFileName = [](const QString &, const QString &, const QString &) {
        return QString();
    };
    answer = QMessageBox::Yes;
    EXPECT_FALSE(child.CanClose());
    EXPECT_TRUE(child.SaveCancelled());
}

TEST_F(ChildTest, AStockWithTooFewPositionsIsRefused)
{
    TEtikett sheet;
    sheet.SetColumns(2);
    child.ApplyStock(sheet);
    child.NewDesign();
    QStringList errors;
    child.ReportError = [&errors](const QString &text) {
        errors << text;
    };
    // The stock now holds two designs, more than a default TEtikett takes. The change is refused
    // with one error, and the two-column stock stays.
    EXPECT_FALSE(child.ChangeStock(TEtikett()));
    EXPECT_EQ(errors,
        QStringList { QStringLiteral(
            "There are too many designs for the new template defined. Please delete the surplus designs.") });
    EXPECT_EQ(child.Stock().Columns(), 2);

    answer = QMessageBox::Yes;
    // Once only one design is left, a single 120 x 120 label is accepted. The view takes its
    // width, the tabs hide and the document is marked modified.
    child.DeleteDesign();
    TEtikett single;
    single.SetLabelWidth(120);
    single.SetLabelHeight(120);
    EXPECT_TRUE(child.ChangeStock(single));
    EXPECT_FLOAT_EQ(child.DesignView().TemplateWidth(), 120);
    EXPECT_TRUE(child.DesignTabs().isHidden());
    EXPECT_TRUE(child.Modified());
}

void Keep(QWidget &widget, const QString &name)
{
    // Posted events are delivered first, so pending layout and paint requests reach the widget
    // before its picture is checked under the given name.
    QCoreApplication::sendPostedEvents();
    WidgetPicture::Check(widget, name);
}

const CatalogueRow &Row(const QString &stockId)
{
    // The id must be present in the built-in catalogue, because the result of find_if is
    // dereferenced directly.
    const QList<CatalogueRow> &rows = StockCatalogue::builtIn().rows();
    return *std::find_if(
        rows.begin(), rows.end(), [&](const CatalogueRow &r) { return r.stockId == stockId; });
}

// Pictures of the window with figures, a selection and a rubber band being
// dragged (set RONDISC_PICTURE_DIR to keep them).
// Smooth drawing softens the rings of a CD sheet on the screen with shades
// between ink and paper; the exported picture stays the same pixel for pixel.
TEST_F(ChildTest, SmoothDrawingChangesTheScreenOnly)
{
    child.ApplyStock(TEtikett::FromCatalogue(StockCatalogue::builtIn().rows()[2]));
    auto box = std::make_unique<TRechteck>(&design());
    box->SetCenterX(60);
    box->SetCenterY(60);
    box->SetWidth(30);
    box->SetHeight(20);
    design().AddFigure(std::move(box), false);
    QTemporaryDir folder;
    const QString file = folder.filePath("rings.rdk");
    // The document is saved once before the loop, so both exports read the same file and differ
    // only in the master's smooth setting.
    TEtikettFiler().SaveDocument(child.Document(), file);

    // Shades of grey that are neither paper, guide grey nor the shadow.
    const auto shades = [](const QImage &image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const int v = c.red();
                // Counts only neutral greys, with equal red, green and blue, strictly between 0x90
                // and 0xC0. Coloured pixels never count.
                if (c.green() == v && c.blue() == v && v > 0x90 && v < 0xC0)
                    ++count;
            }
        }
        return count;
    };
    QImage screens[2];
    QImage exports[2];
    // The bool doubles as the array index: false is 0 and true is 1. Each pass repaints the screen
    // and exports the file at 100 dpi with background to its own PNG.
    for (const bool smooth : { false, true }) {
        master.smooth = smooth;
        child.Repaint();
        screens[smooth] = viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ExportRequest request;
        request.input = file;
        request.output = folder.filePath(smooth ? "smooth.png" : "exact.png");
        request.dpi = 100;
        request.background = true;
        QString messages;
        QTextStream errors(&messages);
        BatchExport::Export(request, errors);
        exports[smooth] = QImage(request.output).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(exports[smooth].isNull());
    }
    // Smooth drawing must change the screen and add more than 100 such grey pixels, while the two
    // exported images stay identical.
    EXPECT_NE(screens[0], screens[1]);
    EXPECT_GT(shades(screens[1]), shades(screens[0]) + 100);
    EXPECT_EQ(exports[0], exports[1]);
}

TEST_F(ChildTest, Pictures)
{
    child.ApplyStock(TEtikett::FromCatalogue(Row(QStringLiteral("DISKETTE"))));
    child.NewDesign();
    child.NewDesign();
    child.SelectDesign(0);
    child.DesignView().SetZoom(2.5f);
    child.SetTool(TChild::ToolLine);
    drag(pixel(5, 60), pixel(65, 50));
    master.defaults.fillColor = makeColor(255, 200, 0);
    child.SetTool(TChild::ToolRectangle);
    drag(pixel(8, 8), pixel(40, 30));
    master.defaults.fillColor = 1;
    master.defaults.penColor = makeColor(0, 0, 200);
    master.defaults.penWidthMM = 0.5f;
    child.SetTool(TChild::ToolRectangle);
    drag(pixel(30, 20), pixel(60, 45));
    Keep(child, QStringLiteral("child-selection"));

    // A right click on the yellow rectangle selects it and opens the mnuPopUp menu. The brush and
    // size items are visible there, the centre-top item is not.
    QTest::mousePress(viewport(), Qt::RightButton, {}, pixel(20, 15));
    auto *menu = child.findChild<QMenu *>(QStringLiteral("mnuPopUp"));
    ASSERT_TRUE(menu && menu->isVisible());
    EXPECT_TRUE(design().IsSelected(design().FigureAt(1)));
    const auto shown = [menu](const char *name) {
        return menu->findChild<QAction *>(QLatin1String(name))->isVisible();
    };
    EXPECT_TRUE(shown("mnuPinsel"));
    EXPECT_TRUE(shown("mnuGroesse"));
    EXPECT_FALSE(shown("mnuZentrierenOben"));
    Keep(*menu, QStringLiteral("child-contextmenu"));
    menu->close();

    // The press on empty space starts a rubber band. The picture is taken mid-drag, before the
    // release selects the one figure it encloses.
    send(QEvent::MouseButtonPress, pixel(2, 2));
    send(QEvent::MouseMove, pixel(50, 40));
    Keep(child, QStringLiteral("child-rubberband"));
    send(QEvent::MouseButtonRelease, pixel(50, 40));
    EXPECT_EQ(design().SelectionCount(), 1);

    child.ApplyStock(TEtikett::FromCatalogue(Row(QStringLiteral("CDRING3"))));
    child.SetTool(TChild::ToolRectangle);
    drag(pixel(60, 30), pixel(150, 60));
    Keep(child, QStringLiteral("child-ring"));
}

// "Export selection" writes the selection in the format the chosen name
// says (PNG without one); clip art comes from the clip-art browser and is
// added centred like a pasted picture.
TEST_F(ChildTest, ExportSelectionAndInsertClipart)
{
    RegisterAllFigureKinds();
    QStringList errors;
    child.ReportError = [&errors](const QString &text) { errors << text; };
    // Export selection stays disabled until a figure is selected.
    EXPECT_FALSE(child.StateOf(QStringLiteral("mnuAuswahlExportieren")).enabled);
    master.defaults.fillColor = makeColor(255, 0, 0);
    child.SetTool(TChild::ToolRectangle);
    drag(pixel(10, 10), pixel(40, 25));
    ASSERT_EQ(design().SelectionCount(), 1);
    EXPECT_TRUE(child.StateOf(QStringLiteral("mnuAuswahlExportieren")).enabled);
    // The context menu offers it beside Copy.
    QTest::mousePress(viewport(), Qt::RightButton, {}, pixel(20, 15));
    auto *menu = child.findChild<QMenu *>(QStringLiteral("mnuPopUp"));
    ASSERT_TRUE(menu && menu->isVisible());
    // The context menu uses its own item name, mnuExportAuswahl, while the main menu uses
    // mnuAuswahlExportieren, and RunCommand accepts either.
    QAction *item = menu->findChild<QAction *>(QStringLiteral("mnuExportAuswahl"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isVisible() && item->isEnabled());
    EXPECT_EQ(item->text(), QStringLiteral("E&xport selection..."));
    menu->close();

    const QTemporaryDir dir;
    QString chosen;
    QString askedFilter;
    child.AskSaveFileName = [&](const QString &title, const QString &, const QString &filter) {
        EXPECT_EQ(title, QStringLiteral("Export selection"));
        askedFilter = filter;
        return chosen;
    };
    // A name without an extension is written as PNG with .png appended. The middle pixel of the
    // red rectangle must read pure red.
    chosen = dir.filePath(QStringLiteral("box"));
    EXPECT_TRUE(child.RunCommand(QStringLiteral("mnuExportAuswahl")));
    EXPECT_TRUE(askedFilter.contains(QStringLiteral("*.emf")));
    const QImage png(dir.filePath(QStringLiteral("box.png")));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.pixelColor(png.width() / 2, png.height() / 2), QColor(255, 0, 0));
    chosen = dir.filePath(QStringLiteral("box.emf"));
    EXPECT_TRUE(child.RunCommand(QStringLiteral("mnuAuswahlExportieren")));
    QFile emf(chosen);
    ASSERT_TRUE(emf.open(QIODevice::ReadOnly));
    // An EMF file carries the signature " EMF" at byte offset 40.
    EXPECT_EQ(emf.readAll().mid(40, 4), QByteArray(" EMF"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // Clip art: the browser's choice becomes a picture in the middle.
    const QString star = dir.filePath(QStringLiteral("star.svg"));
    QFile svg(star);
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    // A 100 x 100 SVG, so the inserted picture comes out square.
    svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
              "<polygon points='50,5 61,38 95,38 67,58 78,92 50,72 22,92 33,58 5,38 39,38' fill='orange'/></svg>");
    svg.close();
    int asked = 0;
    child.AskClipartFile = [&] {
        ++asked;
        return star;
    };
    const int before = design().FigureCount();
    EXPECT_TRUE(child.RunCommand(QStringLiteral("mnuClipartEinfuegen")));
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(design().FigureCount(), before + 1);
    TFigure *picture = design().FigureAt(before);
    EXPECT_NEAR(picture->Width(), picture->Height(), 0.01);
    EXPECT_TRUE(child.Modified());
    // Undo removes the inserted picture. An empty name from the browser means cancel: the command
    // still runs, but nothing is added.
    design().Undo();
    EXPECT_EQ(design().FigureCount(), before);
    // Cancelling the browser adds nothing.
    child.AskClipartFile = [] { return QString(); };
    EXPECT_TRUE(child.RunCommand(QStringLiteral("mnuClipartEinfuegen")));
    EXPECT_EQ(design().FigureCount(), before);
}

TEST_F(ChildTest, OneLabelStocksShowTheZoomBarInsteadOfTheTabs)
{
    // A one-label stock shows the zoom bar and hides the tabs and the new-design button. A target
    // button zooms in beyond the page zoom, and the page button returns to it exactly.
    child.ApplyStock(TEtikett::FromCatalogue(Row(QStringLiteral("CDRING3"))));
    ZoomBar &bar = child.BottomZoomBar();
    EXPECT_TRUE(bar.isVisible());
    EXPECT_FALSE(child.DesignTabs().isVisible());
    EXPECT_FALSE(child.NewDesignButton().isVisible());
    ASSERT_FALSE(bar.TargetButtons().isEmpty());
    const float page = child.DesignView().Zoom();
    bar.TargetButtons().first()->click();
    EXPECT_GT(child.DesignView().Zoom(), page);
    bar.PageButton()->click();
    EXPECT_FLOAT_EQ(child.DesignView().Zoom(), page);

    TEtikett sheet;
    sheet.SetColumns(2);
    // A two-column sheet brings the tabs back and hides the zoom bar.
    child.ApplyStock(sheet);
    EXPECT_FALSE(bar.isVisible());
    EXPECT_TRUE(child.DesignTabs().isVisible());
}

class ChildTexts : public TempDirTest
{
};

TEST_F(ChildTexts, DesignedTextsAreTheGermanTable)
{
    const QString dumpFile = path(QStringLiteral("rondisc.txt"));
    {
        // Builds and destroys a TChild under a localizer writing to dumpFile. When the block ends,
        // window, installation and localizer are destroyed in reverse order, before the dump is
        // compared with the German table for TChild.
        TLocalizer localizer(true, dumpFile);
        const LocalizerInstallation installed(localizer);
        FakeMaster master;
        const TChild window(master);
    }
    ExpectDumpIsGermanTable(dumpFile, QStringLiteral("TChild"));
}

} // namespace
