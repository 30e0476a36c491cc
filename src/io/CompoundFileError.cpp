#include "io/CompoundFileError.h"

CompoundFileError CompoundFileError::cannotOpen(const QString &fileName, const QString &reason)
{
    return CompoundFileError(QStringLiteral("The file %1 could not be opened: %2").arg(fileName, reason));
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
    return CompoundFileError(QStringLiteral("The compound file is damaged: its sector links are invalid."));
}

CompoundFileError CompoundFileError::full()
{
    return CompoundFileError(QStringLiteral("The compound file is full: it holds at most 65534 sectors."));
}

CompoundFileError CompoundFileError::nameNotStorable(const QString &name)
{
    return CompoundFileError(
        QStringLiteral("The name \"%1\" cannot be stored in a compound file: it must be at most "
                       "255 characters of the Windows-1252 code page.")
            .arg(name));
}

CompoundFileError CompoundFileError::invalidHandle(const char *operation)
{
    return CompoundFileError(
        QStringLiteral("TKVCompoundFile.%1: parent is not valid handle").arg(QLatin1StringView(operation)));
}
