/*
 * Finds the folder for data files: a subfolder of the user's generic data location, created on
 * demand, or the program's own directory when that location is empty or cannot be created. A file
 * found only in the program directory is moved to the data folder when first requested.
 */
#include "platform/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

QString withTrailingSlash(QString path)
{
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

} // namespace

DataFolderLocation::DataFolderLocation(QString dataHome, QString programDir)
    : m_dataHome(std::move(dataHome))
    , m_programDir(std::move(programDir))
{ }

DataFolderLocation DataFolderLocation::forUser()
{
    return DataFolderLocation(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
        QCoreApplication::applicationDirPath());
}

QString DataFolderLocation::folder() const
{
    if (!m_dataHome.isEmpty()) {
        const QString path = withTrailingSlash(m_dataHome) + QLatin1String("Korvalind/Rondisc/");
        if (QDir().mkpath(path))
            return path;
    }
    return withTrailingSlash(m_programDir);
}

QString DataFolderLocation::file(const QString &name) const
{
    const QString path = folder() + name;
    // The move happens only when the cleaned paths differ and only the program-directory copy
    // exists; in the fallback case both name the same file and nothing moves.
    const QString oldPath = withTrailingSlash(m_programDir) + name;
    // QFile::rename never overwrites and removes the old copy only once the
    // new one is complete, so a failed move loses nothing.
    if (QDir::cleanPath(path) != QDir::cleanPath(oldPath) && !QFile::exists(path) && QFile::exists(oldPath))
        QFile::rename(oldPath, path);
    return path;
}

QString DataFolder()
{
    return DataFolderLocation::forUser().folder();
}

QString DataFile(const QString &name)
{
    return DataFolderLocation::forUser().file(name);
}
