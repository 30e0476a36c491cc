#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

// The program's settings store: sections of named values, every value kept as
// text (integers in decimal, booleans as "1"/"0", floating-point numbers with
// up to 15 significant digits and a decimal point, whatever the user's
// language, so that a value written in one language reads the same in any
// other; a decimal comma that older versions wrote is still read). Sections
// nest like registry keys: "Druckoption\HP" lies below "Druckoption", and the
// empty section is the base key itself.
//
// Nothing is cached: each read opens the file, each write replaces it
// atomically, so a value written is what the next read returns, also from
// another instance of the program. Reads never create anything; a missing
// value, or one that does not parse as the requested type, yields the
// caller's default.
class TNZRegIniFile
{
public:
    explicit TNZRegIniFile(QString fileName);

    // $XDG_CONFIG_HOME/Korvalind/Rondisc.ini
    static QString userFileName();

    const QString &fileName() const { return m_fileName; }

    bool ReadBool(const QString &section, const QString &name, bool defaultValue) const;
    int ReadInteger(const QString &section, const QString &name, int defaultValue) const;
    double ReadFloat(const QString &section, const QString &name, double defaultValue) const;
    QString ReadString(const QString &section, const QString &name, const QString &defaultValue) const;
    // The names of all values of the section, in the order they were written.
    QStringList ReadSection(const QString &section) const;

    // Each write answers whether the file now holds the value.
    bool WriteBool(const QString &section, const QString &name, bool value);
    bool WriteInteger(const QString &section, const QString &name, int value);
    bool WriteFloat(const QString &section, const QString &name, double value);
    bool WriteString(const QString &section, const QString &name, const QString &value);
    bool DeleteKey(const QString &section, const QString &name);
    // Deletes the section with every section nested below it.
    bool EraseSection(const QString &section);

    // The number format of every number the program stores (settings, file
    // texts): the C locale without digit grouping, the same in every language.
    static QLocale numberLocale();
    // A stored number: the fixed format, or one decimal comma in place of
    // the point as older versions wrote it under a language that uses one.
    static std::optional<double> parseStoredNumber(const QString &text);
    // The format of numbers shown to and typed by the user: the user's locale
    // without digit grouping.
    static QLocale displayLocale();

private:
    template<typename Change> bool modify(Change change);

    QString m_fileName;
};

// The process-wide settings store: the one installed by the program at
// start-up (see SettingsInstallation), else one on the user's settings file,
// created on first use.
TNZRegIniFile &Settings();

// Makes |settings| the store that Settings() answers while this object lives.
class SettingsInstallation
{
public:
    explicit SettingsInstallation(TNZRegIniFile &settings);
    ~SettingsInstallation();
    SettingsInstallation(const SettingsInstallation &) = delete;
    SettingsInstallation &operator=(const SettingsInstallation &) = delete;

private:
    TNZRegIniFile *m_previous;
};
