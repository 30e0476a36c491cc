/*
 * Maps a FileFault to one localized sentence, looked up by a fixed text key, and builds the
 * two-line message shown for file failures: a formatted "what happened" line, then the reason.
 */
#include "core/localisation/FileFaultText.h"

#include "core/localisation/Localizer.h"

#include <QDir>

QString FileFaultText(FileFault fault)
{
    switch (fault) {
    case FileFault::None:
        return {};
    case FileFault::DiskFull:
        return GetText(QStringLiteral("IDS_FAULTDISKFULL"));
    case FileFault::NoPermission:
        return GetText(QStringLiteral("IDS_FAULTPERMISSION"));
    case FileFault::ReadOnlyFileSystem:
        return GetText(QStringLiteral("IDS_FAULTREADONLYFS"));
    case FileFault::FolderMissing:
        return GetText(QStringLiteral("IDS_FAULTNOFOLDER"));
    case FileFault::NotFound:
        return GetText(QStringLiteral("IDS_FAULTNOTFOUND"));
    case FileFault::NotRegular:
        return GetText(QStringLiteral("IDS_FAULTNOTREGULAR"));
    case FileFault::NoReader:
        return GetText(QStringLiteral("IDS_FAULTNOREADER"));
    case FileFault::Incomplete:
        return GetText(QStringLiteral("IDS_FAULTINCOMPLETE"));
    case FileFault::Other:
        // Other, and any value not listed above, falls through to the generic text after the
        // switch.
        break;
    }
    return GetText(QStringLiteral("IDS_FAULTOTHER"));
}

QString FileFaultMessage(const QString &key, const QString &fileName, FileFault fault)
{
    // The file name is passed in native form as the pattern's first argument.
    const QString what = FormatText(key, { QDir::toNativeSeparators(fileName) });
    const QString why = FileFaultText(fault);
    // FileFault::None gives an empty reason, so the message stays a single line.
    return why.isEmpty() ? what : what + QLatin1Char('\n') + why;
}
