/*
 * Builds, checks and unpacks device-independent bitmaps held as one byte block. The header type
 * reads and writes the 40 little-endian header bytes. fromBytes and create construct every
 * non-null block, and each accessor rereads the header from the block instead of keeping its
 * fields. fromImage reduces a QImage to indexed or flat RGB32 pixels, lets create lay out a zeroed
 * block and packs each row into it. toImage walks the stored rows back, top row first, into a
 * QImage. Colour tables have their alpha flattened onto white on the way in and are padded with
 * black on the way out.
 */
#include "platform/dib/PackedDib.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr int FileHeaderSize = 14;

// 16 bits is accepted for fromBytes and create, though fromImage writes only 1, 4, 8, 24 and 32.
bool isSupportedBitCount(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// This is the table capacity for an indexed depth: 2 for 1 bit, 16 for 4 and 256 for 8. Minus one,
// it is the mask of a single pixel index.
int indexedEntries(int bits)
{
    return 1 << bits;
}

// Lays transparent pixels onto white; a DIB has no alpha.
QImage flattenedRgb32(const QImage &image)
{
    // Images without alpha need no blending, only the format change.
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QImage rgb(argb.size(), QImage::Format_RGB32);
    if (rgb.isNull())
        return rgb;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(rgb.scanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const int a = qAlpha(in[x]);
            const auto over = [a](int c) {
                // This is source-over onto white with rounding. Alpha 0 gives (65025 + 127) / 255
                // = 255, which is white; alpha 255 gives (255c + 127) / 255 = c, unchanged.
                return (c * a + 255 * (255 - a) + 127) / 255;
            };
            out[x] = qRgb(over(qRed(in[x])), over(qGreen(in[x])), over(qBlue(in[x])));
        }
    }
    return rgb;
}

QRgb flattenedEntry(QRgb c)
{
    // The same blend as flattenedRgb32, applied to one table entry, so a translucent palette
    // colour becomes the opaque colour it shows over white.
    const int a = qAlpha(c);
    const auto over = [a](int v) {
        return (v * a + 255 * (255 - a) + 127) / 255;
    };
    return qRgb(over(qRed(c)), over(qGreen(c)), over(qBlue(c)));
}

// The sixteen colours of the standard VGA palette, used when a full-colour
// picture has to become a 4-bit DIB.
const QList<QRgb> &vgaColors()
{
    // In a 4-bit DIB made from a full-colour picture, index i refers to entry i of this list, so
    // the order is part of the result.
    static const QList<QRgb> table { qRgb(0, 0, 0), qRgb(128, 0, 0), qRgb(0, 128, 0), qRgb(128, 128, 0),
        qRgb(0, 0, 128), qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192), qRgb(128, 128, 128),
        qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(255, 255, 0), qRgb(0, 0, 255), qRgb(255, 0, 255),
        qRgb(0, 255, 255), qRgb(255, 255, 255) };
    return table;
}

QImage greyToIndexed(const QImage &grey)
{
    // Grey levels become indices into an identity grey ramp, so rows copy byte for byte: level 200
    // is index 200, whose entry is qRgb(200, 200, 200).
    QImage indexed(grey.size(), QImage::Format_Indexed8);
    if (indexed.isNull())
        return indexed;
    QList<QRgb> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb(i, i, i);
    indexed.setColorTable(table);
    for (int y = 0; y < grey.height(); ++y)
        std::memcpy(indexed.scanLine(y), grey.constScanLine(y), size_t(grey.width()));
    return indexed;
}

// The number of colour-table entries an indexed image uses: one more than
// its highest index.
int usedEntries(const QImage &indexed8)
{
    // An image whose pixels are all index 0 counts as using one entry.
    int highest = 0;
    for (int y = 0; y < indexed8.height(); ++y) {
        const uchar *line = indexed8.constScanLine(y);
        highest = std::max<int>(highest, *std::max_element(line, line + indexed8.width()));
    }
    return highest + 1;
}

