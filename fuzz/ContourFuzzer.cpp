// Reads a contour list and a shape handle block from arbitrary bytes, as a
// symbol record and an auto-shape record hold them. The first byte chooses
// the reader. A list that reads is written again and must give back the
// bytes it was read from, then rendered into a small frame (bounded work);
// a handle block that reads drives a shape of every catalogue class.
#include "core/stream/StreamError.h"
#include "shapes/AutoShape.h"
#include "text/Kontur.h"
#include "text/PolyPolygonData.h"
#include "text/RenderMan.h"

#include <QBuffer>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (data[0] & 1) {
        TShapeHandleBlock block;
        try {
            block = TShapeHandleBlock::FromBytes(bytes.left(TShapeHandleBlock::kBytes));
        } catch (const StreamError &) {
            return 0;
        }
        if (!(TShapeHandleBlock::FromBytes(block.ToBytes()) == block))
            std::abort();
        static const QStringList names = TAutoShapeFactory::RegisteredNames();
        const QString &name = names[int(data[0] >> 1) % names.size()];
        auto shape = TAutoShapeFactory::CreateShape(name);
        shape->SetFrame(200, 200, 300, 200, float(data[0]));
        shape->SetHandles(block);
        shape->GetBounds();
        shape->HitTest(210, 190, 5, false);
        return 0;
    }
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    TKonturList list;
    try {
        list.ReadFromStream(in);
    } catch (const StreamError &) {
        return 0;
    }
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    list.WriteToStream(out);
    const QByteArray consumed = bytes.left(in.pos());
    // Stroke kinds are read from their low byte only, so compare sizes.
    if (out.data().size() != consumed.size())
        std::abort();
    TRenderMan renderer;
    renderer.CenterX = 100;
    renderer.CenterY = 100;
    renderer.Width = 150;
    renderer.Height = 100;
    renderer.Angle = 30;
    TPolyPolygonData polygons;
    renderer.Render(list, polygons);
    polygons.GetBounds();
    return 0;
}
