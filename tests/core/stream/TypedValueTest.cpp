/*
 * Tests TypedValueWriter and TypedValueReader, which put a one-byte tag before each value and lay
 * out payloads in one of two encodings, Current and Compact. written() and ReaderOver wrap a
 * QBuffer so each test works directly against bytes. The byte-exact cases fix tags and payload
 * widths, and the round trip runs once per encoding. The error cases separate a wrong tag, which a
 * mismatch handler may turn into a default, from truncated or impossible data, which throws
 * StreamError even with a handler set. Some tests also store their bytes, led by an encoding byte,
 * as fuzzer seeds, and the last tests check the magic string and the outline of a document with
 * one design.
 */
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "support/FuzzSeed.h"
#include "support/QtPrinters.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Turns pairs of hex digits into bytes, so expected data can be written as tag and payload.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// The writer wraps the buffer only while the lambda runs; the bytes are taken after it returns.
QByteArray written(TypedEncoding encoding, const std::function<void(TypedValueWriter &)> &write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TypedValueWriter writer(buffer, encoding);
    write(writer);
    return buffer.data();
}

// Owns the buffer a reader works on.
struct ReaderOver
{
    // buffer is declared before reader, so it is constructed before the reader is bound to it; the
    // data is set and the buffer opened in the body, before any read.
    explicit ReaderOver(const QByteArray &bytes, TypedEncoding encoding = TypedEncoding::Current)
        : reader(buffer, encoding)
    {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
    }
    QBuffer buffer;
    TypedValueReader reader;
};

// The fuzzer's input: one byte choosing the encoding, then the values.
void seed(const QString &name, TypedEncoding encoding, const QByteArray &values)
{
    // Byte 1 marks Compact and byte 0 Current; the encoded values follow unchanged.
    saveFuzzSeed(QStringLiteral("typed_values"), name,
        QByteArray(1, encoding == TypedEncoding::Compact ? '\1' : '\0') + values);
}

} // namespace

TEST(TypedValues, TagsAndPayloadsMatchTheFileFormat)
{
    struct Case
    {
        const char *name;
        std::function<void(TypedValueWriter &)> write;
        QByteArray current;
        QByteArray compact;
    };
    // Integer takes 4 bytes in Current and 2 in Compact, so 300 = 0x012C is 2C 01 00 00 against 2C
    // 01; a String length takes 4 bytes against 1. Longint, Single and Double are alike in both. A
    // Stream carries no length of its own, and WriteRaw writes only its byte, with no tag.
    const Case cases[] = {
        { "Boolean", [](TypedValueWriter &w) { w.WriteBoolean(true); }, hex("0001"), hex("0001") },
        { "Integer 300", [](TypedValueWriter &w) { w.WriteInteger(300); }, hex("022c010000"), hex("022c01") },
        { "Integer -1", [](TypedValueWriter &w) { w.WriteInteger(-1); }, hex("02ffffffff"), hex("02ffff") },
        { "Longint", [](TypedValueWriter &w) { w.WriteLongint(1); }, hex("0301000000"), hex("0301000000") },
        { "Single", [](TypedValueWriter &w) { w.WriteSingle(1.0f); }, hex("040000803f"), hex("040000803f") },
        { "Double 2.0", [](TypedValueWriter &w) { w.WriteDouble(2.0); }, hex("050000000000000040"),
            hex("050000000000000040") },
        { "String", [](TypedValueWriter &w) { w.WriteString(QStringLiteral(u"Tür")); },
            hex("060300000054fc72"), hex("060354fc72") },
        { "Stream", [](TypedValueWriter &w) { w.WriteStream(QByteArray("\x01\x02", 2)); }, hex("080102"),
            hex("080102") },
        { "Raw", [](TypedValueWriter &w) { w.WriteRaw(3); }, hex("03"), hex("03") },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(written(TypedEncoding::Current, c.write), c.current) << c.name;
        EXPECT_EQ(written(TypedEncoding::Compact, c.write), c.compact) << c.name;
    }
}

TEST(TypedValues, CompactIntegersAreSignExtended)
{
    ReaderOver in(hex("022c01"
                      "02ffff"
                      "020080"),
        TypedEncoding::Compact);
    // Compact Integers are two bytes read as signed: 2C 01 is 300, FF FF is -1, and 00 80 is
    // -32768 rather than 32768.
    EXPECT_EQ(in.reader.ReadInteger(), 300);
    EXPECT_EQ(in.reader.ReadInteger(), -1);
    EXPECT_EQ(in.reader.ReadInteger(), -32768);
    EXPECT_TRUE(in.reader.atEnd());
}

// Runs each test once with each encoding, named by the generator at the end of the instantiation
// below.
class TypedValuesRoundTrip : public ::testing::TestWithParam<TypedEncoding>
{
};

