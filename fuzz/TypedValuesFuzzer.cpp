// Reads design-file values from arbitrary bytes. The first byte chooses the
// encoding (bit 0: compact) and whether wrong tags are tolerated (bit 1).
// Each value read without a tag mismatch is written again and must give back
// exactly the bytes it was read from (Booleans excepted: any non-zero byte
// reads as true).
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"

#include <QBuffer>

#include <cstdlib>

namespace {

// Reads one value by its tag and writes it again through |writer|.
void copyValue(quint8 tag, TypedValueReader &reader, TypedValueWriter &writer, qint32 &lastLongint)
{
    switch (tag) {
    case quint8(TypedValueTag::Boolean):
        reader.ReadBoolean();
        break;
    case quint8(TypedValueTag::Integer):
        writer.WriteInteger(reader.ReadInteger());
        break;
    case quint8(TypedValueTag::Longint):
        lastLongint = reader.ReadLongint();
        writer.WriteLongint(lastLongint);
        break;
    case quint8(TypedValueTag::Single):
        writer.WriteSingle(reader.ReadSingle());
        break;
    case quint8(TypedValueTag::Double):
        writer.WriteDouble(reader.ReadDouble());
        break;
    case quint8(TypedValueTag::String):
        writer.WriteString(reader.ReadString());
        break;
    case quint8(TypedValueTag::Stream):
        writer.WriteStream(reader.ReadStream(lastLongint));
        break;
    default:
        writer.WriteRaw(reader.ReadRaw());
        break;
    }
}

// With mismatches tolerated, read with the reader the byte after the tag
// suggests, so most reads meet a wrong tag.
void readAnyValue(quint8 choice, TypedValueReader &reader)
{
    switch (choice % 8) {
    case 0:
        reader.ReadBoolean();
        break;
    case 1:
        reader.ReadInteger();
        break;
    case 2:
        reader.ReadLongint();
        break;
    case 3:
        reader.ReadSingle();
        break;
    case 4:
        reader.ReadDouble();
        break;
    case 5:
        reader.ReadString();
        break;
    case 6:
        reader.ReadStream(choice);
        break;
    default:
        reader.ReadRaw();
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const quint8 mode = data[0];
    const auto encoding = (mode & 1) ? TypedEncoding::Compact : TypedEncoding::Current;
    const bool tolerant = (mode & 2) != 0;
    QByteArray input(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QBuffer buffer(&input);
    buffer.open(QIODevice::ReadOnly);
    TypedValueReader reader(buffer, encoding);
    if (tolerant)
        reader.setMismatchHandler([](const QString &) {});

    qint32 lastLongint = 0;
    try {
        while (!reader.atEnd()) {
            const qint64 start = buffer.pos();
            const auto tag = quint8(input[start]);
            if (tolerant) {
                readAnyValue(start + 1 < input.size() ? quint8(input[start + 1]) : tag, reader);
                continue;
            }
            QBuffer copy;
            copy.open(QIODevice::WriteOnly);
            TypedValueWriter writer(copy, encoding);
            copyValue(tag, reader, writer, lastLongint);
            if (tag != quint8(TypedValueTag::Boolean)
                && copy.data() != input.mid(start, buffer.pos() - start))
                std::abort();
        }
    } catch (const StreamError &) {
        // A defined refusal of damaged input.
    }
    return 0;
}
