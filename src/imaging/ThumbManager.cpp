/*
 * Reads and writes thumbnail JPEGs through a ThumbStore, keyed by EntryName and stamped with the
 * file time. m_lock guards every store call and the session count, while JPEG encoding and
 * decoding run outside it. Session counts nest, so BeginSession and EndSession run only for the
 * outermost session. ThumbnailCache answers the most recently installed cache, and each
 * installation restores the previous one when destroyed.
 */
#include "imaging/ThumbManager.h"

#include "imaging/ThumbJpeg.h"
#include "platform/Cp1252.h"

#include <QCryptographicHash>
#include <QMutexLocker>

namespace {

TThumbManager *g_installed = nullptr;

// Entry times survive the store to the millisecond; file systems may keep more.
qint64 Milliseconds(const QDateTime &time)
{
    return time.toMSecsSinceEpoch();
}

} // namespace

TThumbManager::TThumbManager(std::unique_ptr<ThumbStore> store)
    : m_store(std::move(store))
{ }

TThumbManager::~TThumbManager() = default;

QString TThumbManager::EntryName(const QString &path)
{
    // Paths over 255 characters, or with characters outside Windows-1252, become "#" followed by
    // the 40 hex digits of the SHA-1 of their UTF-8 bytes.
    if (path.size() <= 255 && Cp1252::canEncode(path))
        return path;
    return QStringLiteral("#") + QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex());
}

bool TThumbManager::ReadThumb(const QString &path, QImage &bitmap, const QDateTime &time)
{
    QByteArray content;
    QDateTime stored;
    {
        QMutexLocker lock(&m_lock);
        if (!m_store || !m_store->Get(EntryName(path), content, stored))
            return false;
    }
    // An invalid time accepts any entry. A valid time misses when the stored time is invalid or
    // differs in milliseconds.
    if (time.isValid() && (!stored.isValid() || Milliseconds(stored) != Milliseconds(time)))
        return false;
    ThumbJpeg jpeg = DecodeThumbJpeg(content);
    // Another file whose name differs only in case shares the entry.
    if (jpeg.image.isNull() || jpeg.comment != path)
        return false;
    bitmap = std::move(jpeg.image);
    return true;
}

void TThumbManager::WriteThumb(const QString &path, const QImage &bitmap, const QDateTime &time)
{
    const QByteArray content = EncodeThumbJpeg(bitmap, Quality, path);
    if (content.isEmpty())
        return;
    QMutexLocker lock(&m_lock);
    if (m_store)
        m_store->Put(EntryName(path), content, time.isValid() ? time : QDateTime::currentDateTime());
}

TThumbManager::Session::Session(TThumbManager &cache)
    : m_cache(cache)
{
    QMutexLocker lock(&m_cache.m_lock);
    // Only the first session opens the store; nested ones just count.
    if (m_cache.m_sessions++ == 0 && m_cache.m_store)
        m_cache.m_store->BeginSession();
}

TThumbManager::Session::~Session()
{
    QMutexLocker lock(&m_cache.m_lock);
    // The store is closed only when the count returns to zero.
    if (--m_cache.m_sessions == 0 && m_cache.m_store)
        m_cache.m_store->EndSession();
}

TThumbManager &ThumbnailCache()
{
    if (g_installed)
        return *g_installed;
    // With no cache installed, a store-less cache is used, so reads miss and writes are dropped.
    static TThumbManager keepsNothing;
    return keepsNothing;
}

ThumbCacheInstallation::ThumbCacheInstallation(TThumbManager &cache)
    : m_previous(g_installed)
{
    g_installed = &cache;
}

ThumbCacheInstallation::~ThumbCacheInstallation()
{
    g_installed = m_previous;
}
