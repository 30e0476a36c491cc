#include "core/stream/StreamError.h"

#include "core/localisation/Localizer.h"

StreamError StreamError::truncated()
{
    return StreamError(GetText(QStringLiteral("IDS_STREAMTRUNCATED")));
}

StreamError StreamError::writeFailed()
{
    return StreamError(GetText(QStringLiteral("IDS_STREAMWRITEFAILED")));
}

StreamError StreamError::invalidLength(qint64 length)
{
    return StreamError(FormatText(QStringLiteral("IDS_STREAMINVALIDLENGTH"), {length}));
}

StreamError StreamError::valueOutOfRange(qint64 value)
{
    return StreamError(FormatText(QStringLiteral("IDS_STREAMVALUERANGE"), {value}));
}
