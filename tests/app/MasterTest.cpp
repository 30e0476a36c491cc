/*
 * Tests the main frame TMaster through TestMaster, which records messages and scripts the file
 * dialog and URL opening, together with FakeDesignWindow objects made by makeMaster's factory. The
 * fakes record which commands, tools and attribute changes reach the active window. Each test gets
 * a temporary folder, a settings file whose SaveDir points into it, and an installed localizer.
 * Where the frame refreshes states or deletes windows later, the tests deliver posted and
 * deferred-delete events themselves. Other tests check the placement arithmetic, the recent-file
 * list, the manual lookup and the file-filter conversion on their own.
 */
#include "app/Master.h"

#include "FakeDesignWindow.h"
#include "app/Last4Files.h"
#include "app/MasterToolBar.h"
#include "platform/WindowPlacement.h"
#include "app/controls/ColorColumn.h"
#include "app/controls/ColorPopupButton.h"
#include "app/controls/FlatToolButton.h"
#include "app/controls/FontNameCombo.h"
#include "app/controls/ToolPanel.h"
#include "core/fill/FillDialog.h"
#include "core/fill/GradientPage.h"
#include "core/localisation/Localizer.h"
#include "platform/Settings.h"
#include "support/GermanTable.h"
#include "support/ImageProbe.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocument>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The main window with the user's answers scripted.
class TestMaster : public TMaster
{
public:
    using TMaster::TMaster;

    QStringList messages;
    // This path is returned by every Open dialog the frame asks for. It is empty unless a test
    // sets it.
    QString fileToOpen;
    QList<QUrl> openedUrls;
    // When false, opening the manual's URL fails, and the frame must then report the file's path.
    bool viewerAvailable = true;

protected:
    void ShowMessage(QMessageBox::Icon, const QString &text) override { messages << text; }
    QString AskOpenFileName(const QString &, const QString &) override { return fileToOpen; }
    bool OpenUrl(const QUrl &url) override
    {
        openedUrls << url;
        return viewerAvailable;
    }
};

class MasterTest : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Untitled documents are named in SaveDir, so pointing it at the temporary folder puts
        // their paths under path().
        settings.WriteString(QStringLiteral("Allgemein"), QStringLiteral("SaveDir"), dirPath());
    }

    std::unique_ptr<TestMaster> makeMaster()
    {
        // Each design window the frame asks for is a fake. A raw pointer is kept in created so
        // tests can script and inspect it after the frame takes ownership.
        auto master = std::make_unique<TestMaster>(settings, [this](MasterFrame &) {
            auto window = std::make_unique<FakeDesignWindow>();
            created.push_back(window.get());
            return window;
        });
        // DefaultStock is installed so that New opens a window without the stock dialog.
        master->SetStockChooser(&TMaster::DefaultStock);
        master->show();
        return master;
    }

    QString writeFile(const QString &name)
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The content only needs to exist. The fake's LoadFile never reads the file and fails only
        // on names holding "damaged".
        file.write("VOXA_0101");
        return file.fileName();
    }

    // Menu items are found by object name. The result is null if no action has that name.
    static QAction *item(const TMaster &master, const char *name)
    {
        return master.findChild<QAction *>(QLatin1String(name));
    }

    TLocalizer localizer;
    const LocalizerInstallation installed { localizer };
    TNZRegIniFile settings { path(QStringLiteral("Rondisc.ini")) };
    std::vector<FakeDesignWindow *> created;
};

// The German table must say exactly what the window says as designed, or a
// switch back to German would leave texts of the previous language behind.
TEST_F(MasterTest, DesignedTextsAreTheGermanTable)
{
    const QString dumpFile = path(QStringLiteral("rondisc.txt"));
    {
        TLocalizer dumping(true, dumpFile);
        const LocalizerInstallation dumpInstalled(dumping);
        // A frame with no window factory is enough here, because only its designed texts are
        // dumped.
        const TMaster window(settings, nullptr);
    }
    const QString section = QStringLiteral("TMaster");
    ExpectDumpIsGermanTable(dumpFile, section);
    // Texts set at run time stay out of the table.
    TMyMemIniFile dump;
    ASSERT_TRUE(dump.LoadFromFile(dumpFile));
    // The caption and the zoom item's text are set at run time, so the dump must not contain them.
    EXPECT_FALSE(dump.ValueExists(section, QStringLiteral("Master.Caption")));
    EXPECT_FALSE(dump.ValueExists(section, QStringLiteral("mnuAnsicht100.Caption")));
}