TEST_P(TypedValuesRoundTrip, EveryKindReadsBackAsWritten)
{
    // The payload holds a zero byte and 0xFF, and the text has characters outside ASCII, so
    // neither may be cut or converted on the way.
    const QByteArray payload("\x00\xFF\x10 block", 9);
    const QString text = QStringLiteral(u"Größe € „quoted“");
    const QByteArray bytes = written(GetParam(), [&](TypedValueWriter &w) {
        w.WriteRaw(DesignStructure::DesignStart);
        w.WriteBoolean(false);
        w.WriteBoolean(true);
        // -32768 and 32767 are the ends of what a Compact Integer can hold.
        w.WriteInteger(-32768);
        w.WriteInteger(32767);
        w.WriteLongint(std::numeric_limits<qint32>::min());
        w.WriteSingle(123.25f);
        w.WriteDouble(-1.0e300);
        w.WriteString(text);
        w.WriteString(QString());
        // A Stream has no length, so it is written after a Longint and read back with that length.
        w.WriteLongint(qint32(payload.size()));
        w.WriteStream(payload);
        w.WriteRaw(DesignStructure::EndOfList);
    });
    seed(GetParam() == TypedEncoding::Compact ? QStringLiteral("every-kind-compact")
                                              : QStringLiteral("every-kind-current"),
        GetParam(), bytes);

    // The same encoding must be used for reading, because Integer and String lengths differ in
    // width.
    ReaderOver in(bytes, GetParam());
    TypedValueReader &r = in.reader;
    EXPECT_EQ(r.ReadRaw(), DesignStructure::DesignStart);
    EXPECT_FALSE(r.ReadBoolean());
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_EQ(r.ReadInteger(), -32768);
    EXPECT_EQ(r.ReadInteger(), 32767);
    EXPECT_EQ(r.ReadLongint(), std::numeric_limits<qint32>::min());
    EXPECT_EQ(r.ReadSingle(), 123.25f);
    EXPECT_EQ(r.ReadDouble(), -1.0e300);
    EXPECT_EQ(r.ReadString(), text);
    EXPECT_EQ(r.ReadString(), QString());
    EXPECT_EQ(r.ReadStream(r.ReadLongint()), payload);
    EXPECT_EQ(r.ReadRaw(), DesignStructure::EndOfList);
    EXPECT_TRUE(r.atEnd());
}

INSTANTIATE_TEST_SUITE_P(BothEncodings, TypedValuesRoundTrip,
    ::testing::Values(TypedEncoding::Current, TypedEncoding::Compact),
    [](const auto &info) { return info.param == TypedEncoding::Current ? "Current" : "Compact"; });

TEST(TypedValues, CompactWriterRefusesWhatItCannotHold)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TypedValueWriter writer(buffer, TypedEncoding::Compact);
    // 32768 is one past the largest two-byte signed value, and 256 characters do not fit a
    // one-byte length.
    EXPECT_THROW(writer.WriteInteger(32768), StreamError);
    EXPECT_THROW(writer.WriteString(QString(256, QLatin1Char('x'))), StreamError);
    // Both checks come before anything is written, so a refused value leaves no tag behind.
    EXPECT_TRUE(buffer.data().isEmpty()) << "nothing of a refused value may be written";
    writer.WriteString(QString(255, QLatin1Char('x')));
    // 255 characters is the most a Compact String holds: tag, length byte and 255 bytes.
    EXPECT_EQ(buffer.data().size(), 2 + 255);
}

TEST(TypedValues, AWrongTagThrowsByDefault)
{
    // A Longint tag, 03, where an Integer is asked for.
    ReaderOver in(hex("0301000000"));
    try {
        in.reader.ReadInteger();
        FAIL() << "no exception";
    } catch (const TypedValueError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("no Integer Found"));
        EXPECT_EQ(e.expected(), TypedValueTag::Integer);
        // found is the tag byte actually read, here 3.
        EXPECT_EQ(e.found(), 3);
    }
}

TEST(TypedValues, WithAMismatchHandlerOnlyTheTagIsConsumedAndTheDefaultReturned)
{
    // A Longint where a String, a Boolean and a Double were expected: each
    // miss eats one byte, so the reads walk through the Longint's bytes.
    ReaderOver in(hex("03"
                      "05000000"
                      "0601000000"
                      "41"));
    QStringList messages;
    // With a handler, a wrong tag calls it with a message and the read returns the type's default
    // instead of throwing.
    in.reader.setMismatchHandler([&](const QString &message) { messages << message; });
    EXPECT_EQ(in.reader.ReadString(), QString());
    EXPECT_FALSE(in.reader.ReadBoolean());
    EXPECT_EQ(in.reader.ReadDouble(), 0.0);
    EXPECT_EQ(messages, QStringList({ "no String found", "No Boolean", "no Double found" }));
    // Three misses consumed three bytes, the 03 tag and two of the Longint's payload bytes, and
    // nothing more.
    EXPECT_EQ(in.buffer.pos(), 3);
    // Position 5 is the 06 tag of the String after the Longint, whose length 1 covers the final
    // byte.
    in.buffer.seek(5);
    EXPECT_EQ(in.reader.ReadString(), QStringLiteral("A"));
}

