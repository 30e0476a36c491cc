#include "io/SafeFileWriter.h"

#include "core/localisation/Localizer.h"
#include "core/stream/StreamError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A copy of the file under its backup name for the duration of one save.
// Failures to make or remove it are ignored: the save itself never depends
// on the backup, the temporary file protects the original.
class BackupCopy
{
public:
    BackupCopy(const QString &fileName, SafeFileWriter::Backup backup)
        : m_name(SafeFileWriter::BackupName(fileName))
    {
        if (backup == SafeFileWriter::Backup::None || !QFileInfo::exists(fileName))
            return;
        QFile::remove(m_name);
        m_made = QFile::copy(fileName, m_name);
    }
    ~BackupCopy()
    {
        if (m_made)
            QFile::remove(m_name);
    }
    BackupCopy(const BackupCopy &) = delete;
    BackupCopy &operator=(const BackupCopy &) = delete;

private:
    QString m_name;
    bool m_made = false;
};

// Makes the rename of the new file itself durable.
void SyncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

QString ShownName(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

} // namespace

QString SafeFileWriter::BackupName(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString stem = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return info.dir().filePath(stem + QStringLiteral(".BAK"));
}

bool SafeFileWriter::IsReadOnly(const QString &fileName)
{
    const QFileInfo info(fileName);
    return info.exists() && (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner));
}

void SafeFileWriter::Save(
    const QString &fileName, const std::function<void(QIODevice &)> &write, Backup backup)
{
    if (IsReadOnly(fileName))
        throw LocalizedError(FormatText(QStringLiteral("IDS_CANNOTSAVEFILE2"), { ShownName(fileName) }));

    const BackupCopy backupCopy(fileName, backup);
    QSaveFile file(fileName);
    try {
        if (!file.open(QIODevice::WriteOnly))
            throw StreamError::writeFailed();
        write(file);
        // Flushes, syncs the temporary file to the disk and renames it over
        // the old one; the old file stays whole until that rename.
        if (!file.commit())
            throw StreamError::writeFailed();
    } catch (const std::exception &) {
        file.cancelWriting();
        throw LocalizedError(FormatText(QStringLiteral("IDS_CANNOTSAVEFILE"), { ShownName(fileName) }));
    }
    SyncFolder(QFileInfo(fileName).absolutePath());
}
