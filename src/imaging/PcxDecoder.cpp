/*
 * Decodes PCX files into QImage. readHeader checks the fixed header and rejects layouts it does
 * not know, and allocate picks the image format and colour table. Decode then pulls each scan line
 * (all planes, one after another) through DataReader, which undoes run-length coding, and converts
 * it with indicesFromLine for indexed images or rgbFromLine for 24- and 32-bit ones. Data that
 * ends early leaves the rest of the picture zero rather than failing.
 */
#include "imaging/PcxDecoder.h"

#include <QtEndian>

#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr uchar Manufacturer = 0x0A;
constexpr uchar PaletteMarker = 0x0C;
// One marker byte followed by 256 RGB triples, 769 bytes at the very end of the file.
constexpr int TrailingPaletteSize = 1 + 256 * 3;

struct PcxHeader
{
    int version = 0;
    bool runLength = false;
    int bitsPerPixel = 0;
    int planes = 0;
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
    const uchar *colorMap = nullptr; // 16 RGB triples
};

// Accepts 1 bit in 1 to 4 planes, 2 or 4 bits in one plane, and 8 bits in 1 (indexed), 3 (RGB) or
// 4 (RGBA) planes.
bool isKnownLayout(int bits, int planes)
{
    if (bits == 1)
        return planes >= 1 && planes <= 4;
    if (bits == 2 || bits == 4)
        return planes == 1;
    if (bits == 8)
        return planes == 1 || planes == 3 || planes == 4;
    return false;
}

std::optional<PcxHeader> readHeader(QByteArrayView file)
{
    if (file.size() < PcxDecoder::HeaderSize)
        return std::nullopt;
    const auto *p = reinterpret_cast<const uchar *>(file.data());
    // Rejects a version byte above 5 or equal to 1, and an encoding byte other than 0 (raw) or 1
    // (run-length).
    if (p[0] != Manufacturer || p[1] > 5 || p[1] == 1 || p[2] > 1)
        return std::nullopt;
    PcxHeader h;
    h.version = p[1];
    h.runLength = p[2] == 1;
    h.bitsPerPixel = p[3];
    h.planes = p[65];
    const int xMin = qFromLittleEndian<quint16>(p + 4);
    const int yMin = qFromLittleEndian<quint16>(p + 6);
    const int xMax = qFromLittleEndian<quint16>(p + 8);
    const int yMax = qFromLittleEndian<quint16>(p + 10);
    // Bounds are inclusive: xMin 0 and xMax 639 give a width of 640. When a maximum is below its
    // minimum the size falls below 1 and is rejected below.
    h.width = xMax - xMin + 1;
    h.height = yMax - yMin + 1;
    h.bytesPerLine = qFromLittleEndian<quint16>(p + 66);
    h.colorMap = p + 16;
    if (!isKnownLayout(h.bitsPerPixel, h.planes) || h.width < 1 || h.height < 1)
        return std::nullopt;
    // Each plane's line must hold width times bits; 100 one-bit pixels need 13 bytes, so 12 is
    // rejected. The 64-bit product cannot overflow.
    if (qint64(h.bytesPerLine) * 8 < qint64(h.width) * h.bitsPerPixel)
        return std::nullopt;
    return h;
}

// Pulls bytes out of the (possibly run-length coded) data. Runs may carry
// over from one line to the next, so the state lives across lines.
class DataReader
{
public:
    DataReader(const uchar *begin, const uchar *end, bool runLength)
        : m_p(begin)
        , m_end(end)
        , m_runLength(runLength)
    { }

    // Fills |n| bytes; false when the data ended first (the rest is zero).
    bool read(uchar *out, qsizetype n)
    {
        for (qsizetype i = 0; i < n; ++i) {
            if (!next(out[i])) {
                std::memset(out + i, 0, size_t(n - i));
                return false;
            }
        }
        return true;
    }

private:
    bool next(uchar &value)
    {
        if (m_run > 0) {
            --m_run;
            value = m_value;
            return true;
        }
        if (m_p == m_end)
            return false;
        const uchar c = *m_p++;
        // Only with run-length coding does a byte whose top two bits are set count as a run; its
        // low six bits give the count and the next byte the value.
        if (!m_runLength || (c & 0xC0) != 0xC0) {
            value = c;
            return true;
        }
        if (m_p == m_end)
            return false;
        m_value = *m_p++;
        m_run = c & 0x3F;
        // A zero-length run gives nothing, so the next code is read instead.
        if (m_run == 0)
            return next(value);
        // This call returns the first copy, so m_run keeps the rest: 0xC3 0x7F gives three bytes
        // of 0x7F.
        --m_run;
        value = m_value;
        return true;
    }

    const uchar *m_p;
    const uchar *m_end;
    bool m_runLength;
    int m_run = 0;
    uchar m_value = 0;
};

QList<QRgb> headerPalette(const PcxHeader &h, int entries)
{
    QList<QRgb> table;
    for (int i = 0; i < entries; ++i)
        table.append(qRgb(h.colorMap[3 * i], h.colorMap[3 * i + 1], h.colorMap[3 * i + 2]));
    // Many writers leave the header palette of two-colour files empty; such
    // a file means black and white.
    if (entries == 2 && table[0] == table[1])
        table = { qRgb(0, 0, 0), qRgb(255, 255, 255) };
    return table;
}

