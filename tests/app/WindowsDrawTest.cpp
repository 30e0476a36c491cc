// Several design windows in the main window: each draws its own document
// and its edits, maximised, tiled and cascaded.
#include "app/Child.h"
#include "app/ChildWindow.h"
#include "app/Master.h"
#include "core/localisation/Localizer.h"
#include "core/view/PYWindow.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "document/StockCatalogue.h"
#include "figures/Rechteck.h"
#include "platform/Settings.h"
#include "support/ImageProbe.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    // The counter watches the widget through its event filter; it has no parent, so it lives as
    // long as the scope that creates it.
    explicit PaintCounter(QWidget &widget)
    {
        widget.installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Returning false lets every event, paints included, still reach the widget, so counting
        // does not change what is drawn.
        return false;
    }
};

// Looks the id up in the built-in catalogue. The id must be present, because the result of find_if
// is dereferenced without a check.
const CatalogueRow &CatalogueRowOf(const QString &stockId)
{
    const QList<CatalogueRow> &rows = StockCatalogue::builtIn().rows();
    return *std::find_if(
        rows.begin(), rows.end(), [&](const CatalogueRow &r) { return r.stockId == stockId; });
}

class WindowsDrawTest : public TempDirTest
{
protected:
    void SetUp() override
    {
        // The main window is sized, shown, made active and waited on until exposed, so design
        // windows made later have a real area to paint into. If exposure fails, the test stops
        // here.
        master->resize(1200, 900);
        master->show();
        QApplication::setActiveWindow(master.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(master.get()));
    }

    // A new document on the next of |stocks| (the catalogue's ids).
    TChild &newDocument(const QString &stockId)
    {
        // The stock chooser is replaced by one that always answers Chosen with this stock, so New
        // uses it without asking.
        const TEtikett stock = TEtikett::FromCatalogue(CatalogueRowOf(stockId));
        master->SetStockChooser([stock](bool, QWidget &) {
            return StockChoice { StockChoice::Outcome::Chosen, stock };
        });
        master->New();
        settle();
        // A new window comes last in subWindowList, whose default order is creation order.
        return child(master->WindowCount() - 1);
    }

    TChild &child(int index) const
    {
        // The index follows creation order; the widget inside each sub-window is cast to TChild.
        return *qobject_cast<TChild *>(master->MdiArea()->subWindowList().at(index)->widget());
    }

    static void settle()
    {
        // Five rounds of sending posted events, processing and a 10 ms wait let deferred layout,
        // activation and paint events arrive before the test looks.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // True when the window's view takes a paint after a change of its design:
    // a rectangle added to it, as drawing one does.
    static ::testing::AssertionResult drawsAnEdit(TChild &window)
    {
        QWidget &viewport = *window.DesignView().viewport();
        // A viewport with updates switched off would never receive a paint, so that case is
        // reported as its own failure.
        if (!viewport.updatesEnabled())
            return ::testing::AssertionFailure() << "the view's updates are off";
        // The counter is installed before the edit, so only paints after the new rectangle and the
        // repaint are counted.
        PaintCounter paints(viewport);
        TEinzelEtikett &design = *window.ActiveDesign();
        auto rectangle = std::make_unique<TRechteck>(&design);
        rectangle->SetCenterX(20);
        rectangle->SetCenterY(20);
        rectangle->SetWidth(10);
        rectangle->SetHeight(10);
        design.AddFigure(std::move(rectangle), true);
        window.Repaint();
        settle();
        if (paints.count == 0)
            return ::testing::AssertionFailure() << "the view was not painted";
        return ::testing::AssertionSuccess();
    }

    // Members are built in this order and destroyed in reverse. The localizer and settings are
    // installed before master is created, and master, declared last, is destroyed first while they
    // still exist.
    TLocalizer localizer;
    const LocalizerInstallation localizerInstalled { localizer };
    TNZRegIniFile settings { path(QStringLiteral("Rondisc.ini")) };
    const SettingsInstallation settingsInstalled { settings };
    std::unique_ptr<TMaster> master = std::make_unique<TMaster>(settings, CreateChildWindow);
};

TEST_F(WindowsDrawTest, ASecondNewDocumentDrawsAndTheFirstStillDoes)
{
    // Two different stocks are used so that the two windows' pictures can be told apart at the
    // end.
    TChild &first = newDocument(QStringLiteral("CDRING3"));
    TChild &second = newDocument(QStringLiteral("DISKETTE"));
    ASSERT_EQ(master->WindowCount(), 2);
    EXPECT_TRUE(drawsAnEdit(second));
    // The first one, maximised behind the second, draws when it comes
    // forward.
    master->MdiArea()->setActiveSubWindow(master->MdiArea()->subWindowList().first());
    settle();
    EXPECT_TRUE(drawsAnEdit(first));
    // The second window shows its own stock, not the first one's picture.
    const QImage secondPicture = second.DesignView().viewport()->grab().toImage();
    const QImage firstPicture = first.DesignView().viewport()->grab().toImage();
    // Equal grabs would mean the second window showed the first one's picture instead of its own
    // stock.
    EXPECT_NE(secondPicture, firstPicture);
}

TEST_F(WindowsDrawTest, ThreeWindowsDrawTiledAndCascaded)
{
    newDocument(QStringLiteral("CDRING3"));
    newDocument(QStringLiteral("DISKETTE"));
    newDocument(QStringLiteral("CDRING3"));
    ASSERT_EQ(master->WindowCount(), 3);
    // The three window arrangements are triggered through their actions, found by object name.
    // After each one, every window is activated in turn and must draw an edit.
    for (const char *arrangement : { "mnuNebeneinander", "mnuUntereinander", "mnuUeberlappend" }) {
        master->findChild<QAction *>(QLatin1String(arrangement))->trigger();
        settle();
        for (int i = 0; i < 3; ++i) {
            master->MdiArea()->setActiveSubWindow(master->MdiArea()->subWindowList().at(i));
            settle();
            EXPECT_TRUE(drawsAnEdit(child(i))) << arrangement << " window " << i;
        }
    }
}

TEST_F(WindowsDrawTest, AWindowMadeWhileTiledAndOneMaximisedAgainDraw)
{
    newDocument(QStringLiteral("CDRING3"));
    newDocument(QStringLiteral("DISKETTE"));
    // Tiling first means the third window is created while the others are tiled. Maximising window
    // 0 then changes the arrangement again before all three are checked.
    master->findChild<QAction *>(QStringLiteral("mnuNebeneinander"))->trigger();
    settle();
    TChild &third = newDocument(QStringLiteral("DISKETTE"));
    EXPECT_TRUE(drawsAnEdit(third));
    master->MdiArea()->subWindowList().at(0)->showMaximized();
    settle();
    for (int i = 0; i < 3; ++i) {
        master->MdiArea()->setActiveSubWindow(master->MdiArea()->subWindowList().at(i));
        settle();
        EXPECT_TRUE(drawsAnEdit(child(i))) << "window " << i;
    }
}

} // namespace
