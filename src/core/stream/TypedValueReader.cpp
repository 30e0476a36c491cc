/*
 * Reads tag-prefixed values. Each Read method first checks the tag through expectTag, then reads
 * the payload in the width the encoding selects. Only Integer and String differ between encodings.
 * With a mismatch handler, a wrong tag turns into a default return value instead of a thrown
 * TypedValueError. Device ends and bad lengths still throw StreamError either way.
 */
#include "core/stream/TypedValueReader.h"

#include "core/stream/RawStream.h"
#include "platform/Cp1252.h"

#include <QIODevice>
#include <QtEndian>

#include <bit>

namespace {

// The text given to the handler or carried by TypedValueError, named after the expected tag.
QString mismatchText(TypedValueTag tag)
{
    switch (tag) {
    case TypedValueTag::Boolean:
        return QStringLiteral("No Boolean");
    case TypedValueTag::Integer:
        return QStringLiteral("no Integer Found");
    case TypedValueTag::Longint:
        return QStringLiteral("no Longint found");
    case TypedValueTag::Single:
        return QStringLiteral("no Single found");
    case TypedValueTag::Double:
        return QStringLiteral("no Double found");
    case TypedValueTag::String:
        return QStringLiteral("no String found");
    case TypedValueTag::Stream:
        return QStringLiteral("no Stream found");
    }
    // Reached only for a value outside the declared enumerators.
    return {};
}

} // namespace

TypedValueReader::TypedValueReader(QIODevice &device, TypedEncoding encoding)
    : m_device(device)
    , m_encoding(encoding)
{ }

bool TypedValueReader::atEnd() const
{
    return m_device.atEnd();
}

bool TypedValueReader::expectTag(TypedValueTag tag)
{
    // The tag byte is consumed whether or not it matches.
    const quint8 found = StreamReadByte(m_device);
    if (found == quint8(tag))
        return true;
    const QString text = mismatchText(tag);
    if (!m_onMismatch)
        throw TypedValueError(text, tag, found);
    // The payload is not skipped, so the next read starts at the byte after the wrong tag.
    m_onMismatch(text);
    return false;
}

quint8 TypedValueReader::ReadRaw()
{
    return StreamReadByte(m_device);
}

bool TypedValueReader::ReadBoolean()
{
    if (!expectTag(TypedValueTag::Boolean))
        return false;
    return StreamReadByte(m_device) != 0;
}

qint32 TypedValueReader::ReadInteger()
{
    if (!expectTag(TypedValueTag::Integer))
        return 0;
    if (m_encoding == TypedEncoding::Current)
        return StreamReadInt(m_device);
    char bytes[2];
    RawStream::readInto(m_device, bytes, 2);
    // Sign-extended, so bytes FF FF give -1, not 65535.
    return qFromLittleEndian<qint16>(bytes);
}

qint32 TypedValueReader::ReadLongint()
{
    if (!expectTag(TypedValueTag::Longint))
        return 0;
    return StreamReadInt(m_device);
}

float TypedValueReader::ReadSingle()
{
    if (!expectTag(TypedValueTag::Single))
        return 0;
    return StreamReadSingle(m_device);
}

double TypedValueReader::ReadDouble()
{
    if (!expectTag(TypedValueTag::Double))
        return 0;
    char bytes[8];
    RawStream::readInto(m_device, bytes, 8);
    // Read as an integer and bit-cast, so the double comes back with exactly the stored bits.
    return std::bit_cast<double>(qFromLittleEndian<quint64>(bytes));
}

QString TypedValueReader::ReadString()
{
    if (!expectTag(TypedValueTag::String))
        return {};
    if (m_encoding == TypedEncoding::Current)
        return StreamReadString(m_device);
    // A compact string holds 0 to 255 bytes, so readBytes can never be asked for more.
    const quint8 length = StreamReadByte(m_device);
    return Cp1252::toUnicode(RawStream::readBytes(m_device, length));
}

QByteArray TypedValueReader::ReadStream(qint64 count)
{
    // A negative count is checked before the tag, so it throws even with a handler set and
    // consumes nothing.
    if (count < 0)
        throw StreamError::invalidLength(count);
    if (!expectTag(TypedValueTag::Stream))
        return {};
    return RawStream::readBytes(m_device, count);
}
