/*
 * Tests the untagged stream helpers, which write and read bytes, 32-bit integers, floats,
 * length-prefixed strings and length-prefixed blocks on a QIODevice in little-endian order.
 * written() runs a writer into a QBuffer so the output can be compared byte for byte, and the same
 * values are then read back in order. Each read must leave the device just after its value. Reads
 * that run out of data or meet a negative or impossible length throw StreamError, also on a
 * sequential device that hands out data a few bytes at a time, and a write the device refuses
 * throws too.
 */
#include "core/stream/RawStream.h"

#include "core/stream/StreamError.h"
#include "support/QtPrinters.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Runs the writer against a fresh write-only buffer and returns everything it wrote.
QByteArray written(const std::function<void(QIODevice &)> &write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    return buffer.data();
}

// A device that can neither seek nor tell its size and hands out at most a few
// bytes per read, as a pipe or socket does.
class TrickleDevice : public QIODevice
{
public:
    explicit TrickleDevice(QByteArray data)
        : m_data(std::move(data))
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    // Adds what QIODevice has already buffered to the bytes not yet handed out, so the total stays
    // right after the base class has read ahead.
    qint64 bytesAvailable() const override { return m_data.size() - m_at + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *out, qint64 max) override
    {
        // At most 7 bytes per call, so any value longer than that, such as the 200000-byte block
        // below, takes many reads.
        const qint64 n = std::min<qint64>({ max, 7, m_data.size() - m_at });
        std::memcpy(out, m_data.constData() + m_at, size_t(n));
        m_at += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_at = 0;
};

} // namespace

TEST(RawStream, WritesUntaggedLittleEndianValues)
{
    EXPECT_EQ(written([](QIODevice &s) { StreamWriteByte(s, 0xAB); }), QByteArray("\xAB"));
    // The lowest byte comes first, so 0x01020304 is written as 04 03 02 01, and -2 in two's
    // complement is FE FF FF FF.
    EXPECT_EQ(written([](QIODevice &s) { StreamWriteInt(s, 0x01020304); }), QByteArray("\x04\x03\x02\x01"));
    EXPECT_EQ(written([](QIODevice &s) { StreamWriteInt(s, -2); }), QByteArray("\xFE\xFF\xFF\xFF"));
    // 1.0f has the single-precision bits 0x3F800000, also lowest byte first; the length 4 keeps
    // the leading zero bytes in the expected array.
    EXPECT_EQ(written([](QIODevice &s) { StreamWriteSingle(s, 1.0f); }), QByteArray("\x00\x00\x80\x3F", 4));
    // Windows-1252: the euro sign is one byte, 0x80; no terminator.
    EXPECT_EQ(written([](QIODevice &s) { StreamWriteString(s, QStringLiteral(u"A€")); }),
        QByteArray("\x02\x00\x00\x00"
                   "A\x80",
            6));
    // An empty string is just its zero length, four zero bytes.
    EXPECT_EQ(written([](QIODevice &s) { StreamWriteString(s, QString()); }), QByteArray(4, '\0'));
    // A block is its length, 3, as a four-byte integer, followed by the bytes unchanged.
    EXPECT_EQ(written([](QIODevice &s) { StreamWriteBlock(s, QByteArray("xyz")); }),
        QByteArray("\x03\x00\x00\x00xyz", 7));
}

TEST(RawStream, ValuesRoundTripAndLeaveTheStreamAfterThem)
{
    const QByteArray bytes = written([](QIODevice &s) {
        StreamWriteByte(s, 200);
        // The smallest qint32 and -0.15625f, which a float holds exactly, so the round trip can be
        // checked with plain equality.
        StreamWriteInt(s, std::numeric_limits<qint32>::min());
        StreamWriteSingle(s, -0.15625f);
        // Every character here, € included, has a one-byte form in the encoding the helpers use,
        // so the text comes back unchanged.
        StreamWriteString(s, QStringLiteral(u"Größe ÄÖÜ ß €"));
        StreamWriteBlock(s, QByteArray("\x00\x01\x02", 3));
        StreamWriteString(s, QString());
        StreamWriteInt(s, 77);
    });
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(StreamReadByte(buffer), 200);
    EXPECT_EQ(StreamReadInt(buffer), std::numeric_limits<qint32>::min());
    EXPECT_EQ(StreamReadSingle(buffer), -0.15625f);
    EXPECT_EQ(StreamReadString(buffer), QStringLiteral(u"Größe ÄÖÜ ß €"));
    EXPECT_EQ(StreamReadBlock(buffer), QByteArray("\x00\x01\x02", 3));
    EXPECT_EQ(StreamReadString(buffer), QString());
    EXPECT_EQ(StreamReadInt(buffer), 77);
    // Every read stopped after its own value, which leaves nothing behind the final int.
    EXPECT_TRUE(buffer.atEnd());
}

TEST(RawStream, RefusesTruncatedInputAndImpossibleLengths)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        std::function<void(QIODevice &)> read;
    };
    // Short data for each fixed-size read, a string that claims 5 bytes but has 2, a length field
    // of only 2 bytes, a length of FF FF FF FF, which is -1, and a block that claims 0x7FFFFFFF
    // bytes.
    const Case cases[] = {
        { "byte from nothing", {},
            [](QIODevice &s) {
                StreamReadByte(s);
            } },
        { "int from three bytes", QByteArray("\x01\x02\x03"),
            [](QIODevice &s) {
                StreamReadInt(s);
            } },
        { "single from two bytes", QByteArray("\x01\x02"),
            [](QIODevice &s) {
                StreamReadSingle(s);
            } },
        { "string cut short",
            QByteArray("\x05\x00\x00\x00"
                       "ab",
                6),
            [](QIODevice &s) {
                StreamReadString(s);
            } },
        { "string length cut", QByteArray("\x05\x00", 2),
            [](QIODevice &s) {
                StreamReadString(s);
            } },
        { "negative string length",
            QByteArray("\xFF\xFF\xFF\xFF"
                       "abcd"),
            [](QIODevice &s) {
                StreamReadString(s);
            } },
        // 2 GiB claimed by a block of four bytes: refused before any allocation.
        { "huge block",
            QByteArray("\xFF\xFF\xFF\x7F"
                       "abcd"),
            [](QIODevice &s) {
                StreamReadBlock(s);
            } },
    };
    for (const Case &c : cases) {
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        // Each case reads from a fresh buffer, so one failure cannot leave a position behind for
        // the next case.
        EXPECT_THROW(c.read(buffer), StreamError) << c.name;
    }
}

TEST(RawStream, SequentialDevicesAreReadInPiecesAndStillBounded)
{
    QByteArray big(200000, 'q');
    QByteArray stored = written([&](QIODevice &s) { StreamWriteBlock(s, big); });
    TrickleDevice whole(stored);
    // 200000 bytes that arrive 7 at a time must still come back whole.
    EXPECT_EQ(StreamReadBlock(whole), big);

    // The device cannot say what remains, so the claimed 2 GiB must fail when
    // the data runs out, not by reserving 2 GiB first.
    TrickleDevice lying(QByteArray("\xFF\xFF\xFF\x7F") + QByteArray(1000, 'x'));
    EXPECT_THROW(StreamReadBlock(lying), StreamError);
}

TEST(RawStream, AFailedWriteThrows)
{
    QByteArray target;
    QBuffer readOnly(&target);
    readOnly.open(QIODevice::ReadOnly);
    // A read-only QBuffer refuses the write, and the helper turns the refusal into StreamError.
    EXPECT_THROW(StreamWriteInt(readOnly, 1), StreamError);
}
