/*
 * Checks the desktop registration of the program. A first Register call writes five files under a
 * data folder, a repeated call writes none, and a moved program rewrites only the launcher and
 * thumbnailer entries. The Exec lines quote the program path, and a path with a line break is
 * refused with no file written. Where desktop-file-validate, update-mime-database, xdg-mime and
 * mimetype are installed, the run helper starts them against the test folder; it confirms that the
 * launcher entry validates and that design files get the program's MIME type. Where these tools
 * are missing, the tests that need them are skipped.
 */
#include "app/DesktopIntegration.h"

#include "support/TempDir.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

class DesktopIntegrationTest : public TempDirTest
{
protected:
    // Runs a desktop tool against the test's data folder only.
    QString run(const QString &program, const QStringList &arguments, int *exitCode = nullptr) const
    {
        // XDG_DATA_HOME points each tool at the test folder, where Register wrote its files. The
        // desktop session variables are removed, so no tool picks a desktop-specific lookup from
        // the running session.
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dirPath());
        environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
        environment.remove(QStringLiteral("KDE_FULL_SESSION"));
        environment.remove(QStringLiteral("GNOME_DESKTOP_SESSION_ID"));
        environment.remove(QStringLiteral("DESKTOP_SESSION"));
        process.setProcessEnvironment(environment);
        process.start(QStandardPaths::findExecutable(program), arguments);
        // Each tool gets 30 seconds. The exit code is reported only when a pointer is passed, and
        // the answer is standard output followed by standard error, trimmed.
        EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
        if (exitCode)
            *exitCode = process.exitCode();
        return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).trimmed();
    }

    QString writeFile(const QString &name, const QByteArray &content) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        // The file closes when it goes out of scope after the return, so its content is written
        // before the caller uses the name.
        return file.fileName();
    }

    // A file that cannot be opened reads as an empty string, so checks on its content simply fail.
    static QString readAll(const QString &fileName)
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

TEST_F(DesktopIntegrationTest, WritesTheFilesOnceAndPointsAtTheProgram)
{
    // The program path contains a space, which the Exec lines must quote.
    const DesktopIntegration integration(dirPath(), QStringLiteral("/opt/Rondisc 1/rondisc"));
    const DesktopIntegration::Result first = integration.Register();
    EXPECT_TRUE(first.ok);
    EXPECT_EQ(first.written.size(), 5);
    for (const QString &file : { integration.DesktopFilePath(), integration.MimePackagePath(),
             integration.IconPath(), integration.MimeIconPath(), integration.ThumbnailerPath() })
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    const QString entry = readAll(integration.DesktopFilePath());
    // Exec quotes the path and passes the file as %f, while TryExec holds the plain path.
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"/opt/Rondisc 1/rondisc\" %f\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nTryExec=/opt/Rondisc 1/rondisc\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nMimeType=application/x-rondisc;\n")));
    // File managers make previews of design files through the program.
    const QString thumbnailer = readAll(integration.ThumbnailerPath());
    EXPECT_TRUE(thumbnailer.startsWith(QStringLiteral("[Thumbnailer Entry]\n")));
    // %i, %o and %s are the thumbnailer placeholders for input, output and size, in the order the
    // --thumbnail command takes them.
    EXPECT_TRUE(thumbnailer.contains(QStringLiteral("\nExec=\"/opt/Rondisc 1/rondisc\" --thumbnail %i %o %s\n")));
    EXPECT_TRUE(thumbnailer.contains(QStringLiteral("\nTryExec=/opt/Rondisc 1/rondisc\n")));
    EXPECT_TRUE(thumbnailer.contains(QStringLiteral("\nMimeType=application/x-rondisc;\n")));

    const DesktopIntegration::Result again = integration.Register();
    EXPECT_TRUE(again.ok);
    // Files with unchanged content are not rewritten, so the second call lists nothing.
    EXPECT_TRUE(again.written.isEmpty());

    // The program moved: only the launcher and thumbnailer entries change.
    const DesktopIntegration::Result moved
        = DesktopIntegration(dirPath(), QStringLiteral("/usr/bin/rondisc")).Register();
    EXPECT_EQ(moved.written, QStringList({ integration.DesktopFilePath(), integration.ThumbnailerPath() }));
}

