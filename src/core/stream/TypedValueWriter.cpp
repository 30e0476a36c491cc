/*
 * Writes tag-prefixed values whose payload width depends on the encoding, mirroring
 * TypedValueReader. Every write goes through the RawStream routines, which throw StreamError on a
 * short write. In the compact encoding, range checks run before the tag is written. A value that
 * does not fit therefore throws without leaving a stray tag byte on the device.
 */
#include "core/stream/TypedValueWriter.h"

#include "core/stream/RawStream.h"
#include "core/stream/StreamError.h"
#include "platform/Cp1252.h"

#include <QIODevice>
#include <QtEndian>

#include <bit>
#include <limits>

TypedValueWriter::TypedValueWriter(QIODevice &device, TypedEncoding encoding)
    : m_device(device)
    , m_encoding(encoding)
{ }

void TypedValueWriter::writeTag(TypedValueTag tag)
{
    StreamWriteByte(m_device, quint8(tag));
}

void TypedValueWriter::WriteRaw(quint8 value)
{
    StreamWriteByte(m_device, value);
}

void TypedValueWriter::WriteBoolean(bool value)
{
    writeTag(TypedValueTag::Boolean);
    StreamWriteByte(m_device, value ? 1 : 0);
}

void TypedValueWriter::WriteInteger(qint32 value)
{
    if (m_encoding == TypedEncoding::Current) {
        writeTag(TypedValueTag::Integer);
        StreamWriteInt(m_device, value);
        return;
    }
    // For example, 40000 is rejected here: it needs more than the 16 bits a compact Integer has.
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw StreamError::valueOutOfRange(value);
    writeTag(TypedValueTag::Integer);
    char bytes[2];
    qToLittleEndian(qint16(value), bytes);
    RawStream::writeBytes(m_device, QByteArrayView(bytes, 2));
}

void TypedValueWriter::WriteLongint(qint32 value)
{
    writeTag(TypedValueTag::Longint);
    StreamWriteInt(m_device, value);
}

void TypedValueWriter::WriteSingle(float value)
{
    writeTag(TypedValueTag::Single);
    StreamWriteSingle(m_device, value);
}

void TypedValueWriter::WriteDouble(double value)
{
    writeTag(TypedValueTag::Double);
    char bytes[8];
    // Bit-cast to an integer so the written bytes are the double's exact IEEE pattern, NaN
    // included.
    qToLittleEndian(std::bit_cast<quint64>(value), bytes);
    RawStream::writeBytes(m_device, QByteArrayView(bytes, 8));
}

void TypedValueWriter::WriteString(const QString &text)
{
    const QByteArray bytes = Cp1252::fromUnicode(text);
    if (m_encoding == TypedEncoding::Current) {
        writeTag(TypedValueTag::String);
        // A 4-byte byte count, then the Windows-1252 bytes, with no terminator.
        StreamWriteBlock(m_device, bytes);
        return;
    }
    // The limit is on encoded bytes, not characters; a 300-character text throws here before its
    // tag is written.
    if (bytes.size() > std::numeric_limits<quint8>::max())
        throw StreamError::valueOutOfRange(bytes.size());
    writeTag(TypedValueTag::String);
    StreamWriteByte(m_device, quint8(bytes.size()));
    RawStream::writeBytes(m_device, bytes);
}

void TypedValueWriter::WriteStream(QByteArrayView bytes)
{
    writeTag(TypedValueTag::Stream);
    // Only the tag precedes the bytes; the reader's ReadStream needs the count from the caller.
    RawStream::writeBytes(m_device, bytes);
}
