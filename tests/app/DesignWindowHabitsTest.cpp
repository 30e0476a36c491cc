// The design window inside the main window as a user meets it: the context
// menu, questions in the interface's language, the keyboard after the tool
// bar, the desktop's standard keys, redo, wheel zoom, the zoom field and
// pasting.
#include "app/Child.h"
#include "app/ChildWindow.h"
#include "app/Master.h"
#include "app/MasterToolBar.h"
#include "app/controls/GridStepButton.h"
#include "core/localisation/Localizer.h"
#include "core/view/GridSteps.h"
#include "core/view/PYWindow.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "figures/CustomTracker.h"
#include "figures/Rechteck.h"
#include "platform/Settings.h"
#include "support/ModalDialog.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <set>

namespace {

class HabitsMaster : public TMaster
{
public:
    using TMaster::TMaster;
    QStringList messages;

protected:
    void ShowMessage(QMessageBox::Icon, const QString &text) override { messages << text; }
};

class DesignWindowHabitsTest : public TempDirTest
{
protected:
    void SetUp() override
    {
        master->SetGridStep(1);
        master->SetStockChooser(&TMaster::DefaultStock);
        master->resize(1200, 900);
        master->show();
        QApplication::setActiveWindow(master.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(master.get()));
        master->New();
        settle();
        window().DesignView().SetZoom(1);
        settle();
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    TChild &window() const
    {
        return *qobject_cast<TChild *>(master->MdiArea()->subWindowList().first()->widget());
    }
    TEinzelEtikett &design() const { return *window().ActiveDesign(); }
    QWidget *viewport() const { return window().DesignView().viewport(); }
    QPoint pixel(double x, double y) const
    {
        const TScaleCanvas &scaler = window().DesignView().Scaler();
        return QPoint(scaler.DeviceX(float(x)), scaler.DeviceY(float(y)));
    }
    TFigure &addBox(double x, double y, double w, double h)
    {
        auto box = std::make_unique<TRechteck>(&design());
        box->SetCenterX(x);
        box->SetCenterY(y);
        box->SetWidth(w);
        box->SetHeight(h);
        return design().AddFigure(std::move(box), false);
    }
    // True for the design window's own items (its context menus).
    bool inWindow(const QObject *object) const
    {
        for (const QObject *up = object->parent(); up; up = up->parent()) {
            if (up == &window())
                return true;
        }
        return false;
    }
    QAction *item(const char *name) const
    {
        for (QAction *action : master->findChildren<QAction *>(QLatin1String(name))) {
            if (!inWindow(action))
                return action;
        }
        return nullptr;
    }

    // Opens the context menu with a right click at |p| after the main
    // window's refresh has run, and answers the visible item names.
    QStringList contextMenuAt(QPoint p)
    {
        master->RefreshCommands();
        QTest::mousePress(viewport(), Qt::RightButton, {}, p);
        auto *menu = window().findChild<QMenu *>(QStringLiteral("mnuPopUp"));
        EXPECT_TRUE(menu && menu->isVisible());
        // What the frame's refresh does after the click must not change it.
        master->RefreshCommands();
        QStringList shown;
        if (!menu)
            return shown;
        for (QAction *action : menu->actions()) {
            if (action->isVisible() && !action->isSeparator())
                shown << (action->menu() ? action->menu()->objectName() : action->objectName());
        }
        menu->close();
        return shown;
    }

    TLocalizer localizer;
    const LocalizerInstallation localizerInstalled { localizer };
    TNZRegIniFile settings { path(QStringLiteral("Rondisc.ini")) };
    const SettingsInstallation settingsInstalled { settings };
    std::unique_ptr<HabitsMaster> master = std::make_unique<HabitsMaster>(settings, CreateChildWindow);
};

TEST_F(DesignWindowHabitsTest, TheContextMenuShowsOnlyWhatFitsTheSelection)
{
    addBox(30, 30, 20, 20);
    addBox(80, 80, 20, 20);
    design().ClearSelection();

    // An empty place: the zoom only, also after the frame's refresh.
    EXPECT_EQ(contextMenuAt(pixel(150, 20)), QStringList { QStringLiteral("mnuZoom") });

    // One rectangle: its size and turning, but no text, font, alignment or
    // properties it does not have.
    // The rectangles are hollow: a click on the outline hits them.
    QStringList one = contextMenuAt(pixel(20, 30));
    ASSERT_EQ(design().SelectionCount(), 1);
    for (const char *name : { "mnuGroesse", "mnuPinsel", "mnu90Clockwise", "mnuLoeschen", "mnuZoom" })
        EXPECT_TRUE(one.contains(QLatin1String(name))) << name;
    for (const char *name : { "mnuText", "mnuFont", "mnuAusrichtung", "mnuEigenschaften", "mnuFeld" })
        EXPECT_FALSE(one.contains(QLatin1String(name))) << name;

    // Two figures: no size and position, no turning.
    design().ClearSelection();
    design().SelectAll();
    design().ShowTrackers(1);
    const QStringList two = contextMenuAt(pixel(70, 80));
    EXPECT_EQ(design().SelectionCount(), 2);
    for (const char *name : { "mnuGroesse", "mnu90Clockwise", "mnu90CounterClockwise", "mnu180drehen" })
        EXPECT_FALSE(two.contains(QLatin1String(name))) << name;
    EXPECT_TRUE(two.contains(QStringLiteral("mnuGruppieren")));
}

TEST_F(DesignWindowHabitsTest, ARightClickOnAHandleKeepsTheSelection)
{
    TFigure &box = addBox(60, 60, 40, 30);
    design().ClearSelection();
    design().SelectIndex(0);
    design().ShowTrackers(1);
    settle();
    // A corner handle lies partly outside the figure; find a pixel on a
    // handle that does not hit the figure itself.
    TCustomTracker *tracker = box.Tracker();
    ASSERT_TRUE(tracker && tracker->Visible());
    const QRect bounds = box.GetDeviceBounds();
    QPoint onHandle(-1, -1);
    for (int dx = -8; dx <= 0 && onHandle.x() < 0; ++dx) {
        for (int dy = -8; dy <= 0 && onHandle.x() < 0; ++dy) {
            const QPoint p = bounds.topLeft() + QPoint(dx, dy);
            if (tracker->HitHandle(p) >= 0 && !box.HitTest(p))
                onHandle = p;
        }
    }
    ASSERT_GE(onHandle.x(), 0) << "no handle pixel outside the figure";
    const QStringList shown = contextMenuAt(onHandle);
    EXPECT_EQ(design().SelectionCount(), 1);
    EXPECT_TRUE(shown.contains(QStringLiteral("mnuGroesse")));
}

// Message boxes and the input box answer in the interface's language, their
// standard buttons too.
TEST_F(DesignWindowHabitsTest, QuestionsHaveTranslatedButtons)
{
    // The program's start without a language table (the built-in German
    // texts), then a language chosen.
    for (const char *code : { "", "fra" }) {
        if (*code) {
            localizer.SwitchLanguage(TLocalizer::LanguageIndex(code));
        } else {
            settings.WriteInteger(QString(), QStringLiteral("Sprache"), -1);
            localizer.ChooseStartLanguage(settings);
        }
        const QString yes = GetText(QStringLiteral("IDS_mbYes")).remove(u'&');
        const QString no = GetText(QStringLiteral("IDS_mbNo")).remove(u'&');
        const QString cancel = GetText(QStringLiteral("IDS_mbCancel")).remove(u'&');
        window().Document().SetModified();
        QStringList captions;
        whenShown<QMessageBox>([&captions](QMessageBox &box) {
            for (QAbstractButton *button : box.buttons())
                captions << button->text().remove(u'&');
            box.button(QMessageBox::Cancel)->click();
        });
        EXPECT_FALSE(window().CanClose());
        captions.sort();
        QStringList expected { yes, no, cancel };
        expected.sort();
        EXPECT_EQ(captions, expected) << code;

        QStringList inputCaptions;
        whenShown<QInputDialog>([&inputCaptions](QInputDialog &dialog) {
            for (QPushButton *button : dialog.findChildren<QPushButton *>())
                inputCaptions << button->text().remove(u'&');
            dialog.reject();
        });
        bool ok = false;
        window().AskText(QStringLiteral("t"), QStringLiteral("p"), QString(), &ok);
        EXPECT_TRUE(inputCaptions.contains(cancel)) << code << " " << inputCaptions.join(u',').toStdString();
    }
    window().Document().MarkClean();
}

TEST_F(DesignWindowHabitsTest, AChosenSnapStepGivesTheKeyboardBackToTheDesign)
{
    GridStepButton *step = master->ToolBar()->GridStep();
    step->setFocus();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), step);
    Q_EMIT step->activated(1);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), &window().DesignView());
    EXPECT_DOUBLE_EQ(window().Steps().Grid(), step->GridStep()) << "the window snaps to the chosen step";
}

