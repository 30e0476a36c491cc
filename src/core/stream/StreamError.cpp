/*
 * Builds the StreamError variants with fixed English messages. invalidLength and valueOutOfRange
 * put the offending number into the text through QString::arg.
 */
#include "core/stream/StreamError.h"

StreamError StreamError::truncated()
{
    // The wording blames file damage, since a read error surfaces through this function.
    return StreamError(QStringLiteral("The data ends unexpectedly; the file is probably damaged."));
}

StreamError StreamError::writeFailed()
{
    return StreamError(QStringLiteral("The data could not be written."));
}

StreamError StreamError::invalidLength(qint64 length)
{
    return StreamError(
        QStringLiteral("The data holds an invalid length (%1); the file is probably damaged.").arg(length));
}

StreamError StreamError::valueOutOfRange(qint64 value)
{
    return StreamError(QStringLiteral("The value %1 cannot be stored in this file format.").arg(value));
}