TEST_F(MasterTest, MenusAndToolTipsFollowTheLanguage)
{
    settings.WriteInteger(QString(), QStringLiteral("Sprache"), 2);
    localizer.ChooseStartLanguage(settings);
    TMaster window(settings, nullptr);
    const auto *file = window.findChild<QMenu *>(QStringLiteral("mnuDatei"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->title(), QStringLiteral("&Fichier"));
    EXPECT_EQ(item(window, "mnuSpeichernUnter")->text(), QStringLiteral("Enregistrer &sous..."));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Rondisc"));
    EXPECT_EQ(window.ToolBar()->Command(QStringLiteral("cmdNeu"))->toolTip(), QStringLiteral("Nouveau"));

    localizer.SwitchLanguage(0);
    // Delivers the events that the language change posted to the frame. The tool-tip checks below
    // depend on them.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(file->title(), QStringLiteral("&Datei"));
    EXPECT_EQ(window.ToolBar()->Command(QStringLiteral("cmdNeu"))->toolTip(), QStringLiteral("Neu"));
    EXPECT_EQ(settings.ReadString(QString(), QStringLiteral("Version"), {}), QStringLiteral("Version 1.00"));
}

TEST_F(MasterTest, WithoutWindowsOnlyNewAndOpenAreEnabled)
{
    auto master = makeMaster();
    for (const QString &name : MasterToolBar::CommandNames()) {
        // Of all toolbar commands, only New and Open stay enabled with no window open.
        const bool expected = name == QLatin1String("cmdNeu") || name == QLatin1String("cmdOeffnen");
        EXPECT_EQ(master->ToolBar()->Command(name)->isEnabled(), expected) << name.toStdString();
    }
    EXPECT_FALSE(master->ToolBar()->FontName()->isEnabled());
    EXPECT_FALSE(master->GetToolPanel()->isEnabled());
    for (const char *menu : { "mnuBearbeiten", "mnuAnsicht", "mnuFormat", "mnuFenster" })
        EXPECT_FALSE(master->findChild<QMenu *>(QLatin1String(menu))->menuAction()->isVisible()) << menu;
    EXPECT_TRUE(master->findChild<QMenu *>(QStringLiteral("mnuDatei"))->menuAction()->isVisible());
    EXPECT_FALSE(item(*master, "mnuSpeichern")->isVisible());
    EXPECT_TRUE(item(*master, "mnuNeu")->isEnabled());

    // With a window the menus come back and its answers decide the states;
    // after it closed, the first state returns.
    master->New();
    ASSERT_EQ(created.size(), 1u);
    // The window's own answers decide the states: Group is visible but disabled, and Undo takes
    // the window's text.
    created[0]->states.insert(QStringLiteral("mnuGruppieren"), CommandState { true, false, false, {} });
    created[0]->states.insert(
        QStringLiteral("mnuRueckgaengig"), CommandState { true, true, false, "Undo - Size" });
    // The command states are refreshed from the active window only when the master's posted events
    // are delivered.
    QCoreApplication::sendPostedEvents(master.get());
    EXPECT_TRUE(master->findChild<QMenu *>(QStringLiteral("mnuBearbeiten"))->menuAction()->isVisible());
    EXPECT_TRUE(item(*master, "mnuKopieren")->isEnabled());
    EXPECT_FALSE(item(*master, "mnuGruppieren")->isEnabled());
    EXPECT_EQ(item(*master, "mnuRueckgaengig")->text(), QStringLiteral("Undo - Size"));
    EXPECT_TRUE(master->ToolBar()->Command(QStringLiteral("cmdZurueck"))->isEnabled());

    master->MdiArea()->closeAllSubWindows();
    // Closed subwindows are deleted later, so the deferred deletes and then the master's refresh
    // are delivered before the states are checked again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(master.get());
    EXPECT_EQ(master->WindowCount(), 0);
    EXPECT_FALSE(master->ToolBar()->Command(QStringLiteral("cmdZurueck"))->isEnabled());
    // With no window left, Undo returns to its designed German text and to the first state.
    EXPECT_EQ(item(*master, "mnuRueckgaengig")->text(), QStringLiteral("&Rückgängig"));
    EXPECT_FALSE(master->findChild<QMenu *>(QStringLiteral("mnuBearbeiten"))->menuAction()->isVisible());
}

TEST_F(MasterTest, TheGradientEntryOpensTheFillDialogOnItsGradientPage)
{
    auto master = makeMaster();
    master->New();
    bool onGradientPage = false;
    // The fill dialog runs modally from the signal handler. This timer fires inside its event
    // loop, notes the open page and rejects the dialog, so the emit returns.
    QTimer::singleShot(0, [&onGradientPage] {
        auto *dialog = qobject_cast<FillDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        onGradientPage = dialog->Tabs()->currentWidget() == dialog->GetGradientPage();
        dialog->reject();
    });
    emit master->ToolBar()->FillColor()->gradientRequested();
    EXPECT_TRUE(onGradientPage);
}

TEST_F(MasterTest, CommandsGoToTheActiveWindowByTheirItemName)
{
    auto master = makeMaster();
    master->New();
    master->New();
    ASSERT_EQ(created.size(), 2u);
    // Delivering the master's events lets the frame register the second window as the active one.
    QCoreApplication::sendPostedEvents(master.get());
    FakeDesignWindow *active = created[1];
    ASSERT_EQ(master->ActiveWindow(), active);

    item(*master, "mnuGruppieren")->trigger();
    // The toolbar's bring-to-front button reaches the window under the menu item name
    // mnuNachVorne, which is the name the window sees.
    QTest::mouseClick(master->ToolBar()->Command(QStringLiteral("cmdGanzNachVorn")), Qt::LeftButton);
    // Zoom is no named command. It arrives as ZoomBy(0.3) in the applied list, not in commands.
    QTest::mouseClick(master->ToolBar()->Command(QStringLiteral("cmdZoomIn")), Qt::LeftButton);
    EXPECT_EQ(active->commands, (QStringList { "mnuGruppieren", "mnuNachVorne" }));
    EXPECT_TRUE(created[0]->commands.isEmpty());

    // The colour column: left fill, right pen, Ctrl + left text.
    ColorColumn &column = *master->GetColorColumn();
    // Cell 6 is the red cell. Its colour is read back from the column, so the test does not depend
    // on the palette's value.
    const QPoint red = column.CellRect(6).center();
    QTest::mouseClick(&column, Qt::LeftButton, {}, red);
    QTest::mouseClick(&column, Qt::RightButton, {}, red);
    QTest::mouseClick(&column, Qt::LeftButton, Qt::ControlModifier, red);
    const ColorRef::Value color = column.CellColor(6);
    EXPECT_EQ(active->applied,
        (QStringList { "zoom 0.3", QStringLiteral("fill %1").arg(color), QStringLiteral("pen %1").arg(color),
            QStringLiteral("font colour %1").arg(color) }));
    // A left click also makes the cell's colour the frame's default fill colour.
    EXPECT_EQ(master->Defaults().fillColor, TColor(color));
}

TEST_F(MasterTest, WorksFromTheKeyboard)
{
    auto master = makeMaster();
    master->activateWindow();
    // Keyboard shortcuts reach the frame only once it is the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(master.get()));
    // Ctrl+N runs New, and the default stock chooser opens the window without a dialog.
    QTest::keyClick(master.get(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(master->WindowCount(), 1);
    QCoreApplication::sendPostedEvents(master.get());
    QTest::keyClick(master.get(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(created[0]->commands, QStringList { "mnuGruppieren" });
    // The drawing tools take the keyboard focus and answer Space.
    FlatToolButton *line = master->GetToolPanel()->Button(ToolLine);
    // Tab focus lets the tool buttons be reached from the keyboard without taking focus on a
    // click. Space then picks the tool in the active window.
    EXPECT_EQ(line->focusPolicy(), Qt::TabFocus);
    line->setFocus();
    QTest::keyClick(line, Qt::Key_Space);
    EXPECT_EQ(created[0]->tool, int(ToolLine));
}

TEST_F(MasterTest, WindowMenuTilesAndListsTheWindows)
{
    auto master = makeMaster();
    master->New();
    master->New();
    // With two windows, tiling one under the other splits the viewport height. Window 0 gets the
    // top half, and window 1 runs from the middle to the last row.
    item(*master, "mnuUntereinander")->trigger();
    const QList<QMdiSubWindow *> windows = master->MdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 2);
    const QRect space = master->MdiArea()->viewport()->rect();
    EXPECT_EQ(windows[0]->geometry(), QRect(0, 0, space.width(), space.height() / 2));
    EXPECT_EQ(windows[1]->geometry().top(), space.height() / 2);
    EXPECT_EQ(windows[1]->geometry().bottom(), space.height() - 1);

    QMenu *menu = master->findChild<QMenu *>(QStringLiteral("mnuFenster"));
    emit menu->aboutToShow();
    // The menu is rebuilt on each aboutToShow. Emitting it twice checks that the window entries
    // are replaced, not appended again.
    emit menu->aboutToShow();
    QStringList listed;
    for (const QAction *entry : menu->actions()) {
        if (entry->isCheckable())
            listed << entry->text();
    }
    // The entries are numbered with accelerators in subwindow order and show the untitled names
    // from the save folder.
    EXPECT_EQ(listed, (QStringList { "&1 Datei1.rdk", "&2 Datei2.rdk" }));
}

TEST_F(MasterTest, UntitledDocumentsAreNumberedOnceInTheSaveFolder)
{
    auto master = makeMaster();
    master->New();
    ASSERT_EQ(created.size(), 1u);
    // Untitled documents are named DateiN.rdk in SaveDir, and the number is counted from 1.
    EXPECT_EQ(created[0]->FileName(), path(QStringLiteral("Datei1.rdk")));
    master->MdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    master->New();
    ASSERT_EQ(created.size(), 2u);
    // After the first window closed, the next untitled name is Datei2, so numbers are not reused
    // within a frame. The window title shows the name without its folder.
    EXPECT_EQ(created[1]->FileName(), path(QStringLiteral("Datei2.rdk")));
    EXPECT_EQ(created[1]->widget().windowTitle(), QStringLiteral("Datei2.rdk"));
}

TEST_F(MasterTest, OnlyTheFirstNewOffersOpenAndOpenInsteadRunsTheFileDialog)
{
    auto master = makeMaster();
    std::vector<bool> offered;
    // The script answers Open on the first call and Cancel after that. The offerOpen flags are
    // recorded to see which calls offered Open.
    master->SetStockChooser([&](bool offerOpen, QWidget &) {
        offered.push_back(offerOpen);
        return StockChoice { offered.size() == 1 ? StockChoice::Outcome::OpenRequested
                                                 : StockChoice::Outcome::Cancelled,
            TEtikett() };
    });
    master->fileToOpen = writeFile(QStringLiteral("disc.rdk"));
    // Start with no file parameter shows the stock choice with Open offered. Choosing Open runs
    // the file dialog, which returns fileToOpen, and loads that file into a named window.
    master->Start(QString());
    // This second New shows no Open, and its Cancel creates no window, so only the loaded one
    // exists.
    master->New();
    EXPECT_EQ(offered, (std::vector<bool> { true, false }));
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]->loaded, master->fileToOpen);
    EXPECT_TRUE(created[0]->Named());
    // The folder of the opened file becomes the last directory.
    EXPECT_EQ(master->LastDir(), dirPath());
}

TEST_F(MasterTest, StartOpensAnExistingFileParameterWithoutTheStockDialog)
{
    auto master = makeMaster();
    int asked = 0;
    master->SetStockChooser([&](bool, QWidget &) {
        ++asked;
        return StockChoice();
    });
    // An existing file parameter opens directly in a maximised window, and the stock chooser is
    // not asked.
    master->Start(writeFile(QStringLiteral("disc.rdk")));
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(master->WindowCount(), 1);
    EXPECT_TRUE(master->MdiArea()->subWindowList().first()->isMaximized());
    // The first New after such a start still offers "Open...".
    EXPECT_TRUE(master->FirstNew());

    // A missing file parameter falls back to the stock chooser. Its default StockChoice opens
    // nothing here, so only the count is checked.
    master->Start(path(QStringLiteral("missing.rdk")));
    EXPECT_EQ(asked, 1);
}

TEST_F(MasterTest, AFileThatCannotBeLoadedIsReportedAndItsWindowDiscarded)
{
    auto master = makeMaster();
    master->OpenDocument(writeFile(QStringLiteral("good.rdk")));
    // The fake throws a LocalizedError for this name. The frame shows that error's text and
    // removes the half-made window.
    EXPECT_EQ(master->OpenDocument(writeFile(QStringLiteral("damaged.rdk"))), nullptr);
    EXPECT_EQ(master->WindowCount(), 1);
    ASSERT_EQ(master->messages.size(), 1);
    EXPECT_TRUE(master->messages.first().startsWith(QStringLiteral("cannot load")));

    // Dropped files open one by one; an absurdly long path is no file.
    master->OpenDroppedFiles(
        { writeFile(QStringLiteral("a.rdk")), QString(600, u'x'), writeFile(QStringLiteral("b.rdk")) });
    EXPECT_EQ(master->WindowCount(), 3);
}

TEST_F(MasterTest, RecentFilesKeepFourMostRecentFirst)
{
    TLast4Files recent(settings);
    // Re-adding a moves it to the front, not in twice. The sequence a, b, c, a, d gives d, a, c,
    // b.
    for (const char *file : { "/d/a.rdk", "/d/b.rdk", "/d/c.rdk", "/d/a.rdk", "/d/d.rdk" })
        recent.Add(QLatin1String(file));
    EXPECT_EQ(recent.Files(), (QStringList { "/d/d.rdk", "/d/a.rdk", "/d/c.rdk", "/d/b.rdk" }));
    recent.Add(QStringLiteral("/d/d.rdk"));
    EXPECT_EQ(recent.Files().first(), QStringLiteral("/d/d.rdk"));
    // The case of a path is part of its name here: it stays, and a path that
    // differs only in case is another file.
    recent.Add(QStringLiteral("/d/E.rdk"));
    EXPECT_EQ(recent.Files(), (QStringList { "/d/E.rdk", "/d/d.rdk", "/d/a.rdk", "/d/c.rdk" }));
    // Adding E pushed out b, and adding A pushes out c. The list is capped at four, with the
    // oldest dropping off the end.
    recent.Add(QStringLiteral("/d/A.rdk"));
    EXPECT_EQ(recent.Files(), (QStringList { "/d/A.rdk", "/d/E.rdk", "/d/d.rdk", "/d/a.rdk" }));
    // The entries are saved as File0 to File3 in list order, so File3 holds the fourth, /d/a.rdk.
    recent.SaveList();
    EXPECT_EQ(settings.ReadString(QStringLiteral("RecentFiles"), QStringLiteral("File3"), {}),
        QStringLiteral("/d/a.rdk"));

    // Fewer entries delete the values they no longer use; empty ones drop.
    settings.WriteString(QStringLiteral("RecentFiles"), QStringLiteral("File1"), QString());
    TLast4Files reloaded(settings);
    EXPECT_EQ(reloaded.Files(), (QStringList { "/d/A.rdk", "/d/d.rdk", "/d/a.rdk" }));
    reloaded.SaveList();
    EXPECT_FALSE(settings.ReadSection(QStringLiteral("RecentFiles")).contains(QStringLiteral("File3")));
}

TEST_F(MasterTest, RecentFileItemsOpenOrWarnOfAMissingFile)
{
    auto master = makeMaster();
    const QString existing = writeFile(QStringLiteral("kept.rdk"));
    // The existing file is added last, so it becomes item 1 and the missing one item 2. Item 3
    // stays hidden, since only two entries exist.
    master->AddRecentFile(path(QStringLiteral("gone.rdk")));
    master->AddRecentFile(existing);
    EXPECT_TRUE(item(*master, "mnuSepLD")->isVisible());
    EXPECT_EQ(item(*master, "mnuLD1")->text(), QStringLiteral("&1 ") + existing);
    EXPECT_FALSE(item(*master, "mnuLD3")->isVisible());

    item(*master, "mnuLD2")->trigger();
    EXPECT_EQ(master->WindowCount(), 0);
    ASSERT_EQ(master->messages.size(), 1);
    // The warning is the German default text with the path filled in, and the missing entry is not
    // removed from the list.
    EXPECT_EQ(master->messages.first(),
        QStringLiteral("Die Datei %1 wurde nicht gefunden.").arg(path(QStringLiteral("gone.rdk"))));
    EXPECT_EQ(master->RecentFiles().Files().size(), 2);
}

TEST_F(MasterTest, PlacementLimitsSavedBoundsToTheScreen)
{
    const QRect screen(0, 0, 1024, 768);
    struct Case
    {
        QRect saved;
        QRect placed;
    };
    // Bounds outside the screen are moved in and clipped. A width of 3000 becomes 1024 at x 0, a
    // height of 2000 becomes 768 at y 0, and 900 + 400 > 1024 moves x to 1024 - 400 = 624. The
    // overhang at 700 + 300 > 768 moves y to 468, negative positions become 0, and bounds already
    // inside stay as they are.
    const Case cases[] = {
        { { 100, 50, 3000, 400 }, { 0, 50, 1024, 400 } },
        { { 10, 20, 600, 2000 }, { 10, 0, 600, 768 } },
        { { 900, 700, 400, 300 }, { 624, 468, 400, 300 } },
        { { -40, -10, 300, 200 }, { 0, 0, 300, 200 } },
        { { 20, 30, 400, 300 }, { 20, 30, 400, 300 } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(WindowPlacement::FitToScreen(c.saved, screen), c.placed)
            << c.saved.x() << "," << c.saved.y();

    // Through the settings: a width beyond the screen restores at its width
    // at x = 0; a saved maximised state restores maximised.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QString section = TMaster::PlacementSection;
    settings.WriteInteger(section, QStringLiteral("WindowState"), 0);
    settings.WriteInteger(section, QStringLiteral("Left"), 30);
    settings.WriteInteger(section, QStringLiteral("Top"), 0);
    // A saved width 500 beyond the available area must come back at exactly that area's width, at
    // its left edge.
    settings.WriteInteger(section, QStringLiteral("Width"), area.width() + 500);
    settings.WriteInteger(section, QStringLiteral("Height"), 200);
    {
        TMaster master(settings, nullptr);
        EXPECT_EQ(master.geometry().width(), area.width());
        EXPECT_EQ(master.geometry().x(), area.x());
    }
    // In the saved WindowState value, 2 restores the frame maximised.
    settings.WriteInteger(section, QStringLiteral("WindowState"), 2);
    TMaster maximised(settings, nullptr);
    EXPECT_TRUE(maximised.windowState() & Qt::WindowMaximized);
}

// The first start opens the window inside the screen, at least 800 x 600
// (or the whole screen when it is smaller), at most the size a design needs.
TEST_F(MasterTest, TheFirstStartFitsTheScreen)
{
    const QSize largest = TMaster::FirstStartSize;
    const struct
    {
        QRect screen;
        QSize size;
    } cases[] = {
        { { 0, 0, 1920, 1040 }, largest },
        { { 0, 0, 1400, 1000 }, { 1260, 900 } },
        { { 0, 0, 1024, 700 }, { 922, 630 } },
        { { 0, 0, 800, 600 }, { 800, 600 } },
        { { 0, 0, 640, 480 }, { 640, 480 } },
        { { 1920, 30, 1280, 994 }, { 1152, 895 } }, // a second screen below a panel
    };
    for (const auto &c : cases) {
        const QRect bounds = WindowPlacement::FirstStartBounds(largest, c.screen);
        EXPECT_EQ(bounds.size(), c.size) << c.screen.width() << "x" << c.screen.height();
        EXPECT_TRUE(c.screen.contains(bounds)) << c.screen.width() << "x" << c.screen.height();
        // The bounds are centred horizontally, within one pixel for rounding.
        EXPECT_LE(std::abs(bounds.center().x() - c.screen.center().x()), 1);
    }

    // The real window on this screen, with no placement saved.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // With nothing saved under the placement section, the real frame uses the first-start bounds
    // on the primary screen.
    TMaster master(settings, nullptr);
    EXPECT_TRUE(area.contains(master.geometry())) << master.geometry().width();
    EXPECT_GE(master.width(), std::min(800, area.width()));
    EXPECT_GE(master.height(), std::min(600, area.height()));
}

TEST_F(MasterTest, ClosingAsksEveryWindowAndCancelKeepsThemAll)
{
    auto master = makeMaster();
    master->New();
    master->New();
    ASSERT_EQ(created.size(), 2u);
    for (FakeDesignWindow *window : created)
        window->modified = true;
    // Both windows refuse their first close query in total once, then agree. Only the second
    // window's first answer is false.
    created[0]->closeAnswers = { true, true };
    created[1]->closeAnswers = { false, true };

    // A refused query cancels the whole close. Together, the two queries asked number two, both
    // windows remain, and the frame stays visible and not shutting down.
    EXPECT_FALSE(master->close());
    EXPECT_EQ(created[0]->closeQueries + created[1]->closeQueries, 2);
    EXPECT_EQ(master->WindowCount(), 2);
    EXPECT_TRUE(master->isVisible());
    EXPECT_FALSE(master->ShuttingDown());

    // The scripts' next answers are all true, so the close now goes through and the frame enters
    // its shutting-down state.
    EXPECT_TRUE(master->close());
    EXPECT_TRUE(master->ShuttingDown());
}

TEST_F(MasterTest, SettingsAreWrittenWhenTheFrameGoes)
{
    {
        auto master = makeMaster();
        // Both items toggle settings that start on. The grid item also unchecks the toolbar's grid
        // button.
        item(*master, "mnuAnsichtGitter")->trigger();
        item(*master, "mnuOffscreenBMP")->trigger();
        EXPECT_FALSE(master->ToolBar()->Command(QStringLiteral("cmdGitter"))->isChecked());
        master->AddRecentFile(QStringLiteral("/X/Y.rdk"));
    }
    // The settings are read only after the frame is destroyed at the end of the block above. The
    // defaults passed are the opposite of the expected values, so a missing entry fails the check.
    EXPECT_FALSE(settings.ReadBool(QStringLiteral("Allgemein"), QStringLiteral("Gitter"), true));
    EXPECT_FALSE(settings.ReadBool(QStringLiteral("Allgemein"), QStringLiteral("OffscreenBMP"), true));
    EXPECT_TRUE(settings.ReadBool(QStringLiteral("Allgemein"), QStringLiteral("DruckerRand"), false));
    EXPECT_EQ(settings.ReadFloat(QStringLiteral("Raster"), QStringLiteral("Gitterweite2"), 0), 1.0);
    EXPECT_EQ(settings.ReadString(QStringLiteral("RecentFiles"), QStringLiteral("File0"), {}),
        QStringLiteral("/X/Y.rdk"));
    EXPECT_TRUE(settings.ReadSection(TMaster::PlacementSection).contains(QStringLiteral("Width")));
}

// The manual opens in the browser in the interface's language, in English
// where that language has none, from the first folder that holds it.
TEST_F(MasterTest, TheManualIsOpenedInTheLanguageOrInEnglish)
{
    struct FoldersReset
    {
        // The destructor restores the default manual folders even when an ASSERT leaves the test
        // early.
        ~FoldersReset() { TMaster::SetManualFolders({}); }
    } reset;
    const QString build = path(QStringLiteral("build/manual"));
    const QString installed = path(QStringLiteral("share/rondisc/manual"));
    // The folders are searched in order, so build is searched before installed.
    TMaster::SetManualFolders({ build, installed });
    const auto page = [](const QString &folder, const char *code) {
        const QString file = folder + QStringLiteral("/%1/index.html").arg(QLatin1String(code));
        QDir().mkpath(QFileInfo(file).path());
        QFile(file).open(QIODevice::WriteOnly);
        return file;
    };
    auto master = makeMaster();
    master->OpenManual();
    // With no pages anywhere, the message is the error title, a newline and the no-manual text.
    ASSERT_EQ(master->messages.size(), 1);
    EXPECT_TRUE(master->messages.first().startsWith(GetText(QStringLiteral("IDS_ERROR")) + u'\n'));
    EXPECT_TRUE(master->messages.first().endsWith(GetText(QStringLiteral("IDS_NOPDFFILE"))));

    const QString english = page(installed, "eng");
    // French has no page yet, so the English page of the installed folder is opened.
    localizer.SwitchLanguage(TLocalizer::LanguageIndex("fra"));
    master->OpenManual();
    ASSERT_EQ(master->openedUrls.size(), 1);
    EXPECT_EQ(master->openedUrls.last(), QUrl::fromLocalFile(english));

    const QString french = page(installed, "fra");
    const QString frenchBuild = page(build, "fra");
    master->viewerAvailable = false;
    // Both folders now hold French, and the build folder wins by its place in the list. When the
    // viewer cannot open the page, the message ends with its path.
    master->OpenManual();
    EXPECT_EQ(master->openedUrls.last(), QUrl::fromLocalFile(frenchBuild));
    EXPECT_TRUE(master->messages.last().endsWith(frenchBuild));
    EXPECT_NE(french, frenchBuild);
}

// The manual the program installs has at least English and German, each
// page's pictures beside it; a page renders with its pictures (set
// RONDISC_PICTURE_DIR to keep the renderings).
TEST(Manual, EnglishAndGermanAreThereWithTheirPictures)
{
    // Reads the manual from the source tree, which the build names in RONDISC_SOURCE_DIR.
    const QDir manual(QStringLiteral(RONDISC_SOURCE_DIR "/resources/manual"));
    for (const char *code : { "eng", "deu" }) {
        QFile page(manual.filePath(QStringLiteral("%1/index.html").arg(QLatin1String(code))));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << code;
        const QString html = QString::fromUtf8(page.readAll());
        const QRegularExpression image(QStringLiteral("<img src=\"([^\"]+)\""));
        QStringList sources;
        for (auto match = image.globalMatch(html); match.hasNext();)
            sources << match.next().captured(1);
        // Each language's page must reference at least three pictures through img tags.
        EXPECT_GE(sources.size(), 3) << code;

        QTextBrowser browser;
        browser.resize(900, 1200);
        browser.setSource(QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath()));
        for (const QString &source : sources) {
            // Each picture must resolve through the browser's document as an image or a pixmap,
            // relative to the page.
            const QVariant picture = browser.document()->resource(QTextDocument::ImageResource, QUrl(source));
            EXPECT_FALSE(picture.value<QImage>().isNull() && picture.value<QPixmap>().isNull())
                << code << " " << source.toStdString();
        }
        // The page must show the redo shortcut in its English or its German key names.
        EXPECT_TRUE(browser.toPlainText().contains(QStringLiteral("Ctrl+Shift+Z"))
            || browser.toPlainText().contains(QStringLiteral("Strg+Umsch+Z")))
            << code;
        const QImage rendering = browser.grab().toImage();
        // More than 10000 inked pixels in a 900 x 1200 rendering shows that the text and pictures
        // were drawn, not just a blank page.
        EXPECT_GT(ImageProbe::inkedCount(rendering), 10000) << code;
        const QString folder = qEnvironmentVariable("RONDISC_PICTURE_DIR");
        if (!folder.isEmpty() && QDir().mkpath(folder))
            rendering.save(folder + QStringLiteral("/manual-%1.png").arg(QLatin1String(code)));
    }
}

TEST(MasterFileFilter, WindowsFiltersBecomeQtFilters)
{
    // Windows filters alternate description and pattern separated by |. Each description is kept
    // and joined with ;;, and the pattern after it is dropped when the description already lists
    // it.
    EXPECT_EQ(TMaster::QtFileFilter(QStringLiteral("rdk-file (*.rdk)|*.rdk|All files (*.*)|*.*")),
        QStringLiteral("rdk-file (*.rdk);;All files (*.*)"));
    // When the description lacks its patterns, they are appended in parentheses with ; turned into
    // spaces. A trailing description without a pattern is dropped.
    EXPECT_EQ(TMaster::QtFileFilter(QStringLiteral("Pictures|*.png;*.bmp|odd")),
        QStringLiteral("Pictures (*.png *.bmp)"));
}

} // namespace
