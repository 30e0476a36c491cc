/*
 * Keeps thumbnails as named subfiles at the root of one compound container, stored either in a
 * file or on a caller-owned device. Outside a session, each Get and Put opens its own container.
 * Between BeginSession and the matching outermost EndSession, they share one container that is
 * opened lazily and dropped at the end. A failed read marks the session's container broken. A
 * failed write is retried once on a freshly created, empty container, which discards every other
 * entry.
 */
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

CompoundThumbStore::~CompoundThumbStore() = default;

std::unique_ptr<TKVCompoundFile> CompoundThumbStore::Open(bool fresh)
{
    // m_opens counts every attempt, including failed ones, and OpenCount reports it.
    ++m_opens;
    if (m_device) {
        // Only a QBuffer can be emptied for a fresh start; on any other device a fresh open gives
        // null, and the write fails.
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
    // A missing file is created, as is any fresh open; otherwise the existing container is opened
    // for reading and writing.
    return std::make_unique<TKVCompoundFile>(m_fileName,
        fresh || !exists ? TKVCompoundFile::OpenMode::Create : TKVCompoundFile::OpenMode::OpenReadWrite);
}

bool CompoundThumbStore::Get(const QString &name, QByteArray &content, QDateTime &time)
{
    try {
        std::unique_ptr<TKVCompoundFile> single;
        TKVCompoundFile *file = nullptr;
        // Inside a session the shared container is used; otherwise `single` owns a one-off
        // container that closes when Get returns.
        if (m_sessionDepth > 0) {
            file = SessionFile();
        } else {
            single = Open(false);
            file = single.get();
        }
        if (!file)
            return false;
        const TaaCFDirEntry *entry = file->RootFolder()->FindEntry(name, TaaCFDirEntry::SubfileKind);
        if (!entry)
            return false;
        const double stamp = entry->Time;
        content = file->ReadEntry(*entry);
        // Entry times are stored as OLE dates and converted back here.
        time = fromOleDate(stamp);
        return true;
    } catch (...) {
        // A container found damaged keeps nothing of the session; the next
        // write starts a new one.
        if (m_sessionDepth > 0) {
            m_session.reset();
            m_sessionBroken = true;
        }
        return false;
    }
}

// Each call opens its own container and closes it explicitly after updating the entry, so the
// entry is written before returning.
bool CompoundThumbStore::TryPut(bool fresh, const QString &name, const QByteArray &content, const QDateTime &time)
{
    try {
        const std::unique_ptr<TKVCompoundFile> file = Open(fresh);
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
    if (m_sessionDepth > 0) {
        // The retry's result is ignored; if the fresh container also fails, the entry is simply
        // not stored.
        if (!PutInSession(false, name, content, time))
            PutInSession(true, name, content, time);
        return;
    }
    if (!TryPut(false, name, content, time))
        TryPut(true, name, content, time);
}

void CompoundThumbStore::BeginSession()
{
    // Sessions nest: only the outermost EndSession closes the container.
    ++m_sessionDepth;
}

void CompoundThumbStore::EndSession()
{
    // An EndSession without a matching BeginSession is ignored, so the depth never goes below
    // zero.
    if (m_sessionDepth == 0 || --m_sessionDepth > 0)
        return;
    // Writes the directory, the link table and the header; errors are
    // swallowed, leaving the file as it was before the session.
    m_session.reset();
    // The broken mark lasts only one session, so the next session tries the file again.
    m_sessionBroken = false;
}

// Opened on the session's first access, so a session that reads nothing
// does not touch the file.
TKVCompoundFile *CompoundThumbStore::SessionFile()
{
    // Once opening has failed in this session, no further attempt is made. Get then finds nothing
    // until a fresh write succeeds.
    if (!m_session && !m_sessionBroken) {
        try {
            m_session = Open(false);
        } catch (...) {
            m_sessionBroken = true;
        }
    }
    return m_session.get();
}

bool CompoundThumbStore::PutInSession(bool fresh, const QString &name, const QByteArray &content, const QDateTime &time)
{
    try {
        if (fresh) {
            // The old container is dropped before a new, empty one is created over the same file;
            // this clears the broken mark.
            m_session.reset();
            m_session = Open(true);
            m_sessionBroken = false;
        }
        TKVCompoundFile *file = SessionFile();
        if (!file)
            return false;
        file->UpdateSubfile(file->RootFolder(), name, content).Time = toOleDate(time);
        return true;
    } catch (...) {
        // The container failed: closing it writes nothing.
        m_session.reset();
        m_sessionBroken = true;
        return false;
    }
}

QString ThumbCacheFileName()
{
    // Resolved through DataFile on every call.
    return DataFile(QStringLiteral("KVTHUMB.DAT"));
}