// An 8-bit indexed image whose colour table has at most 2^bits entries. An
// indexed image keeps its table when the indices it uses fit.
QImage toIndexed(const QImage &image, int bits)
{
    const int maxColors = indexedEntries(bits);
    const auto format = image.format();
    const bool indexed = format == QImage::Format_Mono || format == QImage::Format_MonoLSB
        || format == QImage::Format_Indexed8;
    QImage result;
    // An indexed source keeps its own table when the table is small enough or when only low
    // indices are used. For example, a 256-entry table whose pixels use indices 0 to 9 still fits
    // 4 bits, and the table is then cut to its first 16 entries.
    if (indexed && image.colorCount() > 0
        && (image.colorCount() <= maxColors
            || usedEntries(image.convertToFormat(QImage::Format_Indexed8)) <= maxColors)) {
        result = image.convertToFormat(QImage::Format_Indexed8);
        if (result.colorCount() > maxColors)
            result.setColorTable(result.colorTable().mid(0, maxColors));
    } else if (format == QImage::Format_Grayscale8 && bits == 8) {
        result = greyToIndexed(image);
    } else {
        // Full-colour sources are flattened first so that no alpha reaches the conversion. 1 bit
        // goes through Qt's monochrome format, 4 bits map onto the fixed VGA table, and 8 bits
        // leave the palette to Qt.
        const QImage rgb = flattenedRgb32(image);
        if (bits == 1)
            result = rgb.convertToFormat(QImage::Format_Mono).convertToFormat(QImage::Format_Indexed8);
        else if (bits == 4)
            result = rgb.convertToFormat(QImage::Format_Indexed8, vgaColors());
        else
            result = rgb.convertToFormat(QImage::Format_Indexed8);
    }
    // Table entries can still carry alpha from the source image; flattening them here makes the
    // written table opaque.
    QList<QRgb> table = result.colorTable();
    for (QRgb &c : table)
        c = flattenedEntry(c);
    result.setColorTable(table);
    return result;
}

void writeColorTable(char *out, QList<QRgb> table, int entries)
{
    // A short table is padded with black so all |entries| slots get written, and the fourth byte
    // of each entry is set to zero.
    table.resize(entries, qRgb(0, 0, 0));
    for (int i = 0; i < entries; ++i) {
        out[4 * i] = char(qBlue(table[i]));
        out[4 * i + 1] = char(qGreen(table[i]));
        out[4 * i + 2] = char(qRed(table[i]));
        out[4 * i + 3] = 0;
    }
}

void packIndexedRow(uchar *out, const uchar *indices, int width, int bits)
{
    // Packs a row of one index per byte into 1 or 4 bits per pixel, most significant bits first.
    // At 4 bits, pixel 0 takes shift 4 and pixel 1 shift 0 of byte 0; at 1 bit, pixel 9 goes to
    // byte 1 at shift 6. Bits are ORed in, so the row must start zeroed, as create leaves it.
    const int mask = indexedEntries(bits) - 1;
    if (bits == 8) {
        std::memcpy(out, indices, size_t(width));
        return;
    }
    const int perByte = 8 / bits;
    for (int x = 0; x < width; ++x) {
        const int shift = 8 - bits * (x % perByte + 1);
        // The mask keeps an oversized index from spilling into the neighbouring pixel's bits.
        out[x / perByte] |= uchar((indices[x] & mask) << shift);
    }
}

void unpackIndexedRow(uchar *out, const uchar *packed, int width, int bits)
{
    // The inverse of packIndexedRow: it gives one index byte per pixel, as a Format_Indexed8 row
    // expects.
    const int mask = indexedEntries(bits) - 1;
    const int perByte = 8 / bits;
    for (int x = 0; x < width; ++x) {
        const int shift = 8 - bits * (x % perByte + 1);
        out[x] = uchar((packed[x / perByte] >> shift) & mask);
    }
}

int expand5(int v)
{
    // Widens a 5-bit channel to 8 bits by repeating its top bits in the low ones: 0 stays 0, 31
    // becomes 248 | 7 = 255, and 16 becomes 132.
    return (v << 3) | (v >> 2);
}

void rgbRowFromDib(QRgb *out, const uchar *in, int width, int bits)
{
    for (int x = 0; x < width; ++x) {
        if (bits == 16) {
            // 16-bit pixels are little-endian 5-5-5 words with red in bits 10 to 14, green in 5 to
            // 9 and blue in 0 to 4; the top bit is ignored.
            const int p = qFromLittleEndian<quint16>(in + 2 * x);
            out[x] = qRgb(expand5((p >> 10) & 31), expand5((p >> 5) & 31), expand5(p & 31));
        } else {
            // 24- and 32-bit pixels are stored blue, green, red with a step of 3 or 4 bytes, and
            // the fourth byte of a 32-bit pixel is never read.
            const uchar *px = in + x * (bits / 8);
            out[x] = qRgb(px[2], px[1], px[0]);
        }
    }
}

} // namespace