QList<QRgb> trailingPalette(QByteArrayView file)
{
    QList<QRgb> table;
    // Skips the marker byte, leaving the 768 palette bytes.
    const auto *p = reinterpret_cast<const uchar *>(file.data()) + file.size() - TrailingPaletteSize + 1;
    for (int i = 0; i < 256; ++i)
        table.append(qRgb(p[3 * i], p[3 * i + 1], p[3 * i + 2]));
    return table;
}

bool hasTrailingPalette(const PcxHeader &h, QByteArrayView file)
{
    return h.version >= 5 && file.size() >= PcxDecoder::HeaderSize + TrailingPaletteSize
        && uchar(file[file.size() - TrailingPaletteSize]) == PaletteMarker;
}

void indicesFromLine(uchar *out, const uchar *line, const PcxHeader &h)
{
    if (h.planes == 1) {
        const int bits = h.bitsPerPixel;
        if (bits == 8) {
            std::memcpy(out, line, size_t(h.width));
            return;
        }
        // Pixels are packed from the high bit. With 2 bits, perByte is 4, and pixel 5 is in byte
        // 1, shifted right by 8 - 2 * 2 = 4.
        const int perByte = 8 / bits;
        const int mask = (1 << bits) - 1;
        for (int x = 0; x < h.width; ++x)
            out[x] = uchar((line[x / perByte] >> (8 - bits * (x % perByte + 1))) & mask);
        return;
    }
    // One bit per plane; plane p holds bit p of the colour index.
    for (int x = 0; x < h.width; ++x) {
        int index = 0;
        for (int plane = 0; plane < h.planes; ++plane)
            index |= ((line[plane * h.bytesPerLine + x / 8] >> (7 - x % 8)) & 1) << plane;
        out[x] = uchar(index);
    }
}

void rgbFromLine(QRgb *out, const uchar *line, const PcxHeader &h)
{
    const uchar *r = line;
    const uchar *g = line + h.bytesPerLine;
    const uchar *b = line + 2 * h.bytesPerLine;
    // Each plane takes bytesPerLine bytes, so the channels follow one after another within the
    // line.
    const uchar *a = h.planes == 4 ? line + 3 * h.bytesPerLine : nullptr;
    for (int x = 0; x < h.width; ++x)
        out[x] = qRgba(r[x], g[x], b[x], a ? a[x] : 255);
}

QImage allocate(const PcxHeader &h, QByteArrayView file)
{
    // Three or four 8-bit planes are direct colour; every other layout is indexed.
    if (h.bitsPerPixel == 8 && h.planes >= 3)
        return QImage(h.width, h.height, h.planes == 4 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QImage image(h.width, h.height, QImage::Format_Indexed8);
    if (image.isNull())
        return image;
    const int indexBits = h.bitsPerPixel * h.planes;
    // Fewer than 8 index bits (2, 4 or 16 colours) use the header's 16 triples; 8 bits use the
    // trailing palette, or a grey ramp without one.
    if (indexBits < 8) {
        image.setColorTable(headerPalette(h, 1 << indexBits));
    } else if (hasTrailingPalette(h, file)) {
        image.setColorTable(trailingPalette(file));
    } else {
        QList<QRgb> grey;
        for (int i = 0; i < 256; ++i)
            grey.append(qRgb(i, i, i));
        image.setColorTable(grey);
    }
    return image;
}

} // namespace

bool PcxDecoder::CanDecode(QByteArrayView file)
{
    return readHeader(file).has_value();
}

QImage PcxDecoder::Decode(QByteArrayView file, qint64 maxPixels)
{
    const auto h = readHeader(file);
    // The pixel limit is checked before any allocation, in 64 bits.
    if (!h || qint64(h->width) * h->height > maxPixels)
        return {};
    QImage image = allocate(*h, file);
    if (image.isNull())
        return {};
    const auto *begin = reinterpret_cast<const uchar *>(file.data());
    const uchar *dataEnd = begin + file.size();
    // Ends the pixel data before the palette so its bytes are not decoded as pixels.
    if (h->bitsPerPixel == 8 && h->planes == 1 && hasTrailingPalette(*h, file))
        dataEnd -= TrailingPaletteSize;
    DataReader data(begin + HeaderSize, dataEnd, h->runLength);
    // One buffer holds every plane of a line.
    std::vector<uchar> line(size_t(h->planes) * size_t(h->bytesPerLine));
    bool more = true;
    bool cleared = false;
    for (int y = 0; y < h->height; ++y) {
        // The line that ran out of data keeps what it got; later ones are zero.
        if (more) {
            more = data.read(line.data(), qsizetype(line.size()));
        } else if (!cleared) {
            // Clearing once is enough, since no later line writes into the buffer.
            std::fill(line.begin(), line.end(), uchar(0));
            cleared = true;
        }
        if (image.format() == QImage::Format_Indexed8)
            indicesFromLine(image.scanLine(y), line.data(), *h);
        else
            rgbFromLine(reinterpret_cast<QRgb *>(image.scanLine(y)), line.data(), *h);
    }
    return image;
}
