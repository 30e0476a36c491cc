#pragma once

#include <QStringList>

#include <memory>

// The local store of FreeDB entries: the complete read response of every CD
// looked up, under the disc identifier text of the CD in the drive, so that
// a CD looked up once shows its titles without a connection. Errors are
// swallowed: a read then finds nothing, a write is lost.
class TFreeDBCache
{
public:
    virtual ~TFreeDBCache() = default;
    // True, and |lines| filled, when an entry is stored under |discIdText|.
    virtual bool ReadEntry(const QString &discIdText, QStringList &lines) = 0;
    // Adds or replaces the entry.
    virtual void WriteEntry(const QString &discIdText, const QStringList &lines) = 0;
};

// The process-wide cache: the installed one, else one that stores nothing.
TFreeDBCache &FreeDBCache();

// Makes |cache| the one FreeDBCache() answers from now on and answers the
// previous one. The program installs the compound file of the user's data
// folder at start (RegisterFreeDBCacheFile in the io library).
std::unique_ptr<TFreeDBCache> InstallFreeDBCache(std::unique_ptr<TFreeDBCache> cache);

// Cached text to lines and back: lines joined by CR LF, written as UTF-8;
// text that is not UTF-8 reads as Windows-1252, line breaks CR LF, CR or LF.
QByteArray CDDBLinesToBytes(const QStringList &lines);
QStringList CDDBBytesToLines(const QByteArray &bytes);