std::optional<BitmapInfoHeader> BitmapInfoHeader::read(QByteArrayView bytes)
{
    if (bytes.size() < Size)
        return std::nullopt;
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    BitmapInfoHeader h;
    // The offsets follow the fixed 40-byte layout. Fields are taken as they are, and fromBytes
    // does the checking.
    h.biSize = qFromLittleEndian<quint32>(p);
    h.biWidth = qFromLittleEndian<qint32>(p + 4);
    h.biHeight = qFromLittleEndian<qint32>(p + 8);
    h.biPlanes = qFromLittleEndian<quint16>(p + 12);
    h.biBitCount = qFromLittleEndian<quint16>(p + 14);
    h.biCompression = qFromLittleEndian<quint32>(p + 16);
    h.biSizeImage = qFromLittleEndian<quint32>(p + 20);
    h.biXPelsPerMeter = qFromLittleEndian<qint32>(p + 24);
    h.biYPelsPerMeter = qFromLittleEndian<qint32>(p + 28);
    h.biClrUsed = qFromLittleEndian<quint32>(p + 32);
    h.biClrImportant = qFromLittleEndian<quint32>(p + 36);
    return h;
}

void BitmapInfoHeader::write(char *out) const
{
    auto *p = reinterpret_cast<uchar *>(out);
    // Writes exactly Size bytes; the caller must provide room for them.
    qToLittleEndian(biSize, p);
    qToLittleEndian(biWidth, p + 4);
    qToLittleEndian(biHeight, p + 8);
    qToLittleEndian(biPlanes, p + 12);
    qToLittleEndian(biBitCount, p + 14);
    qToLittleEndian(biCompression, p + 16);
    qToLittleEndian(biSizeImage, p + 20);
    qToLittleEndian(biXPelsPerMeter, p + 24);
    qToLittleEndian(biYPelsPerMeter, p + 28);
    qToLittleEndian(biClrUsed, p + 32);
    qToLittleEndian(biClrImportant, p + 36);
}

QByteArray BitmapInfoHeader::toBytes() const
{
    QByteArray bytes(Size, Qt::Uninitialized);
    write(bytes.data());
    return bytes;
}

qint64 BitmapInfoHeader::colorTableBytes() const
{
    switch (biBitCount) {
    case 1:
        return 8;
    case 4:
        // A biClrUsed of 0 means the full table. A 1-bit table is two entries whatever biClrUsed
        // says.
        return biClrUsed ? qint64(biClrUsed) * 4 : 64;
    case 8:
        return biClrUsed ? qint64(biClrUsed) * 4 : 1024;
    default:
        return 0;
    }
}

qint64 BitmapInfoHeader::stride() const
{
    // Rounds the row's bit length up to whole 32-bit words. 10 pixels at 4 bits are 40 bits, so
    // (40 + 31) / 32 = 2 words or 8 bytes; 3 pixels at 24 bits are 72 bits, 3 words or 12 bytes.
    return ((qint64(biWidth) * biBitCount + 31) / 32) * 4;
}

PackedDib PackedDib::fromBytes(QByteArray block)
{
    const auto h = BitmapInfoHeader::read(block);
    // Only plain 40-byte headers with one plane and uncompressed rows pass. A negative height,
    // which marks top-down rows, is refused along with zero.
    if (!h || h->biSize != BitmapInfoHeader::Size || h->biPlanes != 1 || h->biCompression != 0)
        return {};
    if (h->biWidth < 1 || h->biWidth > MaxSide || h->biHeight < 1 || h->biHeight > MaxSide)
        return {};
    if (!isSupportedBitCount(h->biBitCount))
        return {};
    // biClrUsed sizes the table, so a count above 2^bits is refused rather than read as a longer
    // table.
    if (h->biBitCount <= 8 && h->biClrUsed > quint32(indexedEntries(h->biBitCount)))
        return {};
    // Every term is 64-bit and bounded through MaxSide. Bytes beyond the total are cut off, so the
    // block holds exactly the header, the table and the rows.
    const qint64 needed = BitmapInfoHeader::Size + h->colorTableBytes() + h->stride() * h->biHeight;
    if (block.size() < needed)
        return {};
    block.truncate(needed);
    return PackedDib(std::move(block));
}

