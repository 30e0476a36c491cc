#include "imaging/PictureDecoder.h"

#include "imaging/PcxDecoder.h"
#include "imaging/TgaDecoder.h"
#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <limits>

namespace {

const QByteArray PcxSuffix = QByteArrayLiteral("pcx");
// Targa has no signature; these are the names its files go by.
const QList<QByteArray> TargaSuffixes { "tga", "tpic", "icb", "vda", "vst" };

PackedDib toDib(const QImage &image)
{
    return PackedDib::fromImage(image, PackedDib::naturalBitCount(image));
}

// Qt's own guard: image handlers refuse to allocate beyond this many MiB.
// Four bytes per pixel covers the widest format the handlers decode into.
int allocationLimitMiB(qint64 maxPixels)
{
    const qint64 mib = (maxPixels * 4 + (1 << 20) - 1) >> 20;
    return int(std::clamp<qint64>(mib, 1, std::numeric_limits<int>::max()));
}

// The rest of the device, or a null array when it holds more than |limit|.
QByteArray readBounded(QIODevice &device, qint64 limit)
{
    if (!device.isSequential() && device.size() - device.pos() > limit)
        return {};
    QByteArray bytes(""); // empty but not null: an empty device is no refusal
    constexpr qint64 Chunk = 1 << 16;
    while (!device.atEnd()) {
        const QByteArray chunk = device.read(Chunk);
        if (chunk.isEmpty())
            break; // a read error ends the data like a cut file
        if (bytes.size() + chunk.size() > limit)
            return {};
        bytes.append(chunk);
    }
    return bytes;
}

} // namespace

PictureDecoder::PictureDecoder(PictureLimits limits)
    : m_limits(limits)
{ }

PackedDib PictureDecoder::DecodeFile(const QString &fileName) const
{
    // A FIFO or device among the pictures is refused, not waited on.
    QFile file;
    if (OpenRegularFile(file, fileName) != FileFault::None)
        return {};
    return Decode(file, QFileInfo(fileName).suffix().toLatin1());
}

PackedDib PictureDecoder::Decode(QIODevice &device, const QByteArray &suffix) const
{
    QByteArray lower = suffix.toLower();
    if (TargaSuffixes.contains(lower)) {
        const qint64 start = device.pos();
        const PackedDib dib = DecodeInMemory(device, TgaDecoder::Decode);
        if (!dib.isNull() || !device.seek(start))
            return dib;
        lower.clear(); // some other picture under a Targa name: the content decides
    }
    const bool namedPcx = lower == PcxSuffix;
    const bool looksPcx = PcxDecoder::CanDecode(device.peek(PcxDecoder::HeaderSize));
    if (namedPcx && looksPcx)
        return DecodeInMemory(device, PcxDecoder::Decode);
    const qint64 start = device.pos();
    const QByteArray hint = namedPcx ? QByteArray() : lower;
    PackedDib dib = DecodeWithQt(device, hint);
    // Qt gives up when the named format's reader fails; the file may be
    // another kind of picture under a wrong name.
    if (dib.isNull() && !hint.isEmpty() && device.seek(start))
        dib = DecodeWithQt(device, {});
    // A PCX under another name: Qt has no reader for it.
    if (dib.isNull() && looksPcx && device.seek(start))
        dib = DecodeInMemory(device, PcxDecoder::Decode);
    return dib;
}

PackedDib PictureDecoder::DecodeWithQt(QIODevice &device, const QByteArray &suffix) const
{
    QImageReader::setAllocationLimit(allocationLimitMiB(m_limits.maxPixels));
    QImageReader reader(&device, suffix);
    reader.setDecideFormatFromContent(suffix.isEmpty());
    reader.setAutoTransform(true);
    const QSize claimed = reader.size();
    if (claimed.isValid() && qint64(claimed.width()) * claimed.height() > m_limits.maxPixels)
        return {};
    const QImage image = reader.read();
    if (image.isNull() || qint64(image.width()) * image.height() > m_limits.maxPixels)
        return {};
    return toDib(image);
}

PackedDib PictureDecoder::DecodeInMemory(QIODevice &device, WholeFileDecoder decoder) const
{
    const QByteArray bytes = readBounded(device, m_limits.maxFileBytes);
    if (bytes.isNull())
        return {};
    return toDib(decoder(bytes, m_limits.maxPixels));
}

QStringList PictureDecoder::SupportedSuffixes()
{
    QStringList suffixes;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        suffixes.append(QString::fromLatin1(format).toLower());
    suffixes.append(QString::fromLatin1(PcxSuffix));
    for (const QByteArray &suffix : TargaSuffixes)
        suffixes.append(QString::fromLatin1(suffix));
    suffixes.removeDuplicates();
    suffixes.sort();
    return suffixes;
}
