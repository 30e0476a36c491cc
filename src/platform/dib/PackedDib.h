#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QRgb>

#include <optional>

// The 40-byte header at the start of every packed DIB and behind the 14-byte
// file header of a BMP file. All fields are little-endian on disk.
struct BitmapInfoHeader
{
    static constexpr int Size = 40;

    quint32 biSize = Size;
    qint32 biWidth = 0;
    qint32 biHeight = 0; // > 0: rows are stored bottom-up
    quint16 biPlanes = 1;
    quint16 biBitCount = 0;
    quint32 biCompression = 0; // 0 = uncompressed (BI_RGB)
    quint32 biSizeImage = 0;
    qint32 biXPelsPerMeter = 0;
    qint32 biYPelsPerMeter = 0;
    quint32 biClrUsed = 0;
    quint32 biClrImportant = 0;

    // Reads the first 40 bytes; nullopt when fewer are given.
    static std::optional<BitmapInfoHeader> read(QByteArrayView bytes);
    void write(char *out) const;
    QByteArray toBytes() const;

    // Bytes of the colour table that follows the header: 8 for 1 bit,
    // biClrUsed x 4 (or 64) for 4 bits, biClrUsed x 4 (or 1024) for 8 bits,
    // none for 16, 24 and 32 bits.
    qint64 colorTableBytes() const;
    // Bytes of one pixel row, padded to a multiple of 4.
    qint64 stride() const;

    friend bool operator==(const BitmapInfoHeader &, const BitmapInfoHeader &) = default;
};

// A device-independent bitmap packed into one block: BitmapInfoHeader, colour
// table, then the pixel rows bottom-up, each padded to 4 bytes. Only
// uncompressed DIBs of 1, 4, 8, 16 (5-5-5), 24 and 32 bits are held; a
// PackedDib is either null or a complete, consistent block.
//
// The block is implicitly shared: copies are cheap and detach on write, so a
// copy is an independent DIB as far as its holder can tell.
class PackedDib
{
public:
    // Refuses sides beyond this, so that every size computation fits easily
    // in 64 bits and no caller has to think about overflow.
    static constexpr int MaxSide = 1 << 16;

    PackedDib() = default;

    // Takes a block as it would be stored in memory or on the clipboard; a null
    // DIB when the header is not one of the supported kinds or the block is
    // shorter than header, colour table and rows need.
    static PackedDib fromBytes(QByteArray block);

    // A new DIB of the given size with zeroed pixels and, for 1, 4 and 8 bits,
    // a colour table of |colorTable| (padded with black to the full 2^bits).
    static PackedDib create(int width, int height, int bitCount, const QList<QRgb> &colorTable = {});

    // Converts an image. |bitCount| 24 or 32 keeps full colour (transparent
    // pixels are laid onto white, as a DIB has no alpha); 1, 4 and 8 keep an
    // indexed image's own colour table when it fits and reduce other images.
    static PackedDib fromImage(const QImage &image, int bitCount = 24);

    // The bit count that holds |image| without loss: 1, 4 or 8 for indexed
    // and grey images by the size of their colour table, else 24.
    static int naturalBitCount(const QImage &image);

    bool isNull() const { return m_block.isEmpty(); }
    BitmapInfoHeader header() const;
    int width() const;
    int height() const;
    QSize size() const { return { width(), height() }; }
    int bitCount() const;

    // The colour table as opaque colours; empty for 16, 24 and 32 bits.
    QList<QRgb> colorTable() const;
    // Offset of the first pixel row from the start of the block.
    qint64 pixelOffset() const;
    qint64 stride() const;

    // Row |row| counted from the top of the picture (the last stored row).
    const uchar *constScanLine(int row) const;
    uchar *scanLine(int row);

    // The whole block: header, colour table, rows.
    const QByteArray &bytes() const { return m_block; }

    // A top-down image: Format_Mono for 1 bit, Format_Indexed8 for 4 and 8
    // bits, Format_RGB32 otherwise. Null for a null DIB.
    QImage toImage() const;

    // The DIB as a BMP file: 14-byte file header ("BM", file size, pixel
    // offset = 14 + header + colour table) followed by the block.
    QByteArray toBmpFile() const;

private:
    explicit PackedDib(QByteArray block)
        : m_block(std::move(block))
    { }

    QByteArray m_block;
};
