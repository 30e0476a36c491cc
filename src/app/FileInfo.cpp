/*
 * Turns the build's configured version numbers into one lazily built TProjVersion and formats them
 * as short and long texts.
 */
#include "app/FileInfo.h"

#include <algorithm>

namespace {

quint8 part(long long value)
{
    // Clamps into a byte: 300 becomes 255 and −1 becomes 0 instead of wrapping.
    return quint8(std::clamp(value, 0LL, 255LL));
}

} // namespace

QString TProjVersion::ShortText() const
{
    // The minor part is padded to two digits: 1 and 0 give "Version 1.00".
    return QStringLiteral("Version %1.%2").arg(vv).arg(rr, 2, 10, QLatin1Char('0'));
}

QString TProjVersion::LongText() const
{
    return QStringLiteral("Version %1.%2.%3 Build %4")
        .arg(vv)
        .arg(rr, 2, 10, QLatin1Char('0'))
        .arg(mm, 4, 10, QLatin1Char('0'))
        .arg(pp, 4, 10, QLatin1Char('0'));
}

const TFileInfo &TFileInfo::Instance()
{
    // Built on first call; a function-local static is initialised exactly once.
    static const TFileInfo info;
    return info;
}

TFileInfo::TFileInfo()
{
    m_version.vv = part(RONDISC_VERSION_MAJOR);
    m_version.rr = part(RONDISC_VERSION_MINOR);
    m_version.mm = part(RONDISC_VERSION_PATCH);
    m_version.pp = part(RONDISC_VERSION_BUILD);
}
