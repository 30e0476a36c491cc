#pragma once

#include "platform/DeviceCaps.h"

#include <QByteArray>
#include <QMultiHash>
#include <QImage>
#include <QSize>

#include <functional>
#include <list>
#include <optional>

class QPaintDevice;
class TCanvas;

// The pictures one print job renders for its device (gradients, bitmap fills,
// photographs reduced to their size on paper), kept until the job ends so
// that what is repeated on every label is rendered once and reaches the device
// as one and the same QImage. Qt's PDF writer stores an image once per
// QImage::cacheKey() and refers every later drawing of it to that one object;
// copies of a QImage share the key, a changed picture gets a new one.
//
// The cache holds at most |budgetBytes| of pixels: when a new picture would
// pass that, the pictures used longest ago are dropped (a picture larger than
// the whole budget is handed out without being kept), so jobs of any length
// keep a bounded amount of memory.
//
// A print job (PrintJob) makes one for its device; drawing code finds it
// through the canvas it draws on (of), so a canvas on any other device has
// none and renders as before.
class PrinterPictureCache
{
public:
    static constexpr qint64 DefaultBudget = qint64(64) << 20;

    // Serves the canvases on |device| (none when null) while it lives.
    explicit PrinterPictureCache(const QPaintDevice *device = nullptr, qint64 budgetBytes = DefaultBudget);
    ~PrinterPictureCache();
    PrinterPictureCache(const PrinterPictureCache &) = delete;
    PrinterPictureCache &operator=(const PrinterPictureCache &) = delete;

    // The cache of the job that draws on |canvas|'s device, or null.
    static PrinterPictureCache *of(const TCanvas &canvas);

    // The picture stored under |key|, or the one |render| makes, then stored.
    // |key| names everything the picture depends on. Where it names data by
    // its address, that data is passed as |pinned| and held while the entry
    // lives, so the address cannot be handed to other data meanwhile.
    QImage picture(const QByteArray &key, const std::function<QImage()> &render, const QByteArray &pinned = {});
    // The same for a picture rendered at |size| pixels: one stored under
    // |key| at a size up to NearPixels off on each side serves too. The same
    // box on the next label may round to a pixel more or less on the device,
    // and a picture stretched into it looks the same either way.
    static constexpr int NearPixels = 2;
    QImage picture(const QByteArray &key, QSize size, const std::function<QImage(QSize)> &render,
        const QByteArray &pinned = {});

    int count() const { return int(m_entries.size()); }
    qint64 bytes() const { return m_bytes; }
    // How many pictures were rendered rather than found.
    int renderCount() const { return m_renders; }

private:
    struct Entry
    {
        QByteArray key;
        QSize size; // invalid for pictures without a size of their own
        QImage picture;
        QByteArray pinned;
        qint64 bytes = 0;
    };
    using Position = std::list<Entry>::iterator;

    std::optional<Position> find(const QByteArray &key, QSize size);
    QImage store(const QByteArray &key, QSize size, QImage made, const QByteArray &pinned);

    const QPaintDevice *m_device;
    qint64 m_budget;
    qint64 m_bytes = 0;
    int m_renders = 0;
    std::list<Entry> m_entries; // most recently used first
    QMultiHash<QByteArray, Position> m_index;
};

// On paper a picture needs no more than this many pixels per inch: the eye
// cannot tell more apart at reading distance and photo printing asks for no
// more. A device with a finer grid (PDF pages are laid out at 1200 dpi)
// gains nothing from more pixels but a larger file and a slower job.
constexpr int PaperPictureResolution = 300;

// The pixel size a picture drawn into |devicePixels| of a device with |caps|
// needs: the device's own grid, or PaperPictureResolution where that is
// finer; at least 1 x 1.
QSize PaperPictureSize(QSize devicePixels, const DeviceCaps &caps);