struct ExecCase
{
    const char *path;
    const char *quoted;
};

TEST(DesktopExec, QuotesReservedCharacters)
{
    // The whole path goes in double quotes. Each dollar sign, double quote and backtick gets two
    // backslashes before it, and a single backslash in the path becomes four.
    const ExecCase cases[] = {
        { "/usr/bin/rondisc", "\"/usr/bin/rondisc\"" },
        { "/opt/a b/rondisc", "\"/opt/a b/rondisc\"" },
        { "/opt/$x/r\"n`d", "\"/opt/\\\\$x/r\\\\\"n\\\\`d\"" },
        { "/opt/back\\slash", "\"/opt/back\\\\\\\\slash\"" },
    };
    for (const ExecCase &c : cases)
        EXPECT_EQ(DesktopIntegration::QuotedForExec(QString::fromUtf8(c.path)), QString::fromUtf8(c.quoted))
            << c.path;
}

TEST_F(DesktopIntegrationTest, PathsThatCannotBeWrittenAreRefused)
{
    const DesktopIntegration broken(dirPath(), QStringLiteral("/opt/line\nbreak/rondisc"));
    // A line break would end the Exec value early, so Register fails and writes no launcher entry.
    EXPECT_FALSE(broken.Register().ok);
    EXPECT_FALSE(QFile::exists(broken.DesktopFilePath()));
}

TEST_F(DesktopIntegrationTest, LauncherEntryIsValid)
{
    if (QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    // Both a plain path and one with spaces, a dollar sign and double quotes must pass the
    // validator with exit code 0 and no error text.
    for (const char *program : { "/usr/bin/rondisc", "/opt/My Programs/$weird \"dir\"/rondisc" }) {
        const DesktopIntegration integration(dirPath(), QString::fromUtf8(program));
        ASSERT_TRUE(integration.Register().ok);
        int exitCode = -1;
        const QString output
            = run(QStringLiteral("desktop-file-validate"), { integration.DesktopFilePath() }, &exitCode);
        EXPECT_EQ(exitCode, 0) << output.toStdString();
        EXPECT_FALSE(output.contains(QStringLiteral("error"))) << output.toStdString();
    }
}

// The desktop recognises design files by their magic, whatever their name,
// and by the extension.
TEST_F(DesktopIntegrationTest, DesignFilesAreRecognised)
{
    if (QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("mimetype")).isEmpty())
        GTEST_SKIP() << "shared-mime-info, xdg-utils or the mimetype tool is not installed";
    // Register must leave a compiled MIME cache in the data folder, where the queries below look
    // up the type.
    ASSERT_TRUE(DesktopIntegration(dirPath(), QStringLiteral("/usr/bin/rondisc")).Register().ok);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("mime/mime.cache"))));

    // The header followed by 64 zero bytes is saved without an extension, so only its content can
    // name the type.
    QByteArray design("VOXA_0101");
    design.append(QByteArray(64, '\0'));
    const QString type = QStringLiteral("application/x-rondisc");
    const QStringList query = { QStringLiteral("query"), QStringLiteral("filetype") };
    EXPECT_EQ(
        run(QStringLiteral("xdg-mime"), query + QStringList { writeFile(QStringLiteral("design"), design) }),
        type);
    // The same bytes in lower case must be recognised too.
    EXPECT_EQ(run(QStringLiteral("xdg-mime"),
                  query + QStringList { writeFile(QStringLiteral("lower"), design.toLower()) }),
        type);
    // A file whose content matches nothing is recognised by its .rdk extension alone.
    EXPECT_EQ(run(QStringLiteral("xdg-mime"),
                  query + QStringList { writeFile(QStringLiteral("empty.rdk"), QByteArray("x")) }),
        type);
    // A different header in a file without an extension must not get the type.
    EXPECT_NE(run(QStringLiteral("xdg-mime"),
                  query + QStringList { writeFile(QStringLiteral("other"), QByteArray("VOXB_0101 text")) }),
        type);
}

} // namespace
