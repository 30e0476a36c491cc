/*
 * Tests the main window MainWindow against its German text table and its live language switching,
 * and checks which menu items it enables. Each test gets a temporary folder from TempDirTest, and
 * the settings file lives in that folder.
 */
#include "app/MainWindow.h"

#include "core/localisation/Localizer.h"
#include "platform/Settings.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <QAction>
#include <QFile>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

class MainWindowTest : public TempDirTest
{
protected:
    // The settings file sits in the test's temporary folder, so no test reads or changes another's
    // settings.
    TNZRegIniFile settings { path(QStringLiteral("Rondisc.ini")) };
};

// The German table must say exactly what the window says as designed, or a
// switch back to German would leave texts of the previous language behind.
TEST_F(MainWindowTest, DesignedTextsAreTheGermanTable)
{
    // The dump is a plain settings-style file. The localizer writes every text the window sets
    // while it is constructed to this file.
    const QString dumpFile = path(QStringLiteral("rondisc.txt"));
    {
        // The inner block destroys the window and then the localizer before the dump is read, so
        // the dump file is complete by then.
        TLocalizer localizer(true, dumpFile);
        const LocalizerInstallation installed(localizer);
        const MainWindow window(settings);
    }
    TMyMemIniFile dump;
    ASSERT_TRUE(dump.LoadFromFile(dumpFile));
    TMyMemIniFile german;
    QFile resource(QStringLiteral(":/lang/deu.lng"));
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    ASSERT_TRUE(german.LoadFromStream(resource));

    const QString section = QStringLiteral("TMaster");
    // Sorting both key lists first makes the comparison ignore the order in which the window wrote
    // its texts.
    QStringList designed = dump.ReadSection(section);
    QStringList table = german.ReadSection(section);
    designed.sort();
    table.sort();
    EXPECT_EQ(designed, table);
    // Equal key sets are not enough. Each key's value must also match, or a switch back to German
    // would keep a foreign text under that key.
    for (const QString &key : designed)
        EXPECT_EQ(dump.ReadString(section, key, {}), german.ReadString(section, key, {}))
            << key.toStdString();
    // Texts set at run time stay out of the table.
    EXPECT_FALSE(dump.ValueExists(section, QStringLiteral("Master.Caption")));
    EXPECT_FALSE(dump.ValueExists(section, QStringLiteral("mnuAnsicht100.Caption")));
}

TEST_F(MainWindowTest, MenusFollowTheLanguage)
{
    TLocalizer localizer;
    const LocalizerInstallation installed(localizer);
    // The stored language index 2 is the one the expectations below read as French.
    // ChooseStartLanguage must run before the window exists, so that it is built in French.
    settings.WriteInteger(QString(), QStringLiteral("Sprache"), 2);
    localizer.ChooseStartLanguage(settings);
    MainWindow window(settings);
    const auto *file = window.findChild<QMenu *>(QStringLiteral("mnuDatei"));
    const auto *save = window.findChild<QAction *>(QStringLiteral("mnuSpeichernUnter"));
    ASSERT_TRUE(file && save);
    EXPECT_EQ(file->title(), QStringLiteral("&Fichier"));
    EXPECT_EQ(save->text(), QStringLiteral("Enregistrer &sous..."));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Rondisc"));

    // Switching after construction must retitle the existing menu objects in place. Index 7 yields
    // the Hungarian title, and index 0 brings back German.
    localizer.SwitchLanguage(7);
    EXPECT_EQ(file->title(), QStringLiteral("&Fájl"));
    localizer.SwitchLanguage(0);
    EXPECT_EQ(file->title(), QStringLiteral("&Datei"));
    EXPECT_EQ(save->text(), QStringLiteral("Speichern &unter..."));
    // The language switch also writes the version string into the settings file's root section.
    EXPECT_EQ(settings.ReadString(QString(), QStringLiteral("Version"), {}), QStringLiteral("Version 1.00"));
}

TEST_F(MainWindowTest, OnlyWorkingCommandsAreEnabled)
{
    TLocalizer localizer;
    const LocalizerInstallation installed(localizer);
    MainWindow window(settings);
    EXPECT_TRUE(window.findChild<QAction *>(QStringLiteral("mnuBeenden"))->isEnabled());
    // With no document open, Save is disabled and the export item is hidden altogether, not just
    // greyed.
    EXPECT_FALSE(window.findChild<QAction *>(QStringLiteral("mnuSpeichern"))->isEnabled());
    EXPECT_FALSE(window.findChild<QAction *>(QStringLiteral("mnuExport"))->isVisible());
    window.show();
    // Quit must close the shown window, so the window is shown first to make isVisible meaningful.
    window.findChild<QAction *>(QStringLiteral("mnuBeenden"))->trigger();
    EXPECT_FALSE(window.isVisible());
}

} // namespace
