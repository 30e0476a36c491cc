#include "io/CompoundFileError.h"

#include "core/localisation/Localizer.h"

CompoundFileError CompoundFileError::cannotOpen(const QString &fileName, const QString &reason)
{
    return CompoundFileError(FormatText(QStringLiteral("IDS_CFOPEN"), {fileName, reason}));
}

CompoundFileError CompoundFileError::wrongSize()
{
    return CompoundFileError(QStringLiteral("Stream is not a compound file: wrong size"));
}

CompoundFileError CompoundFileError::headerInvalid()
{
    return CompoundFileError(QStringLiteral("Stream is not a compound file: header invalid"));
}

CompoundFileError CompoundFileError::damaged()
{
    return CompoundFileError(GetText(QStringLiteral("IDS_CFDAMAGED")));
}

CompoundFileError CompoundFileError::full()
{
    return CompoundFileError(GetText(QStringLiteral("IDS_CFFULL")));
}

CompoundFileError CompoundFileError::nameNotStorable(const QString &name)
{
    return CompoundFileError(FormatText(QStringLiteral("IDS_CFNAME"), {name}));
}

CompoundFileError CompoundFileError::invalidHandle(const char *operation)
{
    return CompoundFileError(
        QStringLiteral("TKVCompoundFile.%1: parent is not valid handle").arg(QLatin1StringView(operation)));
}