// The desktop's own keys, each on one item only, and redo on both of its.
TEST_F(DesignWindowHabitsTest, StandardKeysAreTheDesktopsAndNoKeyIsTwice)
{
    const auto keys = [this](const char *name) { return item(name)->shortcuts(); };
    EXPECT_TRUE(keys("mnuBeenden").contains(QKeySequence(QStringLiteral("Ctrl+Q"))));
    EXPECT_TRUE(keys("mnuSchliessen").contains(QKeySequence(QStringLiteral("Ctrl+W"))));
    EXPECT_TRUE(keys("mnuSpeichernUnter").contains(QKeySequence(QStringLiteral("Ctrl+Shift+S"))));
    EXPECT_TRUE(keys("mnuNeuZeichnen").contains(QKeySequence(QStringLiteral("F5"))));
    EXPECT_TRUE(keys("mnuWiederherstellen").contains(QKeySequence(QStringLiteral("Ctrl+Y"))));
    EXPECT_TRUE(keys("mnuWiederherstellen").contains(QKeySequence(QStringLiteral("Ctrl+Shift+Z"))));
    // The stock command moved off Ctrl+Q to a key of its own.
    EXPECT_FALSE(keys("mnuEtikettentyp").isEmpty());
    std::map<QString, QString> owner;
    for (QAction *action : master->findChildren<QAction *>()) {
        if (inWindow(action) || !action->objectName().startsWith(QLatin1String("mnu")))
            continue;
        for (const QKeySequence &key : action->shortcuts()) {
            const QString text = key.toString(QKeySequence::PortableText);
            const auto [where, added] = owner.emplace(text, action->objectName());
            EXPECT_TRUE(added) << text.toStdString() << " on " << where->second.toStdString() << " and "
                               << action->objectName().toStdString();
        }
    }
}

