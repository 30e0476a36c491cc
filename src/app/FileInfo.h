#pragma once

#include <QString>
#include <QtGlobal>

// The program's version: major, minor, third part and build, each 0..255 as
// the version texts show them.
struct TProjVersion
{
    quint8 vv = 0;
    quint8 rr = 0;
    quint8 mm = 0;
    quint8 pp = 0;

    // "Version 1.00": the splash window and the Version setting.
    QString ShortText() const;
    // "Version 1.00.0000 Build 0000": the About dialog.
    QString LongText() const;
};

// The version of the running program, from the project version the build
// was configured with.
class TFileInfo
{
public:
    static const TFileInfo &Instance();

    const TProjVersion &Version() const { return m_version; }

private:
    TFileInfo();
    TProjVersion m_version;
};