PackedDib PackedDib::create(int width, int height, int bitCount, const QList<QRgb> &colorTable)
{
    if (width < 1 || width > MaxSide || height < 1 || height > MaxSide || !isSupportedBitCount(bitCount))
        return {};
    BitmapInfoHeader h;
    h.biWidth = width;
    h.biHeight = height;
    h.biBitCount = quint16(bitCount);
    const qint64 imageBytes = h.stride() * height;
    // Larger blocks have no 32-bit size field to describe them; 0 is allowed
    // for uncompressed DIBs.
    h.biSizeImage = imageBytes <= 0x7fffffff ? quint32(imageBytes) : 0;
    const qint64 tableBytes = h.colorTableBytes();
    // biClrUsed stays 0, so every indexed table is laid out at its full 2^bits length. An empty
    // block is taken as a failed allocation.
    QByteArray block(BitmapInfoHeader::Size + tableBytes + imageBytes, Qt::Uninitialized);
    if (block.isEmpty())
        return {};
    h.write(block.data());
    if (tableBytes)
        writeColorTable(block.data() + BitmapInfoHeader::Size, colorTable, int(tableBytes / 4));
    // Rows start zeroed, which packIndexedRow relies on and which leaves the unused fourth byte of
    // 32-bit pixels at zero.
    std::memset(block.data() + BitmapInfoHeader::Size + tableBytes, 0, size_t(imageBytes));
    return PackedDib(std::move(block));
}

int PackedDib::naturalBitCount(const QImage &image)
{
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return 1;
    case QImage::Format_Indexed8:
        // The table size decides, not the indices used: at most 2 entries fits 1 bit, and at most
        // 16 fits 4 bits.
        return image.colorCount() <= 2 ? 1 : image.colorCount() <= 16 ? 4 : 8;
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
        return 8;
    default:
        return 24;
    }
}

PackedDib PackedDib::fromImage(const QImage &image, int bitCount)
{
    if (image.isNull() || image.width() > MaxSide || image.height() > MaxSide)
        return {};
    const bool indexed = bitCount == 1 || bitCount == 4 || bitCount == 8;
    if (!indexed && bitCount != 24 && bitCount != 32)
        return {};
    // toIndexed handles only 8-bit grey, so 16-bit grey is narrowed first.
    QImage source = image.format() == QImage::Format_Grayscale16
        ? image.convertToFormat(QImage::Format_Grayscale8)
        : image;
    source = indexed ? toIndexed(source, bitCount) : flattenedRgb32(source);
    if (source.isNull())
        return {};
    // The reduced image's table (empty for RGB32) goes to create, which pads it to the full
    // 2^bits.
    PackedDib dib = create(source.width(), source.height(), bitCount, source.colorTable());
    if (dib.isNull())
        return {};
    BitmapInfoHeader h = dib.header();
    // The resolution is added after create by rewriting the whole header in place.
    h.biXPelsPerMeter = source.dotsPerMeterX();
    h.biYPelsPerMeter = source.dotsPerMeterY();
    h.write(dib.m_block.data());
    for (int y = 0; y < source.height(); ++y) {
        uchar *out = dib.scanLine(y);
        if (indexed) {
            packIndexedRow(out, source.constScanLine(y), source.width(), bitCount);
            continue;
        }
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        // At 24 bits each pixel takes three bytes; at 32 bits it takes four, with the fourth left
        // as create zeroed it.
        const int bytesPerPixel = bitCount / 8;
        for (int x = 0; x < source.width(); ++x) {
            out[x * bytesPerPixel] = uchar(qBlue(in[x]));
            out[x * bytesPerPixel + 1] = uchar(qGreen(in[x]));
            out[x * bytesPerPixel + 2] = uchar(qRed(in[x]));
        }
    }
    return dib;
}

BitmapInfoHeader PackedDib::header() const
{
    // A non-null block always holds a full header, as fromBytes and create both ensure, so read
    // yields a value here.
    return isNull() ? BitmapInfoHeader {} : *BitmapInfoHeader::read(m_block);
}

