/*
 * Stores FreeDB responses in a compound file, with one subfile per disc identifier at the root.
 * Each read or write opens a TKVCompoundFile on the file name or on the given device, does one
 * lookup or update and closes it. Any std::exception is turned into a miss or a lost write.
 */
#include "io/FreeDBCacheFile.h"

#include "io/KVCompoundFile.h"
#include "platform/DataFolder.h"

#include <QFileInfo>

namespace {

// Identifiers are eight hexadecimal digits; anything else names no entry
// (and could not be a subfile name of its own).
bool IsDiscIdText(const QString &text)
{
    // For example, "0A1B2C3D" passes, while lowercase "0a1b2c3d" or seven digits are refused.
    if (text.size() != 8)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() || (c >= u'A' && c <= u'F'); });
}

} // namespace

TFreeDBCacheFile::TFreeDBCacheFile(QString fileName)
    : m_fileName(std::move(fileName))
{
}

TFreeDBCacheFile::TFreeDBCacheFile(QIODevice &device)
    : m_device(&device)
{
}

QString TFreeDBCacheFile::FileName()
{
    // The data-folder path is resolved on first use, and only when no device was given.
    if (m_fileName.isEmpty() && !m_device)
        m_fileName = DataFile(QStringLiteral("FreeDBCache.dat"));
    return m_fileName;
}

bool TFreeDBCacheFile::ReadEntry(const QString &discIdText, QStringList &lines)
{
    if (!IsDiscIdText(discIdText))
        return false;
    try {
        std::unique_ptr<TKVCompoundFile> container;
        if (m_device) {
            container = std::make_unique<TKVCompoundFile>(*m_device);
        } else {
            // A missing file is a miss; reading never creates the file.
            if (!QFileInfo::exists(FileName()))
                return false;
            // Even a lookup opens read-write, because Close writes the link table and the header
            // back.
            container = std::make_unique<TKVCompoundFile>(FileName(), TKVCompoundFile::OpenMode::OpenReadWrite);
        }
        const TaaCFDirEntry *entry = container->RootFolder()->FindEntry(discIdText, TaaCFDirEntry::SubfileKind);
        if (!entry)
            return false;
        const QByteArray content = container->ReadEntry(*entry);
        // Closed inside the try, so a failing write-back is caught here as a miss.
        container->Close();
        lines = CDDBBytesToLines(content);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void TFreeDBCacheFile::WriteEntry(const QString &discIdText, const QStringList &lines)
{
    if (!IsDiscIdText(discIdText))
        return;
    try {
        std::unique_ptr<TKVCompoundFile> container;
        if (m_device) {
            container = std::make_unique<TKVCompoundFile>(*m_device);
        } else {
            const auto mode = QFileInfo::exists(FileName()) ? TKVCompoundFile::OpenMode::OpenReadWrite
                                                             : TKVCompoundFile::OpenMode::Create;
            container = std::make_unique<TKVCompoundFile>(FileName(), mode);
        }
        // Through the returned entry reference, Time is reset to 0 after UpdateSubfile stamped it,
        // and before Close flushes the root.
        container->UpdateSubfile(container->RootFolder(), discIdText, CDDBLinesToBytes(lines)).Time = 0;
        container->Close();
    } catch (const std::exception &) {
        // Lost: the cache only spares a lookup.
    }
}

void RegisterFreeDBCacheFile()
{
    InstallFreeDBCache(std::make_unique<TFreeDBCacheFile>());
}
