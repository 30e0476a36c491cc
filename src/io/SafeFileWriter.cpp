#include "io/SafeFileWriter.h"

#include "core/localisation/FileFaultText.h"
#include "core/localisation/Localizer.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

// The old file under its backup name for the duration of one save: a second
// name for the same data (a hard link costs no space on a full disk; the new
// content never goes into the old file, it replaces it by rename), else a
// copy. Failures to make or remove it are ignored: the save itself never
// depends on the backup, the temporary file protects the original.
class BackupCopy
{
public:
    BackupCopy(const QString &fileName, SafeFileWriter::Backup backup)
        : m_name(SafeFileWriter::BackupName(fileName))
    {
        const QFileInfo info(fileName);
        if (backup == SafeFileWriter::Backup::None || !info.isFile())
            return;
        QFile::remove(m_name);
        m_made = ::link(QFile::encodeName(info.canonicalFilePath()).constData(),
                     QFile::encodeName(m_name).constData())
                == 0
            || QFile::copy(fileName, m_name);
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

QString ShownFileName(const QString &fileName)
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
    return info.isFile() && (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner));
}

void SafeFileWriter::Save(
    const QString &fileName, const std::function<void(QIODevice &)> &write, Backup backup)
{
    if (IsReadOnly(fileName))
        throw LocalizedError(FormatText(QStringLiteral("IDS_CANNOTSAVEFILE2"), { ShownFileName(fileName) }));

    const BackupCopy backupCopy(fileName, backup);
    AtomicFile file(fileName);
    if (!file.open())
        throw LocalizedError(FileFaultMessage(QStringLiteral("IDS_CANNOTSAVEFILE"), fileName, file.fault()));
    try {
        write(file.device());
    } catch (const std::exception &) {
        // The writer may have stopped because the disk is full: then that is
        // the reason to give; a failure of its own needs no second line.
        const FileFault fault = file.writeFault();
        file.discard();
        throw LocalizedError(FileFaultMessage(QStringLiteral("IDS_CANNOTSAVEFILE"), fileName, fault));
    }
    if (!file.commit())
        throw LocalizedError(FileFaultMessage(QStringLiteral("IDS_CANNOTSAVEFILE"), fileName, file.fault()));
}

void SafeFileWriter::RefuseSameFile(const QString &input, const QString &output)
{
    if (IsSameFile(input, output))
        throw SameFileError(FormatText(QStringLiteral("IDS_OUTPUTISINPUT"), { ShownFileName(output) }));
}
