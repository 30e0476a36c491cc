/*
 * Keeps a design's fields as three parallel lists of id, name and value, plus the counter for the
 * next id, and saves or restores the default field names in a settings section. Every edit touches
 * all three lists at the same position, so entry i of each always describes one field. Lookups by
 * id search the id list linearly, and edits by position check the range first. The names are
 * stored under the decimal keys "0" to n - 1 next to a count key. Loading rebuilds the list in key
 * order, giving fresh ids and empty values.
 */
#include "document/FeldListe.h"

#include "platform/Settings.h"

#include <map>

const QString TFeldListe::SettingsSection = QStringLiteral("Felder");
const QString TFeldListe::NotFound = QStringLiteral("<Nicht gefunden>");

namespace {

const QString CountKey = QStringLiteral("Anzahl");

// The index a stored name's key stands for: only the plain decimal keys
// "0" to count - 1 count, as written by StoreNames.
int nameIndex(const QString &key, int count)
{
    // Requiring the number to print back as the same key rejects forms such as "01", "+1" or " 1",
    // so each index has one key and the map below never meets a duplicate.
    bool isNumber = false;
    const int index = key.toInt(&isNumber);
    if (!isNumber || index < 0 || index >= count || QString::number(index) != key)
        return -1;
    return index;
}

} // namespace

void TFeldListe::Clear()
{
    m_ids.clear();
    m_names.clear();
    m_values.clear();
    // Ids only repeat after a Clear; RemoveAt leaves the counter alone, so an id removed from a
    // list is not given out again.
    m_nextId = FirstId;
}

QString TFeldListe::Add(const QString &name, const QString &value)
{
    const QString id = QString::number(m_nextId);
    m_ids.append(id);
    m_names.append(name);
    m_values.append(value);
    ++m_nextId;
    return id;
}

QString TFeldListe::GetName(const QString &id) const
{
    const qsizetype index = indexOfId(id);
    return index < 0 ? NotFound : m_names.at(index);
}

QString TFeldListe::GetValue(const QString &id) const
{
    const qsizetype index = indexOfId(id);
    return index < 0 ? NotFound : m_values.at(index);
}

bool TFeldListe::SetValue(const QString &id, const QString &value)
{
    const qsizetype index = indexOfId(id);
    if (index < 0)
        return false;
    m_values[index] = value;
    return true;
}

void TFeldListe::Rename(qsizetype index, const QString &name)
{
    if (isValidIndex(index))
        m_names[index] = name;
}

void TFeldListe::RemoveAt(qsizetype index)
{
    if (!isValidIndex(index))
        return;
    // The same position is removed from all three lists so that they stay aligned.
    m_ids.removeAt(index);
    m_names.removeAt(index);
    m_values.removeAt(index);
}

void TFeldListe::Exchange(qsizetype a, qsizetype b)
{
    if (!isValidIndex(a) || !isValidIndex(b))
        return;
    m_ids.swapItemsAt(a, b);
    m_names.swapItemsAt(a, b);
    m_values.swapItemsAt(a, b);
}

void TFeldListe::SetDefaults()
{
    static const char *const names[] = { "Titel1", "Spieldauer1", "Kategorie1", "Hauptdarsteller1",
        "Beschreibung1", "Titel2", "Spieldauer2", "Kategorie2", "Hauptdarsteller2", "Beschreibung2",
        "Kassettenlänge", "Kassettennummer" };
    // The twelve fields get ids 100001 to 100012 in array order.
    Clear();
    for (const char *name : names)
        Add(QString::fromUtf8(name), QString());
}

void TFeldListe::LoadNames(const TNZRegIniFile &settings)
{
    // A missing count reads as -1 and, like zero, falls back to the standard fields.
    const int count = settings.ReadInteger(SettingsSection, CountKey, -1);
    if (count <= 0) {
        SetDefaults();
        return;
    }
    // Walks the keys that exist rather than counting up to "Anzahl", so that
    // a damaged count costs nothing; missing indices are skipped either way.
    std::map<int, QString> byIndex;
    for (const QString &key : settings.ReadSection(SettingsSection)) {
        const int index = nameIndex(key, count);
        if (index >= 0)
            byIndex.emplace(index, key);
    }
    // With a valid count but no usable keys, the list ends up empty rather than holding the
    // defaults. With count 3 and keys "0" and "2", two fields are added, with ids 100001 and
    // 100002.
    Clear();
    for (const auto &[index, key] : byIndex)
        Add(settings.ReadString(SettingsSection, key, QString()), QString());
}

void TFeldListe::StoreNames(TNZRegIniFile &settings) const
{
    // Erasing first removes the keys left by a longer earlier list. Three names are stored as
    // Anzahl=3 with keys "0", "1" and "2".
    settings.EraseSection(SettingsSection);
    settings.WriteInteger(SettingsSection, CountKey, int(m_names.size()));
    for (qsizetype i = 0; i < m_names.size(); ++i)
        settings.WriteString(SettingsSection, QString::number(i), m_names.at(i));
}