TEST(TypedValues, TruncatedPayloadsAndAbsurdLengthsFail)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        TypedEncoding encoding;
        std::function<void(TypedValueReader &)> read;
    };
    const auto current = TypedEncoding::Current;
    const auto compact = TypedEncoding::Compact;
    // Each case cuts a payload short or claims an impossible length: one 0x7FFFFFFF bytes, one
    // negative, and a Stream of 1 << 30 bytes with two left.
    const Case cases[] = {
        { "no tag", {}, current,
            [](TypedValueReader &r) {
                r.ReadBoolean();
            } },
        { "Boolean", hex("00"), current,
            [](TypedValueReader &r) {
                r.ReadBoolean();
            } },
        { "Integer", hex("02010203"), current,
            [](TypedValueReader &r) {
                r.ReadInteger();
            } },
        { "compact Integer", hex("0201"), compact,
            [](TypedValueReader &r) {
                r.ReadInteger();
            } },
        { "Longint", hex("030102"), current,
            [](TypedValueReader &r) {
                r.ReadLongint();
            } },
        { "Single", hex("04010203"), current,
            [](TypedValueReader &r) {
                r.ReadSingle();
            } },
        { "Double", hex("0501020304050607"), current,
            [](TypedValueReader &r) {
                r.ReadDouble();
            } },
        { "String", hex("06050000004142"), current,
            [](TypedValueReader &r) {
                r.ReadString();
            } },
        { "compact String", hex("06054142"), compact,
            [](TypedValueReader &r) {
                r.ReadString();
            } },
        { "String of 2 GiB", hex("06ffffff7f41"), current,
            [](TypedValueReader &r) {
                r.ReadString();
            } },
        { "negative String", hex("06feffffff41"), current,
            [](TypedValueReader &r) {
                r.ReadString();
            } },
        { "Stream beyond the end", hex("080102"), current,
            [](TypedValueReader &r) {
                r.ReadStream(1 << 30);
            } },
        { "negative Stream", hex("080102"), current,
            [](TypedValueReader &r) {
                r.ReadStream(-1);
            } },
    };
    for (const Case &c : cases) {
        ReaderOver in(c.bytes, c.encoding);
        // The handler must not turn structural damage into defaults.
        in.reader.setMismatchHandler([](const QString &) {});
        EXPECT_THROW(c.read(in.reader), StreamError) << c.name;
    }
}

TEST(TypedValues, DoublesKeepEveryBitPattern)
{
    ReaderOver in(hex("05ffffffffffffffff"
                      "05000000000000f07f"));
    // Bits of all ones are a NaN, and 00 … F0 7F, lowest byte first, is 0x7FF0000000000000,
    // positive infinity; both must come back as such.
    EXPECT_TRUE(std::isnan(in.reader.ReadDouble()));
    EXPECT_TRUE(std::isinf(in.reader.ReadDouble()));
}

TEST(TypedValues, MagicAnnouncesTheEncodingWithoutRegardToCase)
{
    // Only these two numbers map to an encoding, letters match in either case, and a different
    // number or a shorter string gives none.
    EXPECT_EQ(DesignFileMagic::encodingOf("VOXA_0101"), TypedEncoding::Current);
    EXPECT_EQ(DesignFileMagic::encodingOf("voxa_0101"), TypedEncoding::Current);
    EXPECT_EQ(DesignFileMagic::encodingOf("VOXA_0196"), TypedEncoding::Compact);
    EXPECT_EQ(DesignFileMagic::encodingOf("Voxa_0196"), TypedEncoding::Compact);
    EXPECT_EQ(DesignFileMagic::encodingOf("VOXA_0102"), std::nullopt);
    EXPECT_EQ(DesignFileMagic::encodingOf("VOXA_010"), std::nullopt);
}

TEST(TypedValues, DocumentSkeletonOfOneEmptyDesign)
{
    // Magic, version, stock marker (stock block left out), one design named
    // "Etikett 1" without figures.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The magic is written raw with its fixed length, with no tag.
    buffer.write(DesignFileMagic::Current, DesignFileMagic::Length);
    TypedValueWriter writer(buffer);
    // The format version is a tagged Double; its bytes equal those of 2.0 in the cases above.
    writer.WriteDouble(DesignFileMagic::FormatVersion);
    // Raw marker bytes have no tag, while the count after StockBlock is a tagged Longint.
    writer.WriteRaw(DesignStructure::StockBlock);
    writer.WriteLongint(1);
    writer.WriteRaw(DesignStructure::DesignStart);
    writer.WriteString(QStringLiteral("Etikett 1"));
    writer.WriteRaw(DesignStructure::EndOfList);
    EXPECT_EQ(buffer.data(),
        QByteArray("VOXA_0101")
            + hex("050000000000000040"
                  "03"
                  "0301000000"
                  "01"
                  "0609000000")
            + "Etikett 1" + hex("00"));
    // mid(9) drops the 9 magic bytes, so the seed holds only tagged values.
    seed(QStringLiteral("document-skeleton"), TypedEncoding::Current, buffer.data().mid(9));
}
