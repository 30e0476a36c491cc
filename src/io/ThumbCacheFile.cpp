#include "io/ThumbCacheFile.h"

#include "io/KVCompoundFile.h"
#include "io/OleDate.h"
#include "platform/DataFolder.h"

#include <QBuffer>
#include <QFileInfo>

CompoundThumbStore::CompoundThumbStore(QString fileName)
    : m_fileName(std::move(fileName))
{ }

CompoundThumbStore::CompoundThumbStore(QIODevice &device)
    : m_device(&device)
{ }

std::unique_ptr<TKVCompoundFile> CompoundThumbStore::open(bool fresh)
{
    if (m_device) {
        if (fresh) {
            auto *buffer = qobject_cast<QBuffer *>(m_device);
            if (!buffer)
                return nullptr;
            buffer->buffer().clear();
            buffer->seek(0);
        }
        return std::make_unique<TKVCompoundFile>(*m_device);
    }
    const bool exists = QFileInfo::exists(m_fileName);
    return std::make_unique<TKVCompoundFile>(m_fileName,
        fresh || !exists ? TKVCompoundFile::OpenMode::Create : TKVCompoundFile::OpenMode::OpenReadWrite);
}

bool CompoundThumbStore::Get(const QString &name, QByteArray &content, QDateTime &time)
{
    try {
        const std::unique_ptr<TKVCompoundFile> file = open(false);
        if (!file)
            return false;
        const TaaCFDirEntry *entry = file->RootFolder()->FindEntry(name, TaaCFDirEntry::SubfileKind);
        if (!entry)
            return false;
        const double stamp = entry->Time;
        content = file->ReadEntry(*entry);
        time = fromOleDate(stamp);
        return true;
    } catch (...) {
        return false;
    }
}

bool CompoundThumbStore::tryPut(bool fresh, const QString &name, const QByteArray &content, const QDateTime &time)
{
    try {
        const std::unique_ptr<TKVCompoundFile> file = open(fresh);
        if (!file)
            return false;
        TCFFolder *root = file->RootFolder();
        file->UpdateSubfile(root, name, content).Time = toOleDate(time);
        file->Close();
        return true;
    } catch (...) {
        return false;
    }
}

void CompoundThumbStore::Put(const QString &name, const QByteArray &content, const QDateTime &time)
{
    // A container that cannot take the entry is damaged or full: start anew.
    if (!tryPut(false, name, content, time))
        tryPut(true, name, content, time);
}

QString ThumbCacheFileName()
{
    return DataFile(QStringLiteral("KVTHUMB.DAT"));
}
