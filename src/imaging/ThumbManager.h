#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QMutex>
#include <QString>

#include <memory>

// Where the thumbnail cache keeps its entries: named byte strings, each with
// a time. Implementations swallow their own errors: a failed Get is a miss,
// a failed Put is lost.
class ThumbStore
{
public:
    virtual ~ThumbStore() = default;
    virtual bool Get(const QString &name, QByteArray &content, QDateTime &time) = 0;
    virtual void Put(const QString &name, const QByteArray &content, const QDateTime &time) = 0;
    // Between these two the store may keep its file open for many entries
    // (one folder visit); EndSession makes every Put of it durable.
    virtual void BeginSession() { }
    virtual void EndSession() { }
};

// Thumbnails of picture and design files as JPEG files of quality 75, stored
// under the file's full path and stamped with the file's modification time,
// so a changed file misses and is rendered again. Safe to use from several
// threads at once; every error is swallowed (a miss, or nothing written).
class TThumbManager
{
public:
    static constexpr int Quality = 75;

    // Without a store nothing is kept: every read misses.
    explicit TThumbManager(std::unique_ptr<ThumbStore> store = nullptr);
    ~TThumbManager();

    // True when |path| has a thumbnail whose time equals |time| (to the
    // millisecond; an invalid |time| accepts any): |bitmap| then holds it.
    bool ReadThumb(const QString &path, QImage &bitmap, const QDateTime &time);
    void WriteThumb(const QString &path, const QImage &bitmap, const QDateTime &time);

    // The entry name of |path|: the path itself where the store can hold it
    // (at most 255 Windows-1252 characters), else a digest of it.
    static QString EntryName(const QString &path);

    // Keeps the store open while it lives, so that the reads and writes of
    // one folder visit open the cache file once; the file is written and
    // closed when the last session of any thread ends. Sessions nest.
    class Session
    {
    public:
        explicit Session(TThumbManager &cache);
        ~Session();
        Session(const Session &) = delete;
        Session &operator=(const Session &) = delete;

    private:
        TThumbManager &m_cache;
    };

private:
    QMutex m_lock;
    std::unique_ptr<ThumbStore> m_store;
    int m_sessions = 0;
};

// The process-wide thumbnail cache: the one installed by the program at
// start-up (see ThumbCacheInstallation), else one that keeps nothing.
TThumbManager &ThumbnailCache();

// Makes |cache| the one ThumbnailCache() answers while this object lives.
class ThumbCacheInstallation
{
public:
    explicit ThumbCacheInstallation(TThumbManager &cache);
    ~ThumbCacheInstallation();
    ThumbCacheInstallation(const ThumbCacheInstallation &) = delete;
    ThumbCacheInstallation &operator=(const ThumbCacheInstallation &) = delete;

private:
    TThumbManager *m_previous;
};
