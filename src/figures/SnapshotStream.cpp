/*
 * Adds the two value kinds the raw stream routines lack: a double goes out as eight little-endian
 * bytes, a Boolean as one byte 1 or 0, and any nonzero byte reads back as true.
 */
#include "figures/SnapshotStream.h"

#include "core/stream/RawStream.h"

#include <QtEndian>

#include <cstring>

void StreamWriteDouble(QIODevice &stream, double value)
{
    char bytes[8];
    qToLittleEndian(value, bytes);
    RawStream::writeBytes(stream, QByteArrayView(bytes, 8));
}

double StreamReadDouble(QIODevice &stream)
{
    char bytes[8];
    RawStream::readInto(stream, bytes, 8);
    return qFromLittleEndian<double>(bytes);
}

void StreamWriteBool(QIODevice &stream, bool value)
{
    StreamWriteByte(stream, value ? 1 : 0);
}

bool StreamReadBool(QIODevice &stream)
{
    return StreamReadByte(stream) != 0;
}
