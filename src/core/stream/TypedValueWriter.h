#pragma once

#include "core/stream/TypedValue.h"

#include <QByteArrayView>
#include <QString>

class QIODevice;

// Writes typed values (tag byte, then payload, little-endian) and untagged
// structure bytes to a device it does not own. Failed writes throw
// StreamError. Strings are stored as Windows-1252; characters the code page
// lacks become '?', so callers that must warn check Cp1252::canEncode first.
class TypedValueWriter
{
public:
    explicit TypedValueWriter(QIODevice &device, TypedEncoding encoding = TypedEncoding::Current);

    QIODevice &device() const { return m_device; }
    TypedEncoding encoding() const { return m_encoding; }

    // One untagged byte: a structure marker or a figure tag.
    void WriteRaw(quint8 value);

    void WriteBoolean(bool value);
    // In the compact encoding the value must fit 16 bits, else StreamError.
    void WriteInteger(qint32 value);
    void WriteLongint(qint32 value);
    void WriteSingle(float value);
    void WriteDouble(double value);
    // In the compact encoding at most 255 bytes, else StreamError.
    void WriteString(const QString &text);
    // Tag 8 and the bytes, without their count: the reader must already know
    // it, so callers store it before as a Longint.
    void WriteStream(QByteArrayView bytes);

private:
    void writeTag(TypedValueTag tag);

    QIODevice &m_device;
    TypedEncoding m_encoding;
};
