// Reads arbitrary bytes as track tables: the first byte picks the current or
// the compact encoding of a design-file record, or the bare rows record in
// either text encoding. A table that reads is written again and must read
// back the same. Damaged input must be refused with an exception; nothing
// may crash, hang or allocate without bound.
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "disc/DiscFigureKinds.h"
#include "disc/TrackTabelleData.h"
#include "disc/Tracktabelle.h"
#include "figures/FigureRegistry.h"
#include "platform/LocalizedError.h"

#include <QBuffer>
#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

constexpr char kTrackTableTag = 22;

std::unique_ptr<TFigure> ReadRecord(const QByteArray &bytes, TypedEncoding encoding)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TypedValueReader reader(buffer, encoding);
    return ReadFigure(reader, nullptr);
}

TNZTrackTabelleData ReadRows(const QByteArray &bytes, TNZTrackTabelleData::TextEncoding encoding)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TNZTrackTabelleData data;
    data.ReadFromStream(buffer, encoding);
    return data;
}

void FuzzRecord(const QByteArray &record, TypedEncoding encoding)
{
    if (record.isEmpty() || record.at(0) != kTrackTableTag)
        return;
    std::unique_ptr<TFigure> figure;
    try {
        figure = ReadRecord(record, encoding);
    } catch (const LocalizedError &) {
        return;
    }
    const auto *table = dynamic_cast<const TTracktabelle *>(figure.get());
    if (!table)
        std::abort();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    try {
        TypedValueWriter writer(out, encoding);
        table->SaveToFiler(writer);
    } catch (const LocalizedError &) {
        // A compact file cannot hold every value (a font name over 255
        // bytes); the save reports it.
        return;
    }
    const std::unique_ptr<TFigure> again = ReadRecord(out.data(), encoding);
    const auto *back = dynamic_cast<const TTracktabelle *>(again.get());
    if (!back || !(back->Data() == table->Data()) || back->Font != table->Font)
        std::abort();
}

void FuzzRows(const QByteArray &bytes, TNZTrackTabelleData::TextEncoding encoding)
{
    TNZTrackTabelleData data;
    try {
        data = ReadRows(bytes, encoding);
    } catch (const LocalizedError &) {
        return;
    }
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    data.WriteToStream(out, encoding);
    const TNZTrackTabelleData back = ReadRows(out.data(), encoding);
    // Windows-1252 texts come back exactly; UTF-8 ones may lose what was
    // not UTF-8 to begin with, but never a row.
    const bool same
        = encoding == TNZTrackTabelleData::TextEncoding::Cp1252 ? back == data : back.Count() == data.Count();
    if (!same)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "track_table_fuzzer";
    static char *argv[] = { name, nullptr };
    static QCoreApplication app(argc, argv);
    static const bool registered = [] {
        RegisterDiscFigureKinds();
        return true;
    }();
    (void)registered;
    if (size < 2)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    switch (data[0] & 3) {
    case 0:
        FuzzRecord(bytes, TypedEncoding::Current);
        break;
    case 1:
        FuzzRecord(bytes, TypedEncoding::Compact);
        break;
    case 2:
        FuzzRows(bytes, TNZTrackTabelleData::TextEncoding::Cp1252);
        break;
    default:
        FuzzRows(bytes, TNZTrackTabelleData::TextEncoding::Utf8);
        break;
    }
    return 0;
}
