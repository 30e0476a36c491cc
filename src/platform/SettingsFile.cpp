/*
 * Reads, edits and writes the settings file text while keeping every line the program does not
 * change. read() opens a regular file within the size limit and hands its bytes to parse(), which
 * decodes UTF-8 and splits the text into sections of lines, each line keeping its raw text.
 * Section::set and Section::remove edit values; a changed value drops its raw text so that
 * serialize() rebuilds that one line escaped, while every other line goes back out exactly as
 * read. write() serializes and replaces the file atomically. Section and value names are matched
 * case-insensitively throughout.
 */
#include "platform/SettingsFile.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

namespace {

bool sameName(const QString &a, const QString &b)
{
    // Names match regardless of case, so "Farbe" finds a line written as "FARBE".
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Escapes a backslash and line breaks so any text fits on one line. In names it also escapes '='
// anywhere, and '[' or ';' at the start, so a name is never split early or read as a header or
// comment: "[a=b" becomes "\[a\=b".
QString escapeText(const QString &text, bool isName)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\')
            out += QLatin1String("\\\\");
        else if (c == u'\n')
            out += QLatin1String("\\n");
        else if (c == u'\r')
            out += QLatin1String("\\r");
        else if (isName && (c == u'=' || (i == 0 && (c == u'[' || c == u';'))))
            out += u'\\', out += c;
        else
            out += c;
    }
    return out;
}

// Reverses escapeText: "\n" and "\r" give line breaks, a backslash before any other character
// gives that character, and a lone backslash at the very end is kept as it is.
QString unescapeText(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(++i);
        if (next == u'n')
            out += u'\n';
        else if (next == u'r')
            out += u'\r';
        else
            out += next;
    }
    return out;
}

// Index of the first '=' not preceded by an escaping backslash, or -1.
qsizetype separatorIndex(QStringView line)
{
    // The character after a backslash is skipped, so "a\=b=c" answers 4, and the escaped '=' stays
    // inside the name.
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == u'\\')
            ++i;
        else if (line.at(i) == u'=')
            return i;
    }
    return -1;
}

QString encodeSectionName(const QString &name)
{
    QString out = name;
    // '%' is encoded first so the '%' of "%0D" and "%0A" is not encoded again: "50%\n" becomes
    // "50%25%0A".
    out.replace(u'%', QLatin1String("%25"));
    out.replace(u'\r', QLatin1String("%0D"));
    out.replace(u'\n', QLatin1String("%0A"));
    return out;
}

QString decodeSectionName(QString name)
{
    name.replace(QLatin1String("%0D"), QLatin1String("\r"), Qt::CaseInsensitive);
    name.replace(QLatin1String("%0A"), QLatin1String("\n"), Qt::CaseInsensitive);
    // "%25" is decoded last: a literal "%0A" was stored as "%250A", which holds no "%0A" until
    // this final step turns it back into "%0A".
    name.replace(QLatin1String("%25"), QLatin1String("%"));
    return name;
}

} // namespace

// Kept lines have empty names and never match. The pointer refers into |lines| and is valid only
// until the section changes.
const QString *SettingsFile::Section::find(const QString &valueName) const
{
    for (const Line &line : lines) {
        if (!line.name.isEmpty() && sameName(line.name, valueName))
            return &line.value;
    }
    return nullptr;
}

QStringList SettingsFile::Section::names() const
{
    QStringList result;
    for (const Line &line : lines) {
        if (!line.name.isEmpty())
            result << line.name;
    }
    return result;
}

// An equal value keeps the line's raw text so it is written back exactly as read. A different
// value clears that text so serialize() rebuilds the line with escaping.
void SettingsFile::Section::set(const QString &valueName, const QString &value)
{
    for (Line &line : lines) {
        if (!line.name.isEmpty() && sameName(line.name, valueName)) {
            if (line.value != value) {
                line.value = value;
                line.text.clear();
            }
            return;
        }
    }
    // New values go after the last value, before trailing blank lines and
    // comments that introduce the next section.
    qsizetype at = lines.size();
    // With lines "a=1", "b=2", "", "; next", |at| stops at 2, so the new value follows "b=2".
    while (at > 0 && lines.at(at - 1).name.isEmpty())
        --at;
    lines.insert(at, Line { valueName, value, {} });
}

bool SettingsFile::Section::remove(const QString &valueName)
{
    // Only named lines match. A repeated name was parsed as a kept line, so it is not removed
    // here.
    return lines.removeIf([&](const Line &line) {
        return !line.name.isEmpty() && sameName(line.name, valueName);
    }) > 0;
}

