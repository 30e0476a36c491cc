/*
 * Writes and reads image lists in the common-controls stream format: a fixed header, then a 32-bit
 * BMP of tiled pixels and a one-bit mask BMP. Write places each image in a tile, four to a row,
 * and clears a mask bit for each opaque pixel. Read checks the header, parses each BMP through
 * ReadBmp into an ARGB32 picture, works out the tile layout from the bitmap's width and cuts the
 * tiles back out, applying the mask. Malformed input ends in a StreamError from NotAnImageList.
 */
#include "disc/ImageListStream.h"

#include "core/localisation/Localizer.h"
#include "core/stream/RawStream.h"
#include "core/stream/StreamError.h"
#include "platform/dib/PackedDib.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace {

constexpr quint16 kMagic = 0x4C49; // "IL"
constexpr quint16 kVersion = 0x0101;
// Header offsets used below: count at 4, capacity 6, growth 8, width 10, height 12, background 14
// (four bytes), flags 18, four overlay indices from 20.
constexpr int kHeaderBytes = 28;
constexpr int kFileHeaderBytes = 14;
constexpr quint16 kFlagMask = 0x0001;
// Write sets both flags; Read looks only at kFlagMask, to decide whether a mask BMP follows.
constexpr quint16 kFlagColor32 = 0x0020;
constexpr int kTilesPerRow = 4;
// Icons larger than this are not icons; refusing them keeps every picture
// made from the list small.
constexpr int kMaxSide = 256;

StreamError NotAnImageList()
{
    return StreamError(GetText(QStringLiteral("IDS_IMAGELISTREAD")));
}

void PutU16(char *at, quint16 value)
{
    qToLittleEndian(value, at);
}

void PutU32(char *at, quint32 value)
{
    qToLittleEndian(value, at);
}

// A DIB as a BMP file: file header, then the block.
void WriteBmp(QIODevice &stream, const PackedDib &dib)
{
    RawStream::writeBytes(stream, dib.toBmpFile());
}

// One BMP file from the stream: its pixels as an ARGB32 image and, for
// 32-bit pictures, whether any pixel carries alpha.
struct ReadBitmap
{
    QImage Image;
    bool HasAlpha = false;
};

ReadBitmap ReadBmp(QIODevice &stream)
{
    const QByteArray file = RawStream::readBytes(stream, kFileHeaderBytes);
    if (file.at(0) != 'B' || file.at(1) != 'M')
        throw NotAnImageList();
    // Bytes 10 to 13 of the file header give where the rows start, counted from the file header's
    // first byte.
    const quint32 pixelOffset = qFromLittleEndian<quint32>(file.constData() + 10);
    QByteArray block = RawStream::readBytes(stream, BitmapInfoHeader::Size);
    const auto h = BitmapInfoHeader::read(block);
    // Only uncompressed single-plane bitmaps of positive size within PackedDib::MaxSide pass; a
    // negative height, as top-down bitmaps use, is refused as well.
    if (!h || h->biSize != BitmapInfoHeader::Size || h->biPlanes != 1 || h->biCompression != 0 || h->biWidth < 1
        || h->biHeight < 1 || h->biWidth > PackedDib::MaxSide || h->biHeight > PackedDib::MaxSide)
        throw NotAnImageList();
    const int bits = h->biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        throw NotAnImageList();
    // A palette may not claim more entries than the depth allows, e.g. at most 16 for 4 bits.
    if (bits <= 8 && h->biClrUsed > (1u << bits))
        throw NotAnImageList();
    const qint64 table = h->colorTableBytes();
    block += RawStream::readBytes(stream, table);
    // Some writers leave a gap before the rows; the offset says how large.
    const qint64 gap = qint64(pixelOffset) - (kFileHeaderBytes + BitmapInfoHeader::Size + table);
    if (gap > 0)
        RawStream::readBytes(stream, gap);
    block += RawStream::readBytes(stream, h->stride() * h->biHeight);
    const PackedDib dib = PackedDib::fromBytes(block);
    if (dib.isNull())
        throw NotAnImageList();
    ReadBitmap result;
    // 32-bit rows are blue, green, red, alpha bytes, copied by hand so alpha survives; HasAlpha
    // stays false when every alpha byte is zero, and Read then makes such pixels opaque.
    if (bits == 32) {
        result.Image = QImage(dib.width(), dib.height(), QImage::Format_ARGB32);
        if (result.Image.isNull())
            throw NotAnImageList();
        for (int y = 0; y < dib.height(); ++y) {
            const uchar *in = dib.constScanLine(y);
            auto *out = reinterpret_cast<QRgb *>(result.Image.scanLine(y));
            for (int x = 0; x < dib.width(); ++x, in += 4) {
                out[x] = qRgba(in[2], in[1], in[0], in[3]);
                result.HasAlpha = result.HasAlpha || in[3] != 0;
            }
        }
    } else {
        // Lower depths go through the DIB's own conversion, which carries no alpha to record.
        result.Image = dib.toImage().convertToFormat(QImage::Format_ARGB32);
        if (result.Image.isNull())
            throw NotAnImageList();
    }
    return result;
}

} // namespace

