// Reads arbitrary bytes as text figure records (plain, circular and field
// text; the first byte picks the current or the compact encoding) into a
// design. A record that reads is written again and must read back as the
// same kind with the same text and field. Damaged records must be refused
// with an exception; nothing may crash, hang or allocate without bound.
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "figures/FigureRegistry.h"
#include "platform/LocalizedError.h"
#include "text/Text.h"
#include "text/TextFigureKinds.h"

#include <QBuffer>
#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<TFigure> Read(const QByteArray &bytes, TypedEncoding encoding, TEinzelEtikett &design)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TypedValueReader reader(buffer, encoding);
    return ReadFigure(reader, &design);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "text_figure_fuzzer";
    static char *argv[] = { name, nullptr };
    static QCoreApplication app(argc, argv);
    static const bool registered = [] {
        RegisterTextFigureKinds();
        return true;
    }();
    (void)registered;
    if (size < 2)
        return 0;
    const TypedEncoding encoding = data[0] & 1 ? TypedEncoding::Compact : TypedEncoding::Current;
    const QByteArray record(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    // Only the text tags: other kinds have fuzzers of their own.
    if (record.at(0) != 7 && record.at(0) != 10 && record.at(0) != 12)
        return 0;
    LabelDocument document;
    TEinzelEtikett &design = *document.AddDesign();
    std::unique_ptr<TFigure> figure;
    try {
        figure = Read(record, encoding, design);
    } catch (const LocalizedError &) {
        return 0;
    }
    if (!figure)
        return 0;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    try {
        TypedValueWriter writer(out, encoding);
        figure->SaveToFiler(writer);
    } catch (const LocalizedError &) {
        // A compact file cannot hold every value (a font name over 255
        // bytes, an integer beyond 16 bits); the save reports it.
        return 0;
    }
    const std::unique_ptr<TFigure> again = Read(out.data(), encoding, design);
    const auto *a = dynamic_cast<const TText *>(figure.get());
    const auto *b = dynamic_cast<const TText *>(again.get());
    if (!a || !b || a->Kind() != b->Kind() || a->FieldId() != b->FieldId() || a->Text != b->Text)
        std::abort();
    return 0;
}
