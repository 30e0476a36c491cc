/*
 * Decodes a Targa file held in memory. readTgaHeader checks the 18-byte header and works out where
 * the colour map and the pixels start. allocate picks the QImage format and zeroes it. Decode then
 * fills the rows through a PixelReader, which yields one pixel's bytes at a time and expands
 * run-length packets. colorAt turns 15-, 16-, 24- and 32-bit colours into QRgb, both for map
 * entries and for true-colour pixels. Rows go bottom-up unless the header sets top-down, columns
 * are mirrored for right-to-left files, and data that runs out returns the picture as far as it
 * was filled.
 */
#include "imaging/TgaDecoder.h"

#include <QtEndian>

#include <optional>

namespace {

// These are values of the header's image-type byte once the run-length bit (8) is cleared; for
// example, type 10 = 8 | 2 is run-length true colour.
enum ImageKind { ColorMapped = 1, TrueColor = 2, Grey = 3 };
constexpr int RunLengthFlag = 8;

struct TgaHeader
{
    int kind = 0;
    bool runLength = false;
    int mapFirst = 0;
    int mapLength = 0;
    int mapEntryBits = 0;
    int width = 0;
    int height = 0;
    int pixelBits = 0;
    bool topDown = false;
    bool rightToLeft = false;
    bool alpha = false;
    qsizetype mapOffset = 0;
    qsizetype dataOffset = 0;
};

// Whole bytes needed for a given number of bits: 15 gives 2, 24 gives 3.
int bytesFor(int bits)
{
    return (bits + 7) / 8;
}

// Only called after the kind has been checked to be 1 to 3, so the default case covers Grey.
// Colour-mapped pixels are 8- or 16-bit indices.
bool validPixelBits(const TgaHeader &h)
{
    switch (h.kind) {
    case ColorMapped:
        return h.pixelBits == 8 || h.pixelBits == 16;
    case TrueColor:
        return h.pixelBits == 15 || h.pixelBits == 16 || h.pixelBits == 24 || h.pixelBits == 32;
    default:
        return h.pixelBits == 8;
    }
}

std::optional<TgaHeader> readTgaHeader(QByteArrayView file)
{
    if (file.size() < TgaDecoder::HeaderSize)
        return std::nullopt;
    const auto *p = reinterpret_cast<const uchar *>(file.data());
    TgaHeader h;
    // Byte 0 is the length of the image ID field, which is skipped; byte 1 is the colour-map type.
    const int mapType = p[1];
    h.kind = p[2] & ~RunLengthFlag;
    h.runLength = (p[2] & RunLengthFlag) != 0;
    h.mapFirst = qFromLittleEndian<quint16>(p + 3);
    h.mapLength = qFromLittleEndian<quint16>(p + 5);
    h.mapEntryBits = p[7];
    h.width = qFromLittleEndian<quint16>(p + 12);
    h.height = qFromLittleEndian<quint16>(p + 14);
    h.pixelBits = p[16];
    h.topDown = (p[17] & 0x20) != 0;
    h.rightToLeft = (p[17] & 0x10) != 0;
    // Alpha is used only for 32-bit pixels whose descriptor declares attribute bits (its low four
    // bits are nonzero).
    h.alpha = h.pixelBits == 32 && (p[17] & 0x0F) != 0;
    // A colour-mapped picture must carry a map (type 1), and the other kinds must not.
    if (h.kind < ColorMapped || h.kind > Grey || mapType > 1 || (h.kind == ColorMapped) != (mapType == 1))
        return std::nullopt;
    if (h.width < 1 || h.height < 1 || !validPixelBits(h))
        return std::nullopt;
    if (mapType == 1 && h.mapEntryBits != 15 && h.mapEntryBits != 16 && h.mapEntryBits != 24
        && h.mapEntryBits != 32)
        return std::nullopt;
    // The map follows the header and the ID field, and the pixels follow the map. For example, no
    // ID, 256 entries of 24 bits gives mapOffset 18 and dataOffset 18 + 768 = 786. This check
    // keeps the whole map inside the file; the pixels may still run short.
    h.mapOffset = TgaDecoder::HeaderSize + p[0];
    h.dataOffset = h.mapOffset + (mapType == 1 ? qsizetype(h.mapLength) * bytesFor(h.mapEntryBits) : 0);
    if (h.dataOffset > file.size())
        return std::nullopt;
    return h;
}

// A colour stored little-endian in |bits| bits: 15/16 as x1r5g5b5, 24 as BGR,
// 32 as BGRA.
QRgb colorAt(const uchar *p, int bits, bool alpha)
{
    // 15 and 16 bits are both read as x1r5g5b5, ignoring the top bit. five() widens 5 bits to 8 by
    // repeating the high bits: 31 gives 255, 16 gives 128 | 4 = 132.
    if (bits <= 16) {
        const int v = qFromLittleEndian<quint16>(p);
        const auto five = [](int c) {
            return (c << 3) | (c >> 2);
        };
        return qRgb(five((v >> 10) & 31), five((v >> 5) & 31), five(v & 31));
    }
    // Map entries pass alpha as false, so they are always opaque.
    return qRgba(p[2], p[1], p[0], bits == 32 && alpha ? p[3] : 255);
}

// Reads without bounds checks; this relies on readTgaHeader having checked that dataOffset lies
// inside the file.
QList<QRgb> colorMap(const TgaHeader &h, QByteArrayView file)
{
    const auto *p = reinterpret_cast<const uchar *>(file.data()) + h.mapOffset;
    const int entryBytes = bytesFor(h.mapEntryBits);
    QList<QRgb> map;
    map.reserve(h.mapLength);
    for (int i = 0; i < h.mapLength; ++i)
        map.append(colorAt(p + i * entryBytes, h.mapEntryBits, false));
    return map;
}

// Pixels one after another, expanding run-length packets, which may span
// rows.
class PixelReader
{
public:
    PixelReader(const uchar *begin, const uchar *end, int pixelBytes, bool runLength)
        : m_p(begin)
        , m_end(end)
        , m_size(pixelBytes)
        , m_runLength(runLength)
    { }

