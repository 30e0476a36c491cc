#pragma once

#include "imaging/ThumbManager.h"

class QIODevice;
class TKVCompoundFile;

// The thumbnail cache on disk: a compound file with one subfile per entry at
// its root, opened for each access, or once for a whole session (a folder
// visit) and written when the session ends. A file that is not a readable
// container (damaged, cut short, full) is replaced by an empty one when an
// entry is written; nothing is ever reported.
class CompoundThumbStore : public ThumbStore
{
public:
    explicit CompoundThumbStore(QString fileName);
    // On a device opened for reading and writing that the caller keeps alive
    // (tests and fuzzers use buffers).
    explicit CompoundThumbStore(QIODevice &device);
    // Ends a session still open, writing its entries.
    ~CompoundThumbStore() override;

    bool Get(const QString &name, QByteArray &content, QDateTime &time) override;
    void Put(const QString &name, const QByteArray &content, const QDateTime &time) override;
    void BeginSession() override;
    void EndSession() override;

    // How often the container has been opened.
    int OpenCount() const { return m_opens; }

private:
    std::unique_ptr<TKVCompoundFile> Open(bool fresh);
    bool TryPut(bool fresh, const QString &name, const QByteArray &content, const QDateTime &time);
    TKVCompoundFile *SessionFile();
    bool PutInSession(bool fresh, const QString &name, const QByteArray &content, const QDateTime &time);

    QString m_fileName;
    QIODevice *m_device = nullptr;
    int m_opens = 0;
    int m_sessionDepth = 0;
    std::unique_ptr<TKVCompoundFile> m_session; // the open container of the session
    bool m_sessionBroken = false; // the container could not be opened in this session
};

// "KVTHUMB.DAT" in the per-user data folder.
QString ThumbCacheFileName();
