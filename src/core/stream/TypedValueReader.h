#pragma once

#include "core/stream/StreamError.h"
#include "core/stream/TypedValue.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// A typed value whose tag byte is not the one the reader expected.
class TypedValueError : public StreamError
{
public:
    TypedValueError(QString text, TypedValueTag expected, quint8 found)
        : StreamError(std::move(text))
        , m_expected(expected)
        , m_found(found)
    { }

    TypedValueTag expected() const { return m_expected; }
    quint8 found() const { return m_found; }

private:
    TypedValueTag m_expected;
    quint8 m_found;
};

// Reads the typed values TypedValueWriter writes, in either encoding, from a
// device it does not own. A device that ends early, a negative length or one
// beyond what remains throws StreamError; nothing larger than the rest of the
// device is allocated.
//
// A wrong tag throws TypedValueError unless a mismatch handler is set: then
// the handler gets the message, only the tag byte is consumed and the read
// returns the type's default (false, 0, empty), so a tolerant loader can go on.
class TypedValueReader
{
public:
    using MismatchHandler = std::function<void(const QString &message)>;

    explicit TypedValueReader(QIODevice &device, TypedEncoding encoding = TypedEncoding::Current);

    QIODevice &device() const { return m_device; }
    TypedEncoding encoding() const { return m_encoding; }
    void setEncoding(TypedEncoding encoding) { m_encoding = encoding; }
    void setMismatchHandler(MismatchHandler handler) { m_onMismatch = std::move(handler); }

    bool atEnd() const;

    // Depth of nested records being read (groups in groups), kept by the
    // readers of nesting records so a damaged file cannot nest without end.
    int NestingDepth = 0;

    // One untagged byte: a structure marker or a figure tag.
    quint8 ReadRaw();

    bool ReadBoolean();
    qint32 ReadInteger();
    qint32 ReadLongint();
    float ReadSingle();
    // Any bit pattern is accepted, NaN and infinities included.
    double ReadDouble();
    QString ReadString();
    // Tag 8, then exactly |count| bytes (the count the caller read before).
    QByteArray ReadStream(qint64 count);

private:
    // False when the tag was wrong and the handler chose to go on.
    bool expectTag(TypedValueTag tag);

    QIODevice &m_device;
    TypedEncoding m_encoding;
    MismatchHandler m_onMismatch;
};
