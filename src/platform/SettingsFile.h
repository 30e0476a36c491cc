#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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
//
// The file may have been edited by hand: comments, blank lines, lines without
// "=" and repeated names are kept as they were read (a repeated name is never
// read; the first one counts), and so is every value line the program did not
// change, so writing one value leaves the rest of the file as it was.
class SettingsFile
{
public:
    struct Line
    {
        QString name; // empty for a line that is only kept
        QString value;
        QString text; // the line as read; empty once the value changed
    };

    struct Section
    {
        QString name;
        QString header; // the header line as read, or empty
        QList<Line> lines;

        const QString *find(const QString &valueName) const;
        // The names of the values, in file order.
        QStringList names() const;
        void set(const QString &valueName, const QString &value);
        bool remove(const QString &valueName);
    };

    // Files larger than this are refused rather than read into memory; the
    // program's own file stays far below it.
    static constexpr qint64 MaximumFileSize = 1024 * 1024;

    // The content of |path|: empty when the file does not exist, nothing when
    // it cannot be read completely: unreadable, too large, no regular file,
    // or not UTF-8 text (a UTF-16 or binary file), so that a write never
    // replaces a file it could not understand.
    static std::optional<SettingsFile> read(const QString &path);
    // Nothing for bytes that are not UTF-8 text without NUL characters.
    static std::optional<SettingsFile> parse(const QByteArray &text);

    QByteArray serialize() const;
    // Replaces |path| atomically: the old file stays intact until the new one
    // is complete (see AtomicFile). Creates missing folders.
    bool write(const QString &path) const;

    const Section *section(const QString &name) const;
    Section &obtainSection(const QString &name);

    // Removes the section and every section nested below it ("A" takes "A\B").
    bool eraseSection(const QString &name);

    const QList<Section> &sections() const { return m_sections; }

private:
    QList<Section> m_sections;
    bool m_byteOrderMark = false; // kept as it was read
};
