// Reads arbitrary bytes as word-art records, or as a handle block given to
// every word-art effect. The first byte picks the path (and the effect). A
// record that reads is written again and must read back to the same bytes,
// then it is rendered into a small frame; unknown effect names give the
// identity. Damaged records must be refused with an exception; nothing may
// crash, hang or allocate without bound.
#include "core/stream/StreamError.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "figures/FigureRegistry.h"
#include "platform/LocalizedError.h"
#include "text/PixelWordart.h"
#include "text/TextFigureKinds.h"
#include "text/Wordart.h"
#include "text/WordartTransform.h"

#include <QBuffer>
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<TFigure> Read(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TypedValueReader reader(buffer);
    return ReadFigure(reader, nullptr);
}

QByteArray Write(const TFigure &figure)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    TypedValueWriter writer(out);
    figure.SaveToFiler(writer);
    return out.data();
}

// Every effect with the block's values, mapped across the square.
void DriveEffects(const QByteArray &bytes, int turn)
{
    QByteArray block = bytes.left(TShapeHandleBlock::kBytes);
    block.resize(TShapeHandleBlock::kBytes, '\0');
    TShapeHandleBlock handles;
    try {
        handles = TShapeHandleBlock::FromBytes(block);
    } catch (const StreamError &) {
        return;
    }
    TPixelWordart wordart;
    wordart.SetLines({ QStringLiteral("Ab") });
    wordart.SetFrame(100, 100, 160, 90, float(turn));
    for (const QString &name : TWATransformFactory::RegisteredNames()) {
        // Raw, as a stored block would reach an effect without holding.
        auto effect = TWATransformFactory::CreateTransform(name);
        effect->SetHandles(handles);
        for (int i = 0; i <= 8; ++i) {
            float x = i / 8.0f, y = 1 - i / 8.0f;
            effect->MapPoint(x, y);
        }
        wordart.SetEffect(name);
        wordart.SetHandles(handles);
        wordart.GetBounds();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit Qt's font cache is gone before a static
    // application would be, and its destructor would touch it.
    static QGuiApplication *app = new QGuiApplication(*argc, *argv);
    (void)app;
    RegisterTextFigureKinds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (data[0] & 1) {
        DriveEffects(bytes, data[0]);
        return 0;
    }
    // Only word-art records: other kinds have fuzzers of their own.
    if (quint8(bytes.at(0)) != 18)
        return 0;
    std::unique_ptr<TFigure> figure;
    try {
        figure = Read(bytes);
    } catch (const LocalizedError &) {
        return 0;
    }
    if (!figure)
        return 0;
    const QByteArray written = Write(*figure);
    std::unique_ptr<TFigure> again;
    try {
        again = Read(written);
    } catch (const LocalizedError &) {
        std::abort();
    }
    if (!again || Write(*again) != written)
        std::abort();
    auto *wordart = dynamic_cast<TWordart *>(figure.get());
    if (!wordart)
        std::abort();
    wordart->WordArt().SetFrame(100, 100, 200, 100, float(data[0]));
    wordart->WordArt().GetBounds();
    wordart->WordArt().EnvelopePolygons();
    wordart->WordArt().HitTest(100, 100, 5, false);
    return 0;
}
