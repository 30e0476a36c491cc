// Reads arbitrary bytes as a directory listing's raw record (rows, the
// image-list stream, column count and options). A record that reads is
// written again; that copy must read back and write the same bytes. The
// listing is then drawn into a small picture, upright and turned (bounded
// work: rows past the box are not drawn). Damaged records must be refused
// with StreamError; nothing may crash, hang or allocate without bound.
#include "core/canvas/ScaleCanvas.h"
#include "core/stream/StreamError.h"
#include "disc/TreeData.h"
#include "platform/Canvas.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <cstdlib>

namespace {

QByteArray Written(const TNZTreeData &data)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    data.WriteToStream(out);
    return out.data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "tree_data_fuzzer";
    static char *argv[] = { name, nullptr };
    static bool platform = qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: libFuzzer leaves through exit(), after Qt's thread
    // storage is gone, and tearing the application down then crashes.
    static QGuiApplication *const app = new QGuiApplication(argc, argv);
    Q_UNUSED(app);
    (void)platform;

    QBuffer in;
    in.setData(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    in.open(QIODevice::ReadOnly);
    TNZTreeData tree;
    try {
        tree.ReadFromStream(in);
    } catch (const StreamError &) {
        return 0;
    }
    const QByteArray first = Written(tree);
    TNZTreeData again;
    QBuffer copy;
    copy.setData(first);
    copy.open(QIODevice::ReadOnly);
    try {
        again.ReadFromStream(copy);
    } catch (const StreamError &) {
        std::abort();
    }
    if (Written(again) != first)
        std::abort();

    QImage image(160, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    TCanvas device(&image);
    TScaleCanvas canvas(&device);
    canvas.SetPixelsPerMMX(4);
    canvas.SetPixelsPerMMY(4);
    canvas.Recalc();
    TFont font(QStringLiteral("Arial"), 0);
    font.setSize(8);
    canvas.SetFont(font);
    for (const float angle : { 0.0f, 30.0f })
        tree.Draw(canvas, 20, 15, 38, 28, angle);
    device.end();
    return 0;
}
