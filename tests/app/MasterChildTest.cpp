// The main window with the program's own design windows.
#include "app/Child.h"
#include "app/ChildWindow.h"
#include "app/Master.h"
#include "core/localisation/Localizer.h"
#include "core/view/PYWindow.h"
#include "document/LabelDocument.h"
#include "io/EtikettFiler.h"
#include "platform/Settings.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Collects message texts instead of showing modal boxes, so the tests never block on a dialog.
class QuietMaster : public TMaster
{
public:
    using TMaster::TMaster;
    QStringList messages;

protected:
    void ShowMessage(QMessageBox::Icon, const QString &text) override { messages << text; }
};

class MasterChildTest : public TempDirTest
{
protected:
    // Reads the MDI area's subwindow list in its current order and assumes each widget is a
    // TChild. The index must be in range.
    TChild &child(int index) const
    {
        return *qobject_cast<TChild *>(master->MdiArea()->subWindowList().at(index)->widget());
    }

    TLocalizer localizer;
    const LocalizerInstallation localizerInstalled { localizer };
    TNZRegIniFile settings { path(QStringLiteral("Rondisc.ini")) };
    const SettingsInstallation settingsInstalled { settings };
    // Members are built in declaration order. The localizer and settings are installed before the
    // master that uses them, and the master is destroyed before they are uninstalled.
    std::unique_ptr<QuietMaster> master = std::make_unique<QuietMaster>(settings, CreateChildWindow);
};

TEST_F(MasterChildTest, ClosingWithTwoUnsavedDocumentsAsksTwiceAndCancelKeepsBoth)
{
    // DefaultStock picks a stock without opening the stock dialog, so New creates a window at
    // once.
    master->SetStockChooser(&TMaster::DefaultStock);
    master->show();
    master->New();
    master->New();
    ASSERT_EQ(master->WindowCount(), 2);
    QStringList asked;
    // The first window answers No, which discards it, and the second answers Cancel. The Cancel
    // must abort the whole close.
    std::vector<int> answers { QMessageBox::No, QMessageBox::Cancel };
    for (int i = 0; i < 2; ++i) {
        TChild &window = child(i);
        window.Document().SetModified();
        // Each window's question takes the next scripted answer from the front and records which
        // file was asked about.
        window.AskQuestion = [&asked, &answers, &window](const QString &, int) {
            asked << window.FileName();
            const int answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        };
    }
    // close() returns false when the close is refused. Both windows are still asked, yet neither
    // goes, and the frame does not enter its shutting-down state.
    EXPECT_FALSE(master->close());
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(master->WindowCount(), 2);
    EXPECT_FALSE(master->ShuttingDown());
}

TEST_F(MasterChildTest, OpensASavedDocumentAndReportsAForeignFile)
{
    master->show();
    const QString saved = path(QStringLiteral("Disc.rdk"));
    {
        // The document is saved by the real filer, so the file opened below has the program's own
        // format.
        LabelDocument document;
        document.AddDesign();
        TEtikettFiler().SaveDocument(document, saved);
    }
    DesignWindow *window = master->OpenDocument(saved);
    ASSERT_NE(window, nullptr);
    // Opened again, the file's window comes forward; no second one.
    master->NewWindow();
    EXPECT_EQ(master->OpenDocument(saved), window);
    EXPECT_EQ(master->WindowCount(), 2);
    EXPECT_EQ(master->ActiveWindow(), window);
    // Closing the last subwindow removes the untitled one. The posted deferred deletes are
    // delivered so the window count and list reflect the removal.
    master->MdiArea()->subWindowList().last()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->FileName(), saved);
    EXPECT_TRUE(window->Named());
    EXPECT_FALSE(window->Modified());
    // "[*]" is where Qt shows the modified mark.
    EXPECT_EQ(master->MdiArea()->subWindowList().first()->windowTitle().remove(QStringLiteral("[*]")),
        QStringLiteral("Disc.rdk"));

    QFile foreign(path(QStringLiteral("notes.rdk")));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    // Text that is no design file must fail to load. OpenDocument then returns null, discards the
    // new window and reports one non-empty message.
    foreign.write("these are no figures");
    foreign.close();
    EXPECT_EQ(master->OpenDocument(foreign.fileName()), nullptr);
    EXPECT_EQ(master->WindowCount(), 1);
    ASSERT_EQ(master->messages.size(), 1);
    EXPECT_FALSE(master->messages.first().isEmpty());
}

TEST_F(MasterChildTest, OnlyTheFirstNewOffersOpenInTheStockDialog)
{
    master->show();
    std::vector<bool> openOffered;
    const auto answerStockDialog = [&openOffered] {
        // The stock dialog runs modally inside New. The zero-delay timer fires from that dialog's
        // event loop, reads the state of the Open button and accepts, so New returns.
        QTimer::singleShot(0, [&openOffered] {
            auto *dialog = qobject_cast<TDlgSelEtikett *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            openOffered.push_back(dialog->BtnOeffnen->isVisible());
            dialog->accept();
        });
    };
    answerStockDialog();
    master->New();
    answerStockDialog();
    master->New();
    // Only the first New offers Open in the dialog. The second shows the dialog without it, and
    // both accepted dialogs create a window.
    EXPECT_EQ(openOffered, (std::vector<bool> { true, false }));
    EXPECT_EQ(master->WindowCount(), 2);
}

} // namespace

TEST_F(MasterChildTest, MenuShortcutsReachTheDesignWindow)
{
    // The design window's own system menu must not claim a menu shortcut
    // (Ctrl+W is the MDI window's Close on this desktop), or neither fires.
    master->SetStockChooser(&TMaster::DefaultStock);
    master->show();
    // The key clicks below are handled as shortcuts only when the frame is the active window.
    QApplication::setActiveWindow(master.get());
    master->New();
    master->RefreshCommands();
    auto *refresh = master->findChild<QAction *>(QStringLiteral("mnuNeuZeichnen"));
    ASSERT_NE(refresh, nullptr);
    int triggered = 0;
    QObject::connect(refresh, &QAction::triggered, [&triggered] { ++triggered; });
    // F5 is sent to the design view, not the frame, so the frame's Redraw shortcut must still fire
    // from inside the child.
    QTest::keyClick(&child(0).DesignView(), Qt::Key_F5);
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(master->WindowCount(), 1);
    // Ctrl+W is the menu's Close: the document's window goes.
    QTest::keyClick(&child(0).DesignView(), Qt::Key_W, Qt::ControlModifier);
    // The closed window is deleted later. Delivering the deferred deletes lets the count drop to
    // zero.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(master->WindowCount(), 0);
}
