// Shared main of every test executable: Qt runs on the offscreen platform
// (unless a test run asks for a real display) so widget and painter tests work
// headless, and settings never touch the developer's own configuration.
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("RONDISC_TEST_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Keep settings and data files of the tests away from the user's own.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit());
    // Not QStandardPaths' test mode: it puts every test process's settings in
    // one shared ~/.qttest folder, where tests running in parallel overwrite
    // each other's keys. The folders above belong to this process alone, and
    // programs the tests start inherit them.

    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