int PackedDib::width() const
{
    // Each accessor rereads the header from the block, so no cached field can fall out of step
    // with it.
    return isNull() ? 0 : header().biWidth;
}

int PackedDib::height() const
{
    return isNull() ? 0 : header().biHeight;
}

int PackedDib::bitCount() const
{
    return isNull() ? 0 : header().biBitCount;
}

QList<QRgb> PackedDib::colorTable() const
{
    const qint64 entries = header().colorTableBytes() / 4;
    QList<QRgb> table;
    table.reserve(entries);
    // Entries are stored blue, green, red, reserved; the reserved byte is dropped and each colour
    // is made opaque.
    const auto *p = reinterpret_cast<const uchar *>(m_block.constData()) + BitmapInfoHeader::Size;
    for (qint64 i = 0; i < entries; ++i)
        table.append(qRgb(p[4 * i + 2], p[4 * i + 1], p[4 * i]));
    return table;
}

qint64 PackedDib::pixelOffset() const
{
    return isNull() ? 0 : BitmapInfoHeader::Size + header().colorTableBytes();
}

qint64 PackedDib::stride() const
{
    return header().stride();
}

const uchar *PackedDib::constScanLine(int row) const
{
    const BitmapInfoHeader h = header();
    Q_ASSERT(row >= 0 && row < h.biHeight);
    // Rows are stored bottom-up, so the top row is the last one stored. With height 3, row 0 lies
    // 2 strides past the table and row 2 right at it.
    const qint64 offset = BitmapInfoHeader::Size + h.colorTableBytes() + (h.biHeight - 1 - row) * h.stride();
    return reinterpret_cast<const uchar *>(m_block.constData()) + offset;
}

uchar *PackedDib::scanLine(int row)
{
    // Detaching first makes the write land in this DIB's own block rather than in one that a copy
    // shares.
    m_block.detach();
    return const_cast<uchar *>(constScanLine(row));
}

QImage PackedDib::toImage() const
{
    if (isNull())
        return {};
    const BitmapInfoHeader h = header();
    const int bits = h.biBitCount;
    const int w = h.biWidth;
    QImage image(w, h.biHeight,
        bits == 1       ? QImage::Format_Mono
            : bits <= 8 ? QImage::Format_Indexed8
                        : QImage::Format_RGB32);
    if (image.isNull())
        return image;
    if (bits <= 8) {
        QList<QRgb> table = colorTable();
        // Padding to 2^bits gives any index beyond a short table a black entry.
        table.resize(indexedEntries(bits), qRgb(0, 0, 0));
        image.setColorTable(table);
    }
    for (int y = 0; y < h.biHeight; ++y) {
        const uchar *in = constScanLine(y);
        if (bits == 1)
            std::memcpy(image.scanLine(y), in, size_t((w + 7) / 8));
        else if (bits == 4)
            unpackIndexedRow(image.scanLine(y), in, w, 4);
        else if (bits == 8)
            std::memcpy(image.scanLine(y), in, size_t(w));
        else
            rgbRowFromDib(reinterpret_cast<QRgb *>(image.scanLine(y)), in, w, bits);
    }
    // The resolution is set only when the DIB gives both values; otherwise the image keeps
    // QImage's default.
    if (h.biXPelsPerMeter > 0 && h.biYPelsPerMeter > 0) {
        image.setDotsPerMeterX(h.biXPelsPerMeter);
        image.setDotsPerMeterY(h.biYPelsPerMeter);
    }
    return image;
}

QByteArray PackedDib::toBmpFile() const
{
    if (isNull())
        return {};
    QByteArray file(FileHeaderSize, Qt::Uninitialized);
    auto *p = reinterpret_cast<uchar *>(file.data());
    qToLittleEndian<quint16>(0x4D42, p); // "BM"
    // The file size counts the 14-byte file header plus the block. The pixel offset is measured
    // from the start of the file, so it adds 14 to the block's own offset.
    qToLittleEndian<quint32>(quint32(m_block.size() + FileHeaderSize), p + 2);
    qToLittleEndian<quint32>(0, p + 6);
    qToLittleEndian<quint32>(quint32(FileHeaderSize + pixelOffset()), p + 10);
    file.append(m_block);
    return file;
}
