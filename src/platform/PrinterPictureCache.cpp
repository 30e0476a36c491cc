/*
 * Keeps each print device's rendered pictures in a list ordered by use, with a multi-hash from key
 * to list position, and registers every cache in a process-wide device map so drawing code reaches
 * it from a canvas. picture() asks find() first, which needs the key and, for sized pictures, a
 * size within NearPixels, and moves a hit to the front. On a miss it renders and store() drops
 * entries from the back until the new picture fits the budget. PaperPictureSize caps the pixel
 * density of pictures for fine device grids.
 */
#include "platform/PrinterPictureCache.h"

#include "platform/Canvas.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// The devices print jobs draw on now, with their caches. Print jobs run on
// the main thread, one or two at a time (a preview beside a print).
QHash<const QPaintDevice *, PrinterPictureCache *> &cachesByDevice()
{
    // Holds plain pointers: each cache removes its own entry in its destructor.
    static QHash<const QPaintDevice *, PrinterPictureCache *> caches;
    return caches;
}

} // namespace

PrinterPictureCache::PrinterPictureCache(const QPaintDevice *device, qint64 budgetBytes)
    : m_device(device)
    , m_budget(std::max<qint64>(0, budgetBytes))
{
    if (m_device)
        cachesByDevice().insert(m_device, this);
}

PrinterPictureCache::~PrinterPictureCache()
{
    // A later cache for the same device replaced this one's entry on insert; removing only our own
    // entry keeps that newer cache reachable.
    if (m_device && cachesByDevice().value(m_device) == this)
        cachesByDevice().remove(m_device);
}

PrinterPictureCache *PrinterPictureCache::of(const TCanvas &canvas)
{
    const QPaintDevice *device = canvas.device();
    return device ? cachesByDevice().value(device) : nullptr;
}

QImage PrinterPictureCache::picture(
    const QByteArray &key, const std::function<QImage()> &render, const QByteArray &pinned)
{
    if (const std::optional<Position> found = find(key, QSize()))
        return (*found)->picture;
    return store(key, QSize(), render(), pinned);
}

QImage PrinterPictureCache::picture(
    const QByteArray &key, QSize size, const std::function<QImage(QSize)> &render, const QByteArray &pinned)
{
    if (const std::optional<Position> found = find(key, size))
        return (*found)->picture;
    return store(key, size, render(size), pinned);
}

std::optional<PrinterPictureCache::Position> PrinterPictureCache::find(const QByteArray &key, QSize size)
{
    const auto near = [size](QSize stored) {
        // A sized request never matches an unsized entry or the reverse; two invalid sizes match,
        // so unsized pictures of one key share their entry.
        if (!size.isValid() || !stored.isValid())
            return size == stored;
        return std::abs(stored.width() - size.width()) <= NearPixels
            && std::abs(stored.height() - size.height()) <= NearPixels;
    };
    // Entries of one key sit next to each other in a QMultiHash, so the walk stops at the first
    // other key.
    for (auto it = m_index.constFind(key); it != m_index.constEnd() && it.key() == key; ++it) {
        if (near(it.value()->size)) {
            // splice moves the node without invalidating iterators, so the positions stored in the
            // index stay right.
            m_entries.splice(m_entries.begin(), m_entries, it.value()); // most recently used first
            return it.value();
        }
    }
    return std::nullopt;
}

QImage PrinterPictureCache::store(const QByteArray &key, QSize size, QImage made, const QByteArray &pinned)
{
    // Counted before the checks, so a null picture or one larger than the budget still counts as
    // rendered.
    ++m_renders;
    // Pinned data is the caller's and shared, not copied: only the picture counts.
    const qint64 bytes = made.sizeInBytes();
    if (made.isNull() || bytes > m_budget)
        return made;
    while (!m_entries.empty() && m_bytes + bytes > m_budget) {
        const Entry &oldest = m_entries.back();
        m_bytes -= oldest.bytes;
        // Removes only this position among the key's entries; other sizes under the same key stay
        // indexed.
        m_index.remove(oldest.key, std::prev(m_entries.end()));
        m_entries.pop_back();
    }
    m_entries.push_front({ key, size, made, pinned, bytes });
    m_index.insert(key, m_entries.begin());
    m_bytes += bytes;
    return made;
}

QSize PaperPictureSize(QSize devicePixels, const DeviceCaps &caps)
{
    const auto axis = [](int pixels, int dpi) {
        pixels = std::abs(pixels);
        if (dpi > PaperPictureResolution)
            pixels = int(std::ceil(double(pixels) * PaperPictureResolution / dpi));
        return std::max(1, pixels);
    };
    return { axis(devicePixels.width(), caps.logPixelsX), axis(devicePixels.height(), caps.logPixelsY) };
}
