#pragma once

#include <QString>
#include <QStringList>

// Makes the desktop know the program and its design files for the current
// user: a launcher entry, a thumbnailer for file managers, the MIME type application/x-rondisc (by the
// extension ".rdk" and by the magic at the start of the file) and the icon,
// under $XDG_DATA_HOME. Runs at every start; files are rewritten only when
// they differ (the program moved, or a new version brings new texts), and the
// desktop's caches are rebuilt only then. Failures leave the program
// working, so callers may ignore the result.
class DesktopIntegration
{
public:
    struct Result
    {
        bool ok = true;
        // Files written because they were missing or different.
        QStringList written;
    };

    // |dataHome| is the base of the user's data files (XDG_DATA_HOME);
    // |programPath| is what the launcher starts.
    DesktopIntegration(QString dataHome, QString programPath);

    // The user's data folder and the running program.
    static DesktopIntegration ForCurrentUser();

    Result Register() const;

    // The launcher entry for this program: the installed one with the
    // program's absolute path in Exec and TryExec.
    QByteArray DesktopEntry() const;
    // The file managers' thumbnailer entry: "--thumbnail" of this program.
    QByteArray ThumbnailerEntry() const;
    // Quoted for the Exec key of a desktop entry.
    static QString QuotedForExec(const QString &path);

    QString DesktopFilePath() const;
    QString MimePackagePath() const;
    QString IconPath() const;
    QString MimeIconPath() const;
    QString ThumbnailerPath() const;

private:
    QString m_dataHome;
    QString m_programPath;
};
