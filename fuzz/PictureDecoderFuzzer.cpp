// Feeds arbitrary bytes to the picture decoder as if they were a picture file.
// The input is "<suffix>\n<file>": the suffix stands for the file name's,
// which the decoder takes as a hint (Targa files are recognised by name
// only). A decoded picture also goes through the DIB operations the picture
// holder applies to it.
#include "imaging/PictureDecoder.h"
#include "platform/dib/DibOperations.h"

#include <QBuffer>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

namespace {

constexpr qsizetype MaxSuffix = 8;

// Small enough for libFuzzer's memory limit, large enough for any input it makes.
const PictureLimits Limits { .maxPixels = 1'000'000, .maxFileBytes = 16 << 20 };

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: libFuzzer leaves through exit(), after Qt's thread
    // storage is gone, and tearing the application down then crashes.
    static QGuiApplication *const app = new QGuiApplication(*argc, *argv);
    Q_UNUSED(app);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype newline = bytes.left(MaxSuffix + 1).indexOf('\n');
    const QByteArray suffix = newline < 0 ? QByteArray() : bytes.left(newline);
    bytes.remove(0, newline + 1);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const PackedDib dib = PictureDecoder(Limits).Decode(buffer, suffix);
    if (dib.isNull())
        return 0;
    const PackedDib parsed = PackedDib::fromBytes(dib.bytes());
    if (parsed.isNull() || parsed.bytes() != dib.bytes())
        __builtin_trap(); // every DIB the decoder makes must be one fromBytes accepts
    if (qint64(dib.width()) * dib.height() <= 65536) {
        (void)DibOperations::rotated(dib, 90);
        (void)DibOperations::resampled(dib, QSize(7, 5));
        (void)dib.toBmpFile();
    }
    return 0;
}
