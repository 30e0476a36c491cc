#pragma once

#include "disc/FreeDBCache.h"

#include <QString>

class QIODevice;

// The FreeDB cache as a compound file: one subfile per CD at the root, named
// by the disc identifier text, holding the read response's lines joined by
// CR LF, its time 0. Each call opens the file, does its one operation and
// closes it; every error is swallowed.
class TFreeDBCacheFile : public TFreeDBCache
{
public:
    // An empty |fileName| stands for "FreeDBCache.dat" in the user's data
    // folder, found on first use.
    explicit TFreeDBCacheFile(QString fileName = QString());
    // Works on a device opened for reading and writing that the caller keeps
    // alive (the fuzzer's buffer).
    explicit TFreeDBCacheFile(QIODevice &device);

    bool ReadEntry(const QString &discIdText, QStringList &lines) override;
    void WriteEntry(const QString &discIdText, const QStringList &lines) override;

    QString FileName();

private:
    QString m_fileName;
    QIODevice *m_device = nullptr;
};

// Installs the cache file of the user's data folder as FreeDBCache().
void RegisterFreeDBCacheFile();