TEST_F(DesignWindowHabitsTest, RedoFromTheMenuWithItsCaption)
{
    addBox(30, 30, 20, 20);
    design().ClearSelection();
    design().SelectIndex(0);
    ASSERT_TRUE(design().SetSelectionFillColor(0xFF));
    // A key reaches only an enabled item: the states follow the change first.
    settle();
    QTest::keyClick(&window().DesignView(), Qt::Key_Z, Qt::ControlModifier);
    settle();
    master->RefreshCommands();
    QAction *redo = item("mnuWiederherstellen");
    ASSERT_TRUE(redo->isEnabled());
    EXPECT_EQ(redo->text(),
        GetText(QStringLiteral("IDS_MNUREDO")) + QStringLiteral(" - ") + GetText(QStringLiteral("IDS_UNDOFILLCOLOR")));
    QTest::keyClick(&window().DesignView(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    master->RefreshCommands();
    EXPECT_FALSE(redo->isEnabled());
    QTest::keyClick(&window().DesignView(), Qt::Key_Z, Qt::ControlModifier);
    settle();
    QTest::keyClick(&window().DesignView(), Qt::Key_Y, Qt::ControlModifier);
    settle();
    master->RefreshCommands();
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_TRUE(item("mnuRueckgaengig")->isEnabled());
}

// Ctrl and the wheel turned up zooms in, keeping the design point under the
// pointer; the status bar shows the zoom and takes a typed one.
TEST_F(DesignWindowHabitsTest, WheelZoomsAboutThePointerAndTheZoomCanBeTyped)
{
    TPYWindow &view = window().DesignView();
    const QPoint pointer = pixel(40, 50);
    const float before = view.Zoom();
    QWheelEvent up(QPointF(pointer), viewport()->mapToGlobal(QPointF(pointer)), QPoint(), QPoint(0, 120),
        Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport(), &up);
    settle();
    EXPECT_GT(view.Zoom(), before);
    EXPECT_NEAR(view.Scaler().ModelX(float(pointer.x())), 40, 0.5);
    EXPECT_NEAR(view.Scaler().ModelY(float(pointer.y())), 50, 0.5);
    master->RefreshCommands();
    EXPECT_EQ(master->ZoomField()->text(), QStringLiteral("%1 %").arg(qRound(view.Zoom() * 100)));

    master->ZoomField()->setFocus();
    master->ZoomField()->setText(QStringLiteral("150"));
    QTest::keyClick(master->ZoomField(), Qt::Key_Return);
    settle();
    EXPECT_FLOAT_EQ(view.Zoom(), 1.5f);
    EXPECT_EQ(QApplication::focusWidget(), &view);
}

// A pasted copy is seen: one grid step off the original, or where the
// context menu was opened.
TEST_F(DesignWindowHabitsTest, PastedCopiesLandBesideTheOriginalOrAtTheMouse)
{
    master->SetGridStep(2);
    addBox(30, 40, 10, 10);
    design().ClearSelection();
    design().SelectIndex(0);
    window().RunCommand(QStringLiteral("mnuKopieren"));
    window().RunCommand(QStringLiteral("mnuEinfuegen"));
    ASSERT_EQ(design().FigureCount(), 2);
    EXPECT_NEAR(design().FigureAt(1)->CenterX(), 32, 1e-6);
    EXPECT_NEAR(design().FigureAt(1)->CenterY(), 42, 1e-6);

    contextMenuAt(pixel(100, 60));
    auto *menu = window().findChild<QMenu *>(QStringLiteral("mnuPopUp"));
    menu->findChild<QAction *>(QStringLiteral("mnuEinfuegen"))->trigger();
    ASSERT_EQ(design().FigureCount(), 3);
    EXPECT_NEAR(design().FigureAt(2)->CenterX(), 100, 1);
    EXPECT_NEAR(design().FigureAt(2)->CenterY(), 60, 1);
    // One undo step takes the copy with its move.
    design().Undo();
    EXPECT_EQ(design().FigureCount(), 2);
}

// A smaller stock with figures outside its label: the user chooses between
// the design fitted into it and the positions kept.
TEST_F(DesignWindowHabitsTest, AChangeOfStockAsksToFitOrKeep)
{
    for (const int answer : { int(QMessageBox::Yes), int(QMessageBox::No) }) {
        master->New();
        settle();
        TChild &child = *qobject_cast<TChild *>(master->MdiArea()->activeSubWindow()->widget());
        TEinzelEtikett &d = *child.ActiveDesign();
        auto box = std::make_unique<TRechteck>(&d);
        box->SetCenterX(180);
        box->SetCenterY(250);
        box->SetWidth(20);
        box->SetHeight(20);
        d.AddFigure(std::move(box), false);
        int asked = 0;
        child.AskQuestion = [&asked, answer](const QString &, int) {
            ++asked;
            return answer;
        };
        TEtikett small;
        small.SetLabelWidth(105);
        small.SetLabelHeight(148.5f);
        ASSERT_TRUE(child.ChangeStock(small));
        EXPECT_EQ(asked, 1);
        const TFigure &figure = *d.FigureAt(0);
        if (answer == QMessageBox::Yes) {
            EXPECT_TRUE(d.FitsInto(105, 148.5));
            EXPECT_NEAR(figure.Width(), 10, 1e-6);
            EXPECT_NEAR(figure.CenterX(), 90, 1e-6);
        } else {
            EXPECT_NEAR(figure.CenterX(), 180, 1e-6);
        }
        // A stock the design fits asks nothing.
        child.ChangeStock(TEtikett());
        EXPECT_EQ(asked, 1);
    }
}

} // namespace
