#include "platform/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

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
    out.replace(u'%', QLatin1String("%25"));
    out.replace(u'\r', QLatin1String("%0D"));
    out.replace(u'\n', QLatin1String("%0A"));
    return out;
}

QString decodeSectionName(QString name)
{
    name.replace(QLatin1String("%0D"), QLatin1String("\r"), Qt::CaseInsensitive);
    name.replace(QLatin1String("%0A"), QLatin1String("\n"), Qt::CaseInsensitive);
    name.replace(QLatin1String("%25"), QLatin1String("%"));
    return name;
}

} // namespace

const QString *SettingsFile::Section::find(const QString &valueName) const
{
    for (const auto &[name, value] : values) {
        if (sameName(name, valueName))
            return &value;
    }
    return nullptr;
}

std::optional<SettingsFile> SettingsFile::read(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return SettingsFile();
    if (file.size() > MaximumFileSize || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(MaximumFileSize + 1);
    if (bytes.size() > MaximumFileSize || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return parse(bytes);
}

SettingsFile SettingsFile::parse(const QByteArray &text)
{
    // Hash look-ups keep parsing linear however many sections or values a
    // damaged file holds; the first of repeated values wins.
    SettingsFile result;
    QHash<QString, qsizetype> sectionIndex;
    QList<QSet<QString>> seenNames;
    auto enter = [&](const QString &name) {
        const QString folded = name.toCaseFolded();
        auto it = sectionIndex.constFind(folded);
        if (it != sectionIndex.constEnd())
            return *it;
        result.m_sections.append(Section { name, {} });
        seenNames.append(QSet<QString>());
        return sectionIndex.insert(folded, result.m_sections.size() - 1).value();
    };
    qsizetype current = enter(QString());
    const QString content = QString::fromUtf8(text);
    for (QStringView line : QStringView(content).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            current = enter(decodeSectionName(line.mid(1, line.size() - 2).toString()));
            continue;
        }
        const qsizetype eq = separatorIndex(line);
        if (eq <= 0)
            continue;
        const QString name = unescapeText(line.left(eq));
        const QString folded = name.toCaseFolded();
        if (seenNames[current].contains(folded))
            continue;
        seenNames[current].insert(folded);
        result.m_sections[current].values.append(std::make_pair(name, unescapeText(line.mid(eq + 1))));
    }
    return result;
}

QByteArray SettingsFile::serialize() const
{
    QString out;
    for (const Section &section : m_sections) {
        if (section.name.isEmpty() && section.values.isEmpty())
            continue;
        if (!section.name.isEmpty()) {
            if (!out.isEmpty())
                out += u'\n';
            out += u'[' + encodeSectionName(section.name) + QLatin1String("]\n");
        }
        for (const auto &[name, value] : section.values)
            out += escapeText(name, true) + u'=' + escapeText(value, false) + u'\n';
    }
    return out.toUtf8();
}

bool SettingsFile::write(const QString &path) const
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = serialize();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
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
        return *m_sections.insert(m_sections.begin(), Section { name, {} });
    m_sections.append(Section { name, {} });
    return m_sections.last();
}

bool SettingsFile::eraseSection(const QString &name)
{
    const QString nestedPrefix = name + u'\\';
    return m_sections.removeIf([&](const Section &s) {
        if (name.isEmpty())
            return true;
        return sameName(s.name, name) || s.name.startsWith(nestedPrefix, Qt::CaseInsensitive);
    }) > 0;
}
