#pragma once

#include "imaging/ThumbManager.h"

class QIODevice;
class TKVCompoundFile;

// The thumbnail cache on disk: a compound file with one subfile per entry at
// its root, opened for each access. A file that is not a readable container
// (damaged, cut short, full) is replaced by an empty one when an entry is
// written; nothing is ever reported.
class CompoundThumbStore : public ThumbStore
{
public:
    explicit CompoundThumbStore(QString fileName);
    // On a device opened for reading and writing that the caller keeps alive
    // (tests and fuzzers use buffers).
    explicit CompoundThumbStore(QIODevice &device);

    bool Get(const QString &name, QByteArray &content, QDateTime &time) override;
    void Put(const QString &name, const QByteArray &content, const QDateTime &time) override;

private:
    std::unique_ptr<TKVCompoundFile> open(bool fresh);
    bool tryPut(bool fresh, const QString &name, const QByteArray &content, const QDateTime &time);

    QString m_fileName;
    QIODevice *m_device = nullptr;
};

// "KVTHUMB.DAT" in the per-user data folder.
QString ThumbCacheFileName();
