#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The text of the per-user settings file: named sections of name=value lines,
// UTF-8. Values written before the first section header belong to the base
// key (the section with the empty name). Section and value names compare
// case-insensitively, as registry keys do.
//
// On disk, a backslash, a line break and (in names) "=" and a leading "[" or
// ";" are escaped with a backslash, so any value survives a round trip; in
// section names, where the backslash separates nesting levels, "%", CR and LF
// are percent-encoded instead.
class SettingsFile
{
public:
    struct Section
    {
        QString name;
        QList<std::pair<QString, QString>> values;

        const QString *find(const QString &valueName) const;
    };

    // Files larger than this are refused rather than read into memory.
    static constexpr qint64 MaximumFileSize = 8 * 1024 * 1024;

    // The content of |path|: empty when the file does not exist, nothing when
    // it exists but cannot be read (or is too large), so that a write never
    // replaces a file it could not understand.
    static std::optional<SettingsFile> read(const QString &path);
    static SettingsFile parse(const QByteArray &text);

    QByteArray serialize() const;
    // Replaces |path| atomically: the old file stays intact until the new one
    // is complete. Creates missing folders.
    bool write(const QString &path) const;

    const Section *section(const QString &name) const;
    Section &obtainSection(const QString &name);

    // Removes the section and every section nested below it ("A" takes "A\B").
    bool eraseSection(const QString &name);

    const QList<Section> &sections() const { return m_sections; }

private:
    QList<Section> m_sections;
};
