/*
 * Byte-level reading and writing on a QIODevice, where every failure becomes a StreamError. Typed
 * helpers turn values into fixed-size little-endian byte arrays and pass them through writeBytes
 * and readInto. Strings are Windows-1252 blocks, and blocks are a 4-byte count followed by
 * readBytes. readBytes checks the count against remaining() on random-access devices before
 * allocating. Sequential devices are read in 64 KiB pieces, so a corrupt count cannot allocate
 * more than one piece beyond the data that actually arrives.
 */
#include "core/stream/RawStream.h"

#include "core/stream/StreamError.h"
#include "platform/Cp1252.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace RawStream {
namespace {

// Sequential devices cannot say how much is left, so big reads from them
// grow the result piece by piece instead of trusting the stored length.
constexpr qint64 kSequentialChunk = 64 * 1024;

} // namespace

qint64 remaining(const QIODevice &stream)
{
    if (stream.isSequential())
        return -1;
    // The result is clamped at 0 when the position lies past the end, so size 100 at position 120
    // reports 0 left, not -20.
    return std::max<qint64>(0, stream.size() - stream.pos());
}

void writeBytes(QIODevice &stream, QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    // A short write counts as failure just like -1 does; nothing tells how many bytes the device
    // kept.
    if (stream.write(bytes.data(), bytes.size()) != bytes.size())
        throw StreamError::writeFailed();
}

void readInto(QIODevice &stream, char *buffer, qint64 count)
{
    // Pipes and sockets may hand out less than asked while more is coming;
    // only a read that yields nothing means the data has ended.
    while (count > 0) {
        const qint64 got = stream.read(buffer, count);
        // Both 0 (no more data) and -1 (error) end the loop with truncated(), after any earlier
        // partial reads have already been consumed.
        if (got <= 0)
            throw StreamError::truncated();
        buffer += got;
        count -= got;
    }
}

QByteArray readBytes(QIODevice &stream, qint64 count)
{
    if (count < 0)
        throw StreamError::invalidLength(count);
    const qint64 left = remaining(stream);
    if (left >= 0) {
        if (count > left)
            throw StreamError::truncated();
        // Left uninitialised because readInto either fills every byte or throws.
        QByteArray bytes(count, Qt::Uninitialized);
        readInto(stream, bytes.data(), count);
        return bytes;
    }
    QByteArray bytes;
    while (bytes.size() < count) {
        // For example, 150000 bytes from a pipe are read as 65536, 65536 and 18928 bytes.
        const qint64 piece = std::min(kSequentialChunk, count - bytes.size());
        const qsizetype at = bytes.size();
        bytes.resize(at + piece);
        readInto(stream, bytes.data() + at, piece);
    }
    return bytes;
}

} // namespace RawStream

void StreamWriteByte(QIODevice &stream, quint8 value)
{
    // Values above 127 become negative chars, but the bit pattern and so the written byte stay the
    // same.
    const char byte = char(value);
    RawStream::writeBytes(stream, QByteArrayView(&byte, 1));
}

quint8 StreamReadByte(QIODevice &stream)
{
    char byte = 0;
    RawStream::readInto(stream, &byte, 1);
    return quint8(byte);
}

namespace {

template<typename T> void WriteLittleEndian(QIODevice &stream, T value)
{
    char bytes[sizeof(T)];
    // This gives the same byte order whatever the host's endianness.
    qToLittleEndian(value, bytes);
    RawStream::writeBytes(stream, QByteArrayView(bytes, sizeof(T)));
}

template<typename T> T ReadLittleEndian(QIODevice &stream)
{
    char bytes[sizeof(T)];
    RawStream::readInto(stream, bytes, sizeof(T));
    return qFromLittleEndian<T>(bytes);
}

} // namespace

void StreamWriteInt(QIODevice &stream, qint32 value)
{
    WriteLittleEndian(stream, value);
}

qint32 StreamReadInt(QIODevice &stream)
{
    return ReadLittleEndian<qint32>(stream);
}

void StreamWriteDouble(QIODevice &stream, double value)
{
    WriteLittleEndian(stream, value);
}

double StreamReadDouble(QIODevice &stream)
{
    return ReadLittleEndian<double>(stream);
}

void StreamWriteBool(QIODevice &stream, bool value)
{
    StreamWriteByte(stream, value ? 1 : 0);
}

bool StreamReadBool(QIODevice &stream)
{
    return StreamReadByte(stream) != 0;
}

void StreamWriteSingle(QIODevice &stream, float value)
{
    // Stores the float's exact bits as a 4-byte integer, so NaN payloads and negative zero survive
    // a round trip.
    StreamWriteInt(stream, std::bit_cast<qint32>(value));
}

float StreamReadSingle(QIODevice &stream)
{
    return std::bit_cast<float>(StreamReadInt(stream));
}

void StreamWriteString(QIODevice &stream, const QString &text)
{
    StreamWriteBlock(stream, Cp1252::fromUnicode(text));
}

QString StreamReadString(QIODevice &stream)
{
    return Cp1252::toUnicode(StreamReadBlock(stream));
}

void StreamWriteBlock(QIODevice &stream, QByteArrayView block)
{
    // The length must fit the signed 4-byte prefix that readers parse with StreamReadInt.
    if (block.size() > std::numeric_limits<qint32>::max())
        throw StreamError::invalidLength(block.size());
    StreamWriteInt(stream, qint32(block.size()));
    RawStream::writeBytes(stream, block);
}

QByteArray StreamReadBlock(QIODevice &stream)
{
    const qint32 length = StreamReadInt(stream);
    // A negative prefix is reported with the stored value before any read of the payload.
    if (length < 0)
        throw StreamError::invalidLength(length);
    return RawStream::readBytes(stream, length);
}
