#pragma once

#include "platform/dib/PackedDib.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QStringList>

class QIODevice;

// Bounds on what a picture file may make the program allocate. A file whose
// header claims more is refused before its pixels are allocated.
struct PictureLimits
{
    // 100 megapixels: a photograph of the largest common camera fits, and its
    // 32-bit decode stays well below half a gigabyte.
    qint64 maxPixels = 100'000'000;
    // Pictures read whole into memory (PCX, Targa) may not be larger than this.
    qint64 maxFileBytes = qint64(512) << 20;
};

// Decodes picture files into packed DIBs: BMP, JPEG, PNG, GIF, TIFF, WebP,
// TGA, PBM/PGM/PPM and whatever else Qt's image plugins read; PCX and Targa
// through readers of our own.
// Indexed pictures stay indexed (1, 4 or 8 bits); everything else becomes a
// 24-bit DIB with transparency laid onto white. Multi-page files give their
// first page; camera orientation tags are applied.
class PictureDecoder
{
public:
    explicit PictureDecoder(PictureLimits limits = {});

    const PictureLimits &Limits() const { return m_limits; }

    // A null DIB when the file cannot be opened, is not a picture this
    // decoder reads, is damaged beyond reading or exceeds the limits.
    PackedDib DecodeFile(const QString &fileName) const;

    // Decodes from the current position of an open device; |suffix| (without
    // the dot, any case) is a hint for the format, the content decides.
    PackedDib Decode(QIODevice &device, const QByteArray &suffix = {}) const;

    // Lower-case suffixes of the readable formats, for file dialogs.
    static QStringList SupportedSuffixes();

private:
    PackedDib DecodeWithQt(QIODevice &device, const QByteArray &suffix) const;
    using WholeFileDecoder = QImage (*)(QByteArrayView file, qint64 maxPixels);
    // For the readers of our own, which take the whole file at once.
    PackedDib DecodeInMemory(QIODevice &device, WholeFileDecoder decoder) const;

    PictureLimits m_limits;
};
