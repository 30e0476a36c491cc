#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

// INI text held in memory, as the language resources and the text dump use
// it: an ordered list of sections, each an ordered list of "name=value" lines
// kept exactly as read. Section and value names compare case-insensitively;
// for a name given twice the first line counts. A section that occurs twice
// in a text is continued, not repeated.
class TMyMemIniFile
{
public:
    // Texts larger than this are not read (the resources are a few kB).
    static constexpr qint64 MaximumTextSize = 16 * 1024 * 1024;

    void Clear();
    // Clears, then reads. False when the device could not be read in full.
    bool LoadFromStream(QIODevice &device);
    // Reads into the existing sections without clearing them.
    bool MergeFromStream(QIODevice &device);
    void MergeFromText(const QByteArray &text);
    // A missing file gives an empty table and true; a file that exists but
    // cannot be read gives an empty table and false.
    bool LoadFromFile(const QString &fileName);
    // Each section as "[name]", its lines and an empty line; CR LF line ends.
    bool SaveToStream(QIODevice &device) const;
    // Replaces the file atomically.
    bool SaveToFile(const QString &fileName) const;
    void UpdateFile() const { }

    QString ReadString(const QString &section, const QString &name, const QString &defaultValue) const;
    bool ValueExists(const QString &section, const QString &name) const;
    void WriteString(const QString &section, const QString &name, const QString &value);
    QStringList ReadSection(const QString &section) const;
    QStringList ReadSections() const;
    // The lines of the section as they stand ("name=value").
    QStringList ReadSectionValues(const QString &section) const;
    void DeleteKey(const QString &section, const QString &name);
    void EraseSection(const QString &section);

    bool isEmpty() const { return m_sections.isEmpty(); }

private:
    struct Section
    {
        QString name;
        QStringList lines;
    };

    const Section *findSection(const QString &name) const;
    Section &obtainSection(const QString &name);
    static qsizetype findLine(const Section &section, const QString &name);

    QList<Section> m_sections;
    QHash<QString, qsizetype> m_sectionIndex; // case-folded name -> index
};