std::optional<SettingsFile> SettingsFile::read(const QString &path)
{
    QFile file;
    const FileFault fault = OpenRegularFile(file, path);
    // A missing file reads as empty, so the first write creates it. Any other fault, or a size
    // over the limit, yields nothing.
    if (fault == FileFault::NotFound)
        return SettingsFile();
    if (fault != FileFault::None || file.size() > MaximumFileSize)
        return std::nullopt;
    // One byte beyond the limit is requested, so a file that grew after the size check is still
    // caught.
    const QByteArray bytes = file.read(MaximumFileSize + 1);
    if (bytes.size() > MaximumFileSize || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return parse(bytes);
}

std::optional<SettingsFile> SettingsFile::parse(const QByteArray &text)
{
    // UTF-16 text of ASCII characters and most binary files contain zero bytes, so they are
    // refused here.
    if (text.contains('\0'))
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString content = utf8.decode(text);
    if (utf8.hasError())
        return std::nullopt;

    // Hash look-ups keep parsing linear however many sections or values a
    // damaged file holds; the first of repeated values wins.
    SettingsFile result;
    QHash<QString, qsizetype> sectionIndex;
    QList<QSet<QString>> seenNames;
    // Answers the index of the section |name|, found by its case-folded name. A repeated header is
    // appended as a kept line to the first section of that name, and its values are read into that
    // section.
    auto enter = [&](const QString &name, const QString &header) {
        const QString folded = name.toCaseFolded();
        auto it = sectionIndex.constFind(folded);
        if (it != sectionIndex.constEnd()) {
            // A repeated header stays where it was, inside the first one.
            result.m_sections[*it].lines.append(Line { {}, {}, header });
            return *it;
        }
        result.m_sections.append(Section { name, header, {} });
        seenNames.append(QSet<QString>());
        return sectionIndex.insert(folded, result.m_sections.size() - 1).value();
    };
    // The base key is section 0 with no header, so lines before the first header belong to it.
    qsizetype current = enter(QString(), QString());
    QStringView rest(content);
    if (rest.startsWith(QChar(0xFEFF))) {
        rest = rest.mid(1);
        // Recorded so that serialize() writes the mark back.
        result.m_byteOrderMark = true;
    }
    // No line after the last line end.
    if (rest.endsWith(u'\n'))
        rest.chop(1);
    // Only a mark or a single line end leaves a file holding just the empty base key.
    if (rest.isEmpty())
        return result;
    // Lines are split at LF. A CR is stripped for parsing but stays in the raw text, so CRLF lines
    // are written back unchanged.
    for (QStringView raw : rest.split(u'\n')) {
        QStringView line = raw;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            current = enter(decodeSectionName(line.mid(1, line.size() - 2).toString()), raw.toString());
            continue;
        }
        Section &section = result.m_sections[current];
        // A ';' line is never a value, and eq > 0 requires a non-empty name, so "=x" and lines
        // without '=' are kept as text.
        const qsizetype eq = line.startsWith(u';') ? -1 : separatorIndex(line);
        const QString name = eq > 0 ? unescapeText(line.left(eq)) : QString();
        const QString folded = name.toCaseFolded();
        // A repeated name is kept as text, so the first value line with that name wins.
        if (name.isEmpty() || seenNames[current].contains(folded)) {
            section.lines.append(Line { {}, {}, raw.toString() });
            continue;
        }
        seenNames[current].insert(folded);
        section.lines.append(Line { name, unescapeText(line.mid(eq + 1)), raw.toString() });
    }
    return result;
}

QByteArray SettingsFile::serialize() const
{
    QString out;
    if (m_byteOrderMark)
        out += QChar(0xFEFF);
    for (const Section &section : m_sections) {
        // An empty base key writes nothing, not even a blank line.
        if (section.name.isEmpty() && section.lines.isEmpty())
            continue;
        if (!section.name.isEmpty()) {
            if (section.header.isEmpty()) {
                // A new section: a blank line before it, as the program writes.
                if (out.size() > (m_byteOrderMark ? 1 : 0) && !out.endsWith(QLatin1String("\n\n")))
                    out += u'\n';
                out += u'[' + encodeSectionName(section.name) + QLatin1String("]\n");
            } else {
                out += section.header + u'\n';
            }
        }
        for (const Line &line : section.lines) {
            // Kept lines and unchanged values come back as read; only new or changed values are
            // rebuilt from the name and value.
            if (!line.text.isEmpty() || line.name.isEmpty())
                out += line.text;
            else
                out += escapeText(line.name, true) + u'=' + escapeText(line.value, false);
            out += u'\n';
        }
    }
    return out.toUtf8();
}

bool SettingsFile::write(const QString &path) const
{
    // Fails when the folder cannot be created. The write succeeds only if every byte was written.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const QByteArray bytes = serialize();
    return AtomicFile::Write(path, [&bytes](QIODevice &file) { return file.write(bytes) == bytes.size(); })
        == FileFault::None;
}

const SettingsFile::Section *SettingsFile::section(const QString &name) const
{
    for (const Section &s : m_sections) {
        if (sameName(s.name, name))
            return &s;
    }
    return nullptr;
}

SettingsFile::Section &SettingsFile::obtainSection(const QString &name)
{
    for (Section &s : m_sections) {
        if (sameName(s.name, name))
            return s;
    }
    // The base key always comes first so that it needs no header on disk.
    if (name.isEmpty())
        return *m_sections.insert(m_sections.begin(), Section { name, {}, {} });
    m_sections.append(Section { name, {}, {} });
    return m_sections.last();
}

bool SettingsFile::eraseSection(const QString &name)
{
    // The backslash in the prefix keeps "AB" when "A" is erased, while "A\B" goes.
    const QString nestedPrefix = name + u'\\';
    return m_sections.removeIf([&](const Section &s) {
        if (name.isEmpty())
            return true;
        return sameName(s.name, name) || s.name.startsWith(nestedPrefix, Qt::CaseInsensitive);
    }) > 0;
}
