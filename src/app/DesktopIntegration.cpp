/*
 * Registers the program with the current user's desktop. Register writes the icon twice, as
 * application icon and MIME icon, then the MIME package, a desktop entry and a thumbnailer entry
 * under the data directory. It then refreshes the MIME and desktop databases, but only for files
 * it actually changed. Both entries come from embedded resources with their Exec and TryExec lines
 * rewritten to this program's path. A file that already holds the wanted bytes is left alone, so
 * later runs write nothing.
 */
#include "app/DesktopIntegration.h"

#include "platform/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

// Q_INIT_RESOURCE must be used outside any namespace; the resources live in
// a static library and would otherwise be dropped.
static void initDesktopResources()
{
    Q_INIT_RESOURCE(desktop);
}

namespace {

// The desktop's cache tools answer in well under a second; a tool that hangs
// must not hold up the start of the program for longer than this.
constexpr int ToolTimeoutMs = 15000;

QByteArray resource(const QString &name)
{
    QFile file(QStringLiteral(":/desktop/") + name);
    // A missing resource gives an empty array, which Register treats as failure.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes |content| unless the file holds it already. False on failure.
bool writeIfDifferent(const QString &path, const QByteArray &content, QStringList &written)
{
    QFile existing(path);
    // Comparing sizes first avoids reading a file that cannot match.
    if (existing.open(QIODevice::ReadOnly) && existing.size() == content.size()
        && existing.readAll() == content)
        return true;
    existing.close();
    // Creates the missing parent directories of the target first.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const auto write = [&content](QIODevice &file) {
        return file.write(content) == content.size();
    };
    // The lambda reports a short write as failure, and any fault other than FileFault::None fails
    // the call.
    if (AtomicFile::Write(path, write) != FileFault::None)
        return false;
    // Only changed files are listed; Register uses this list to decide whether a cache tool must
    // run.
    written.append(path);
    return true;
}

bool runTool(const QString &program, const QStringList &arguments)
{
    const QString executable = QStandardPaths::findExecutable(program);
    if (executable.isEmpty())
        return true; // The desktop reads the files without the cache too.
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(executable, arguments);
    // After the timeout the tool is killed and given one more second to end; the run counts as
    // failed.
    if (!process.waitForFinished(ToolTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    // A crash or a non-zero exit code counts as failure.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

DesktopIntegration::DesktopIntegration(QString dataHome, QString programPath)
    : m_dataHome(std::move(dataHome))
    , m_programPath(std::move(programPath))
{
    // Called in the constructor so the embedded resources are registered before any resource()
    // read.
    initDesktopResources();
}

DesktopIntegration DesktopIntegration::ForCurrentUser()
{
    return DesktopIntegration(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
        QCoreApplication::applicationFilePath());
}

QString DesktopIntegration::DesktopFilePath() const
{
    return m_dataHome + QLatin1String("/applications/rondisc.desktop");
}

QString DesktopIntegration::MimePackagePath() const
{
    return m_dataHome + QLatin1String("/mime/packages/rondisc.xml");
}

QString DesktopIntegration::IconPath() const
{
    return m_dataHome + QLatin1String("/icons/hicolor/scalable/apps/rondisc.svg");
}

QString DesktopIntegration::MimeIconPath() const
{
    return m_dataHome + QLatin1String("/icons/hicolor/scalable/mimetypes/application-x-rondisc.svg");
}

QString DesktopIntegration::ThumbnailerPath() const
{
    return m_dataHome + QLatin1String("/thumbnailers/rondisc.thumbnailer");
}

// Inside the quotes of an Exec value '"', '`', '$' and '\' are escaped with a
// backslash; the desktop-entry string rules then double every backslash.
QString DesktopIntegration::QuotedForExec(const QString &path)
{
    QString quoted;
    for (const QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // For example /opt/a$b becomes /opt/a\$b in the first pass, /opt/a\\$b after this doubling,
    // and "/opt/a\\$b" once quoted.
    quoted.replace(u'\\', QLatin1String("\\\\"));
    return u'"' + quoted + u'"';
}

QByteArray DesktopIntegration::DesktopEntry() const
{
    QStringList lines = QString::fromUtf8(resource(QStringLiteral("rondisc.desktop"))).split(u'\n');
    const QString program = QuotedForExec(m_programPath);
    for (QString &line : lines) {
        if (line.startsWith(QLatin1String("Exec=")))
            line = QLatin1String("Exec=") + program + QLatin1String(" %f");
        else if (line.startsWith(QLatin1String("TryExec=")))
            line = QLatin1String("TryExec=") + QString(m_programPath).replace(u'\\', QLatin1String("\\\\"));
    }
    return lines.join(u'\n').toUtf8();
}

QByteArray DesktopIntegration::ThumbnailerEntry() const
{
    QStringList lines = QString::fromUtf8(resource(QStringLiteral("rondisc.thumbnailer"))).split(u'\n');
    for (QString &line : lines) {
        if (line.startsWith(QLatin1String("Exec=")))
            line = QLatin1String("Exec=") + QuotedForExec(m_programPath) + QLatin1String(" --thumbnail %i %o %s");
        else if (line.startsWith(QLatin1String("TryExec=")))
            line = QLatin1String("TryExec=") + QString(m_programPath).replace(u'\\', QLatin1String("\\\\"));
    }
    return lines.join(u'\n').toUtf8();
}

DesktopIntegration::Result DesktopIntegration::Register() const
{
    Result result;
    const QByteArray icon = resource(QStringLiteral("rondisc.svg"));
    const QByteArray mime = resource(QStringLiteral("rondisc.xml"));
    const QByteArray entry = DesktopEntry();
    // A line break in the path would end the Exec line early.
    const bool pathFits = !m_programPath.contains(u'\n') && !m_programPath.contains(u'\r');
    // Nothing is written if any piece is missing or the path cannot fit on one line.
    if (!pathFits || m_dataHome.isEmpty() || icon.isEmpty() || mime.isEmpty() || entry.isEmpty()) {
        result.ok = false;
        return result;
    }
    // The && chain stops at the first failed write, so later files are not attempted.
    result.ok = writeIfDifferent(IconPath(), icon, result.written)
        && writeIfDifferent(MimeIconPath(), icon, result.written)
        && writeIfDifferent(MimePackagePath(), mime, result.written)
        && writeIfDifferent(DesktopFilePath(), entry, result.written)
        && writeIfDifferent(ThumbnailerPath(), ThumbnailerEntry(), result.written);
    if (result.written.contains(MimePackagePath()))
        result.ok = runTool(QStringLiteral("update-mime-database"), { m_dataHome + QLatin1String("/mime") })
            && result.ok;
    if (result.written.contains(DesktopFilePath()))
        result.ok = runTool(QStringLiteral("update-desktop-database"),
                        { m_dataHome + QLatin1String("/applications") })
            && result.ok;
    return result;
}
