#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QIODevice;

// Untagged little-endian values as fills, contours, track tables and directory
// listings store them inside their own records, and as figure snapshots use them. Every read throws StreamError
// when the device ends early; a stored length is checked against what remains
// of the device before anything of that size is allocated.
//
// Strings are Windows-1252 bytes behind a 4-byte length, without terminator;
// characters outside the code page become '?' (check Cp1252::canEncode first
// where the user must be told). Blocks are a 4-byte byte count and the bytes.

void StreamWriteByte(QIODevice &stream, quint8 value);
quint8 StreamReadByte(QIODevice &stream);

void StreamWriteInt(QIODevice &stream, qint32 value);
qint32 StreamReadInt(QIODevice &stream);

void StreamWriteSingle(QIODevice &stream, float value);
float StreamReadSingle(QIODevice &stream);

// 8 bytes IEEE; one byte, 0 false, anything else true.
void StreamWriteDouble(QIODevice &stream, double value);
double StreamReadDouble(QIODevice &stream);
void StreamWriteBool(QIODevice &stream, bool value);
bool StreamReadBool(QIODevice &stream);

void StreamWriteString(QIODevice &stream, const QString &text);
QString StreamReadString(QIODevice &stream);

void StreamWriteBlock(QIODevice &stream, QByteArrayView block);
QByteArray StreamReadBlock(QIODevice &stream);

// The byte-level primitives the routines above are made of, shared with the
// typed values of the design file and the compound file.
namespace RawStream {

// Bytes left between the position and the end, or -1 when a sequential
// device cannot tell.
qint64 remaining(const QIODevice &stream);

// Writes every byte or throws StreamError.
void writeBytes(QIODevice &stream, QByteArrayView bytes);

// Reads exactly |count| bytes or throws StreamError. A count beyond what a
// random-access device still holds fails before allocating; a sequential
// device is read in bounded chunks, so memory grows only with data received.
QByteArray readBytes(QIODevice &stream, qint64 count);

// Reads exactly |count| bytes into |buffer| or throws StreamError.
void readInto(QIODevice &stream, char *buffer, qint64 count);

} // namespace RawStream
