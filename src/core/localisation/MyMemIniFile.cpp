/*
 * Keeps INI text as a list of sections, each with its raw "name=value" lines, plus a hash from
 * case-folded section name to list position. findSection reads that hash; obtainSection and
 * EraseSection keep it in step with the list. Loading clears and then merges parsed UTF-8 text,
 * merging appends to existing or new sections, and saving writes everything back with CR LF
 * through an atomic file write. Value lookups scan a section's lines in order, so the first
 * matching line wins.
 */
#include "core/localisation/MyMemIniFile.h"

#include "platform/AtomicFile.h"

#include <QFile>
#include <QIODevice>

namespace {

// The name part of a line: the text before its first '='; a line without
// one has no name.
QStringView nameOf(QStringView line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QStringView() : line.left(eq);
}

bool readAll(QIODevice &device, QByteArray &bytes)
{
    // Asks for one byte beyond the limit: if that byte arrives the text is too large and reading
    // fails, so a text of MaximumTextSize + 1 bytes is refused.
    bytes = device.read(TMyMemIniFile::MaximumTextSize + 1);
    return bytes.size() <= TMyMemIniFile::MaximumTextSize;
}

} // namespace

void TMyMemIniFile::Clear()
{
    m_sections.clear();
    m_sectionIndex.clear();
}

bool TMyMemIniFile::LoadFromStream(QIODevice &device)
{
    Clear();
    return MergeFromStream(device);
}

bool TMyMemIniFile::MergeFromStream(QIODevice &device)
{
    QByteArray bytes;
    if (!readAll(device, bytes))
        return false;
    MergeFromText(bytes);
    return true;
}

void TMyMemIniFile::MergeFromText(const QByteArray &text)
{
    const QString content = QString::fromUtf8(text);
    Section *current = nullptr;
    // Lines are split on LF and a trailing CR is chopped, so CR LF and LF texts parse alike.
    for (QStringView line : QStringView(content).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        // A bracketed line opens a section, or continues one already present; "[]" gives a section
        // with an empty name.
        if (line.startsWith(u'[') && line.endsWith(u']') && line.size() >= 2) {
            current = &obtainSection(line.mid(1, line.size() - 2).toString());
            continue;
        }
        // Lines before the first header are dropped; lines without '=' are kept verbatim but never
        // match a name.
        if (current)
            current->lines.append(line.toString());
    }
}

bool TMyMemIniFile::LoadFromFile(const QString &fileName)
{
    Clear();
    QFile file;
    const FileFault fault = OpenRegularFile(file, fileName);
    // A missing file is success with the empty table left by Clear above.
    if (fault == FileFault::NotFound)
        return true;
    if (fault != FileFault::None)
        return false;
    return LoadFromStream(file);
}

bool TMyMemIniFile::SaveToStream(QIODevice &device) const
{
    QString text;
    for (const Section &section : m_sections) {
        text += u'[' + section.name + QLatin1String("]\r\n");
        for (const QString &line : section.lines)
            text += line + QLatin1String("\r\n");
        text += QLatin1String("\r\n");
    }
    const QByteArray bytes = text.toUtf8();
    return device.write(bytes) == bytes.size();
}

bool TMyMemIniFile::SaveToFile(const QString &fileName) const
{
    return AtomicFile::Write(fileName, [this](QIODevice &file) { return SaveToStream(file); })
        == FileFault::None;
}

const TMyMemIniFile::Section *TMyMemIniFile::findSection(const QString &name) const
{
    const auto it = m_sectionIndex.constFind(name.toCaseFolded());
    return it == m_sectionIndex.constEnd() ? nullptr : &m_sections.at(*it);
}

TMyMemIniFile::Section &TMyMemIniFile::obtainSection(const QString &name)
{
    if (const Section *found = findSection(name))
        return const_cast<Section &>(*found);
    // The new entry's position is the list size before appending; with three sections the new one
    // gets position 3.
    m_sectionIndex.insert(name.toCaseFolded(), m_sections.size());
    m_sections.append(Section { name, {} });
    return m_sections.last();
}

qsizetype TMyMemIniFile::findLine(const Section &section, const QString &name)
{
    for (qsizetype i = 0; i < section.lines.size(); ++i) {
        const QStringView lineName = nameOf(section.lines.at(i));
        // Lines without '=' give a null name and are skipped; the comparison ignores case, so
        // "Key" finds "key=1".
        if (!lineName.isNull() && lineName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TMyMemIniFile::ReadString(
    const QString &section, const QString &name, const QString &defaultValue) const
{
    const Section *s = findSection(section);
    const qsizetype i = s ? findLine(*s, name) : -1;
    if (i < 0)
        return defaultValue;
    const QString &line = s->lines.at(i);
    // Everything after the first '=' is the value, so "a=b=c" reads as "b=c".
    return line.mid(line.indexOf(u'=') + 1);
}

bool TMyMemIniFile::ValueExists(const QString &section, const QString &name) const
{
    const Section *s = findSection(section);
    return s && findLine(*s, name) >= 0;
}

void TMyMemIniFile::WriteString(const QString &section, const QString &name, const QString &value)
{
    Section &s = obtainSection(section);
    // The whole line is replaced, so the stored name takes the caller's spelling of its case.
    const QString line = name + u'=' + value;
    const qsizetype i = findLine(s, name);
    if (i < 0)
        s.lines.append(line);
    else
        s.lines[i] = line;
}

QStringList TMyMemIniFile::ReadSection(const QString &section) const
{
    QStringList names;
    if (const Section *s = findSection(section)) {
        for (const QString &line : s->lines) {
            const QStringView name = nameOf(line);
            if (!name.isNull())
                names << name.toString();
        }
    }
    return names;
}

QStringList TMyMemIniFile::ReadSections() const
{
    QStringList names;
    for (const Section &section : m_sections)
        names << section.name;
    return names;
}

QStringList TMyMemIniFile::ReadSectionValues(const QString &section) const
{
    const Section *s = findSection(section);
    return s ? s->lines : QStringList();
}

void TMyMemIniFile::DeleteKey(const QString &section, const QString &name)
{
    Section *s = const_cast<Section *>(findSection(section));
    const qsizetype i = s ? findLine(*s, name) : -1;
    if (i >= 0)
        s->lines.removeAt(i);
}

void TMyMemIniFile::EraseSection(const QString &section)
{
    const auto it = m_sectionIndex.constFind(section.toCaseFolded());
    if (it == m_sectionIndex.constEnd())
        return;
    // Removing shifts the later sections down, so the index is rebuilt; erasing position 1 of 3
    // moves the former position 2 to 1.
    m_sections.removeAt(*it);
    m_sectionIndex.clear();
    for (qsizetype i = 0; i < m_sections.size(); ++i)
        m_sectionIndex.insert(m_sections.at(i).name.toCaseFolded(), i);
}