int TImageList::Add(const QImage &image)
{
    // A null image still takes a slot, as a fully transparent tile, so the returned index matches
    // the list position.
    QImage fitted = image.isNull() ? QImage(m_size, QImage::Format_ARGB32) : image;
    if (image.isNull())
        fitted.fill(Qt::transparent);
    // Scaling ignores the aspect ratio: a 32x24 picture becomes 16x16 in a 16x16 list.
    if (fitted.size() != m_size)
        fitted = fitted.scaled(m_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_images.append(fitted.convertToFormat(QImage::Format_ARGB32));
    return int(m_images.size()) - 1;
}

void TImageList::Write(QIODevice &stream) const
{
    const int cx = m_size.width();
    const int cy = m_size.height();
    const int count = Count();
    // The header stores count and sides in 16 bits, so larger values cannot be written.
    if (cx < 1 || cy < 1 || cx > kMaxSide || cy > kMaxSide || count > 0xFFFF)
        throw StreamError(GetText(QStringLiteral("IDS_IMAGELISTWRITE")));
    // Example: 5 images give (5 + 3) / 4 = 2 rows and a capacity of 8; an empty list still writes
    // one row.
    const int rows = count == 0 ? 1 : (count + kTilesPerRow - 1) / kTilesPerRow;

    char header[kHeaderBytes] = {};
    PutU16(header + 0, kMagic);
    PutU16(header + 2, kVersion);
    PutU16(header + 4, quint16(count));
    PutU16(header + 6, quint16(rows * kTilesPerRow));
    PutU16(header + 8, kTilesPerRow);
    PutU16(header + 10, quint16(cx));
    PutU16(header + 12, quint16(cy));
    PutU32(header + 14, 0xFFFFFFFFu); // no background colour
    PutU16(header + 18, kFlagColor32 | kFlagMask);
    for (int i = 0; i < 4; ++i)
        PutU16(header + 20 + 2 * i, 0xFFFF); // no overlays
    RawStream::writeBytes(stream, QByteArrayView(header, kHeaderBytes));

    // Five 16x16 images make a 64x32 pixel bitmap and a mask of the same size.
    PackedDib pixels = PackedDib::create(cx * kTilesPerRow, cy * rows, 32);
    // Palette entry 0 is black and 1 white, so a set bit shows white and marks transparency.
    PackedDib mask = PackedDib::create(cx * kTilesPerRow, cy * rows, 1, { qRgb(0, 0, 0), qRgb(255, 255, 255) });
    if (pixels.isNull() || mask.isNull())
        throw StreamError(GetText(QStringLiteral("IDS_IMAGELISTWRITE")));
    // Unused tiles are transparent.
    for (int y = 0; y < mask.height(); ++y)
        std::memset(mask.scanLine(y), 0xFF, size_t(mask.stride()));
    for (int i = 0; i < count; ++i) {
        const QImage &image = m_images.at(i);
        const int left = (i % kTilesPerRow) * cx;
        const int top = (i / kTilesPerRow) * cy;
        for (int y = 0; y < cy; ++y) {
            const auto *in = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            // Four bytes per pixel, so the tile's column offset is 4 * left bytes.
            uchar *out = pixels.scanLine(top + y) + 4 * left;
            uchar *maskRow = mask.scanLine(top + y);
            for (int x = 0; x < cx; ++x, out += 4) {
                const QRgb p = in[x];
                // Pixels with alpha under 128 are written as all zero and keep their set mask bit.
                const bool transparent = qAlpha(p) < 128;
                out[0] = transparent ? 0 : uchar(qBlue(p));
                out[1] = transparent ? 0 : uchar(qGreen(p));
                out[2] = transparent ? 0 : uchar(qRed(p));
                out[3] = transparent ? 0 : 0xFF;
                const int bit = left + x;
                if (!transparent)
                    maskRow[bit / 8] &= uchar(~(0x80 >> (bit % 8)));
            }
        }
    }
    WriteBmp(stream, pixels);
    WriteBmp(stream, mask);
}

TImageList TImageList::Read(QIODevice &stream)
{
    const QByteArray header = RawStream::readBytes(stream, kHeaderBytes);
    const char *h = header.constData();
    if (qFromLittleEndian<quint16>(h) != kMagic || qFromLittleEndian<quint16>(h + 2) != kVersion)
        throw NotAnImageList();
    const int count = qFromLittleEndian<quint16>(h + 4);
    const int cx = qFromLittleEndian<quint16>(h + 10);
    const int cy = qFromLittleEndian<quint16>(h + 12);
    const quint16 flags = qFromLittleEndian<quint16>(h + 18);
    // The same side limits as Write, so any list read can be written again.
    if (cx < 1 || cy < 1 || cx > kMaxSide || cy > kMaxSide)
        throw NotAnImageList();

    const ReadBitmap pixels = ReadBmp(stream);
    ReadBitmap mask;
    if (flags & kFlagMask) {
        mask = ReadBmp(stream);
        // Tiles are cut at the same positions from both bitmaps, so their sizes must agree.
        if (mask.Image.size() != pixels.Image.size())
            throw NotAnImageList();
    }
    // Older writers lay the images out in one strip, newer ones four to a
    // row: the bitmap's width tells.
    const int perRow = pixels.Image.width() / cx;
    const int rows = pixels.Image.height() / cy;
    // Example: a strip of five 16-wide icons is 80 wide, giving 5 per row and 1 row; a count of 0
    // needs no tiles.
    if (count > 0 && (perRow < 1 || qint64(perRow) * rows < count))
        throw NotAnImageList();

    TImageList list(QSize(cx, cy));
    for (int i = 0; i < count; ++i) {
        const int left = (i % perRow) * cx;
        const int top = (i / perRow) * cy;
        QImage image = pixels.Image.copy(left, top, cx, cy);
        for (int y = 0; y < cy; ++y) {
            auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            const auto *maskRow
                = mask.Image.isNull() ? nullptr : reinterpret_cast<const QRgb *>(mask.Image.constScanLine(top + y));
            for (int x = 0; x < cx; ++x) {
                // A mask pixel at least mid-grey is a set bit, hence transparent.
                const bool transparent = maskRow ? qGray(maskRow[left + x]) >= 128 : false;
                if (transparent)
                    row[x] = qRgba(0, 0, 0, 0);
                else if (!pixels.HasAlpha || maskRow)
                    row[x] = qRgba(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), 255);
            }
        }
        // Appended directly rather than through Add, since each tile already has the list's size.
        list.m_images.append(image);
    }
    return list;
}
