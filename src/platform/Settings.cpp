/*
 * Reads and writes named values in sections of an INI-style file, reading the whole file again
 * through SettingsFile on every call, so each read sees the file as it is now. Numbers are written
 * with the C locale and read back accepting a lone comma as the decimal point. Every writer goes
 * through modify(), which refuses while read-only mode is on, applies a change and writes only
 * when the change reports one. Settings() hands out the installed instance or a lazily made one on
 * the user's file; SettingsInstallation and SettingsReadOnlyScope save the previous global and
 * restore it on destruction, so they must nest.
 */
#include "platform/Settings.h"

#include "platform/SettingsFile.h"
#include "platform/SettingsReadOnly.h"

#include <QStandardPaths>

#include <cmath>
#include <memory>

namespace {

// Null unless a SettingsInstallation is alive; Settings() then falls back to the user file.
TNZRegIniFile *installedSettings = nullptr;
bool settingsReadOnly = false;

std::optional<QString> readValue(const QString &fileName, const QString &section, const QString &name)
{
    // An unreadable file gives nullopt, which every Read method turns into its default.
    const std::optional<SettingsFile> file = SettingsFile::read(fileName);
    if (!file)
        return std::nullopt;
    const SettingsFile::Section *s = file->section(section);
    const QString *value = s ? s->find(name) : nullptr;
    if (!value)
        return std::nullopt;
    return *value;
}

} // namespace

TNZRegIniFile::TNZRegIniFile(QString fileName)
    : m_fileName(std::move(fileName))
{ }

QString TNZRegIniFile::userFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1String("/Korvalind/Rondisc.ini");
}

QLocale TNZRegIniFile::numberLocale()
{
    QLocale locale = QLocale::c();
    // Without group separators, "1,234" fails to parse as a grouped number, which lets the comma
    // retry in parseStoredNumber read it as 1.234.
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

std::optional<double> TNZRegIniFile::parseStoredNumber(const QString &text)
{
    const QLocale locale = numberLocale();
    const QString trimmed = text.trimmed();
    bool ok = false;
    double value = locale.toDouble(trimmed, &ok);
    // Text with one comma and no point, e.g. "2,5", fails in the C locale and is retried as "2.5";
    // "1,2,3" or "1,5.0" stay rejected.
    if (!ok && trimmed.count(u',') == 1 && !trimmed.contains(u'.'))
        value = locale.toDouble(QString(trimmed).replace(u',', u'.'), &ok);
    // Infinite and NaN values give nullopt, so ReadFloat returns the caller's default instead.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QLocale TNZRegIniFile::displayLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

bool TNZRegIniFile::ReadBool(const QString &section, const QString &name, bool defaultValue) const
{
    // Any stored integer other than 0 reads as true; text that is not an integer gives the
    // default.
    return ReadInteger(section, name, defaultValue ? 1 : 0) != 0;
}

int TNZRegIniFile::ReadInteger(const QString &section, const QString &name, int defaultValue) const
{
    const std::optional<QString> text = readValue(m_fileName, section, name);
    if (!text)
        return defaultValue;
    bool ok = false;
    // Base 10 only: "0x10" is not read as 16 but gives the default.
    const int value = text->trimmed().toInt(&ok, 10);
    return ok ? value : defaultValue;
}

double TNZRegIniFile::ReadFloat(const QString &section, const QString &name, double defaultValue) const
{
    const std::optional<QString> text = readValue(m_fileName, section, name);
    if (!text)
        return defaultValue;
    return parseStoredNumber(*text).value_or(defaultValue);
}

QString TNZRegIniFile::ReadString(
    const QString &section, const QString &name, const QString &defaultValue) const
{
    return readValue(m_fileName, section, name).value_or(defaultValue);
}

QStringList TNZRegIniFile::ReadSection(const QString &section) const
{
    const std::optional<SettingsFile> file = SettingsFile::read(m_fileName);
    const SettingsFile::Section *s = file ? file->section(section) : nullptr;
    return s ? s->names() : QStringList();
}

template<typename Change> bool TNZRegIniFile::modify(Change change)
{
    if (SettingsReadOnlyScope::Active())
        return false;
    std::optional<SettingsFile> file = SettingsFile::read(m_fileName);
    // When the file cannot be read nothing is written and the call fails.
    if (!file)
        return false;
    // A change returning false means the file already holds the wanted state, which counts as
    // success without a write.
    if (!change(*file))
        return true; // nothing to change, nothing to write
    return file->write(m_fileName);
}

bool TNZRegIniFile::WriteString(const QString &section, const QString &name, const QString &value)
{
    // An empty name is refused before the file is read.
    if (name.isEmpty())
        return false;
    return modify([&](SettingsFile &file) {
        const SettingsFile::Section *existing = file.section(section);
        const QString *old = existing ? existing->find(name) : nullptr;
        // Writing an equal value reports no change, so the file is not rewritten.
        if (old && *old == value)
            return false;
        file.obtainSection(section).set(name, value);
        return true;
    });
}

bool TNZRegIniFile::WriteBool(const QString &section, const QString &name, bool value)
{
    return WriteString(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TNZRegIniFile::WriteInteger(const QString &section, const QString &name, int value)
{
    return WriteString(section, name, QString::number(value));
}

bool TNZRegIniFile::WriteFloat(const QString &section, const QString &name, double value)
{
    // 15 significant digits in the C locale, e.g. 0.1 becomes "0.1" and 2.5e-20 "2.5e-20",
    // readable back by parseStoredNumber whatever the user's locale.
    return WriteString(section, name, numberLocale().toString(value, 'g', 15));
}

bool TNZRegIniFile::DeleteKey(const QString &section, const QString &name)
{
    return modify([&](SettingsFile &file) {
        // A key in a missing section counts as nothing to change.
        if (!file.section(section))
            return false;
        return file.obtainSection(section).remove(name);
    });
}

bool TNZRegIniFile::EraseSection(const QString &section)
{
    return modify([&](SettingsFile &file) { return file.eraseSection(section); });
}

TNZRegIniFile &Settings()
{
    if (installedSettings)
        return *installedSettings;
    // Made on the first call without an installation and kept for the rest of the process.
    static const std::unique_ptr<TNZRegIniFile> userSettings
        = std::make_unique<TNZRegIniFile>(TNZRegIniFile::userFileName());
    return *userSettings;
}

SettingsInstallation::SettingsInstallation(TNZRegIniFile &settings)
    : m_previous(installedSettings)
{
    // The previous instance is restored by the destructor, so installations must end in reverse
    // order.
    installedSettings = &settings;
}

SettingsInstallation::~SettingsInstallation()
{
    installedSettings = m_previous;
}

SettingsReadOnlyScope::SettingsReadOnlyScope(bool readOnly)
    : m_previous(settingsReadOnly)
{
    // Like installations, scopes restore the previous mode on destruction and must nest; an inner
    // scope with false lifts read-only mode for its duration.
    settingsReadOnly = readOnly;
}

SettingsReadOnlyScope::~SettingsReadOnlyScope()
{
    settingsReadOnly = m_previous;
}

bool SettingsReadOnlyScope::Active()
{
    return settingsReadOnly;
}