    // The next pixel's bytes, or nullptr when the data has ended.
    const uchar *next()
    {
        // m_left counts the pixels still due from the current packet; only when it reaches zero is
        // a new packet header read.
        if (m_left == 0 && !startPacket())
            return nullptr;
        --m_left;
        if (m_repeat)
            return m_current;
        // A literal pixel must be complete, or the data counts as ended.
        if (m_end - m_p < m_size)
            return nullptr;
        m_current = m_p;
        m_p += m_size;
        return m_current;
    }

private:
    bool startPacket()
    {
        // Uncompressed data is treated as a series of one-pixel literal packets.
        if (!m_runLength) {
            m_left = 1;
            m_repeat = false;
            return true;
        }
        if (m_p == m_end)
            return false;
        const uchar header = *m_p++;
        // The low 7 bits give a count of 1 to 128, and the high bit marks a run. For example, 0x83
        // repeats the next pixel 4 times, and 0x02 is followed by 3 literal pixels.
        m_left = (header & 0x7F) + 1;
        m_repeat = (header & 0x80) != 0;
        if (!m_repeat)
            return true;
        if (m_end - m_p < m_size)
            return false;
        m_current = m_p;
        m_p += m_size;
        return true;
    }

    const uchar *m_p;
    const uchar *m_end;
    int m_size;
    bool m_runLength;
    int m_left = 0;
    bool m_repeat = false;
    const uchar *m_current = nullptr;
};

// Only 8-bit colour-mapped pictures stay indexed; 16-bit indices are looked up into RGB32. Filling
// with 0 means pixels that are never reached keep value zero.
QImage allocate(const TgaHeader &h)
{
    QImage::Format format = QImage::Format_RGB32;
    if (h.kind == Grey)
        format = QImage::Format_Grayscale8;
    else if (h.kind == ColorMapped && h.pixelBits == 8)
        format = QImage::Format_Indexed8;
    else if (h.alpha)
        format = QImage::Format_ARGB32;
    QImage image(h.width, h.height, format);
    if (!image.isNull())
        image.fill(0);
    return image;
}

} // namespace

QImage TgaDecoder::Decode(QByteArrayView file, qint64 maxPixels)
{
    const auto h = readTgaHeader(file);
    // The pixel count is checked in 64 bits before anything is allocated.
    if (!h || qint64(h->width) * h->height > maxPixels)
        return {};
    QImage image = allocate(*h);
    // Allocation can still fail for a large picture, and then the image is null.
    if (image.isNull())
        return {};
    QList<QRgb> map = h->kind == ColorMapped ? colorMap(*h, file) : QList<QRgb>();
    if (image.format() == QImage::Format_Indexed8) {
        // Index i names map entry i - mapFirst; others are black.
        QList<QRgb> table(256, qRgb(0, 0, 0));
        for (int i = 0; i < map.size() && h->mapFirst + i < 256; ++i)
            table[h->mapFirst + i] = map[i];
        image.setColorTable(table);
    }
    const auto *begin = reinterpret_cast<const uchar *>(file.data());
    PixelReader pixels(begin + h->dataOffset, begin + file.size(), bytesFor(h->pixelBits), h->runLength);
    for (int row = 0; row < h->height; ++row) {
        // Targa stores the bottom row first unless the top-down bit is set, so file row 0 goes to
        // y = height − 1.
        const int y = h->topDown ? row : h->height - 1 - row;
        uchar *line = image.scanLine(y);
        for (int i = 0; i < h->width; ++i) {
            const uchar *p = pixels.next();
            // Data ending early returns the picture with the rest left zero.
            if (!p)
                return image;
            const int x = h->rightToLeft ? h->width - 1 - i : i;
            // Grey and 8-bit indexed pixels both store the byte itself.
            if (h->kind == Grey || image.format() == QImage::Format_Indexed8) {
                line[x] = p[0];
            } else if (h->kind == ColorMapped) {
                // A 16-bit index is offset by mapFirst; an index outside the map gives black.
                const int index = qFromLittleEndian<quint16>(p) - h->mapFirst;
                reinterpret_cast<QRgb *>(line)[x]
                    = index >= 0 && index < map.size() ? map[index] : qRgb(0, 0, 0);
            } else {
                reinterpret_cast<QRgb *>(line)[x] = colorAt(p, h->pixelBits, h->alpha);
            }
        }
    }
    return image;
}
