/*
 * Builds the messages of the compound-file errors. Some messages come from localized texts looked
 * up by key, with the file name, the reason or the entry name filled in. The others are fixed
 * English texts. Each factory returns the error by value for the caller to throw.
 */
#include "io/CompoundFileError.h"

#include "core/localisation/Localizer.h"

CompoundFileError CompoundFileError::CannotOpen(const QString &fileName, const QString &reason)
{
    return CompoundFileError(FormatText(QStringLiteral("IDS_CFOPEN"), {fileName, reason}));
}

CompoundFileError CompoundFileError::WrongSize()
{
    return CompoundFileError(QStringLiteral("Stream is not a compound file: wrong size"));
}

CompoundFileError CompoundFileError::HeaderInvalid()
{
    return CompoundFileError(QStringLiteral("Stream is not a compound file: header invalid"));
}

CompoundFileError CompoundFileError::Damaged()
{
    return CompoundFileError(GetText(QStringLiteral("IDS_CFDAMAGED")));
}

CompoundFileError CompoundFileError::Full()
{
    return CompoundFileError(GetText(QStringLiteral("IDS_CFFULL")));
}

CompoundFileError CompoundFileError::NameNotStorable(const QString &name)
{
    return CompoundFileError(FormatText(QStringLiteral("IDS_CFNAME"), {name}));
}

CompoundFileError CompoundFileError::InvalidHandle(const char *operation)
{
    // The operation name is a C string taken as Latin-1. For example, "AddFolder" gives
    // "TKVCompoundFile.AddFolder: parent is not valid handle".
    return CompoundFileError(
        QStringLiteral("TKVCompoundFile.%1: parent is not valid handle").arg(QLatin1StringView(operation)));
}
