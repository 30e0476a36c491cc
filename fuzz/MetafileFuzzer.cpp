// Feeds arbitrary bytes to the metafile holder as if they were a picture's
// metafile, and plays whatever it accepts upright and turned into a small
// image: both players, every record, through the device layer.
#include "imaging/NZMetaFile.h"
#include "platform/Canvas.h"

#include <QGuiApplication>
#include <QImage>

#include <cstddef>
#include <cstdint>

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
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TNZMetaFile metafile;
    try {
        metafile.LoadFromBytes(bytes);
    } catch (const MetafileError &) {
        return 0;
    }
    QImage image(96, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    TCanvas canvas(&image);
    metafile.Draw(canvas, 48, 32, 80, 50, 0);
    metafile.Draw(canvas, 48, 32, 80, 50, 30);
    return 0;
}
