// Reads arbitrary bytes as text figure records (plain, circular and field
// text; the first byte picks the current or the compact encoding) into a
// design. A record that reads is written again and must read back as the
// same kind, whose record is the same again. Damaged records must be refused
// with an exception; nothing may crash, hang or allocate without bound.
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "figures/FigureRegistry.h"
#include "platform/LocalizedError.h"
#include "figures/Figure.h"
#include "text/TextFigureKinds.h"

#include <QBuffer>
#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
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

QByteArray Save(const TFigure &figure, TypedEncoding encoding)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    TypedValueWriter writer(out, encoding);
    figure.SaveToFiler(writer);
    return out.data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "text_figure_fuzzer";
    static char *argv[] = { name, nullptr };
    // Never destroyed: libFuzzer leaves through exit(), after Qt's thread
    // storage is gone, and tearing the application down then crashes.
    static QCoreApplication *const app = new QCoreApplication(argc, argv);
    Q_UNUSED(app);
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
    QByteArray saved;
    try {
        saved = Save(*figure, encoding);
    } catch (const LocalizedError &) {
        // A compact file cannot hold every value (a font name over 255
        // bytes, an integer beyond 16 bits); the save reports it.
        return 0;
    }
    // What was saved reads back as the same kind of figure and saves to the
    // same bytes again (older tags come back as the kinds they upgrade to).
    const std::unique_ptr<TFigure> again = Read(saved, encoding, design);
    if (!again || again->ClassName() != figure->ClassName()) {
        std::fprintf(stderr, "%s read back as %s\n", qPrintable(figure->ClassName()),
            again ? qPrintable(again->ClassName()) : "nothing");
        std::abort();
    }
    if (Save(*again, encoding) != saved) {
        std::fprintf(stderr, "%s saves differently after reading its own record\n", qPrintable(figure->ClassName()));
        std::abort();
    }
    return 0;
}
