#pragma once

#include <QString>
#include <QStringList>

class TNZRegIniFile;

// A design's named fields: three parallel lists (entry i of each belongs to
// one field) and the next id to give. Ids are decimal texts from 100001 on,
// given once and never reused within a list.
class TFeldListe
{
public:
    static constexpr int FirstId = 100001;
    // The settings section of the default names for new designs.
    static const QString SettingsSection;
    // What GetName and GetValue answer for an id that is not in the list.
    static const QString NotFound;

    TFeldListe() = default;

    const QStringList &Ids() const { return m_ids; }
    const QStringList &Names() const { return m_names; }
    const QStringList &Values() const { return m_values; }
    int NextId() const { return m_nextId; }
    qsizetype Count() const { return m_ids.size(); }

    void Clear();
    // Appends a field and answers its new id.
    QString Add(const QString &name, const QString &value);
    QString GetName(const QString &id) const;
    QString GetValue(const QString &id) const;
    bool SetValue(const QString &id, const QString &value);

    // Editing by position, as the field dialog does; positions out of range
    // are ignored.
    void Rename(qsizetype index, const QString &name);
    void RemoveAt(qsizetype index);
    // Exchanges the fields at |a| and |b| in all three lists.
    void Exchange(qsizetype a, qsizetype b);

    // The twelve standard fields with empty values, ids from 100001 on.
    void SetDefaults();
    // The default names stored in |settings|, or SetDefaults when none are.
    void LoadNames(const TNZRegIniFile &settings);
    // Replaces the stored default names by this list's names.
    void StoreNames(TNZRegIniFile &settings) const;

    friend bool operator==(const TFeldListe &, const TFeldListe &) = default;

private:
    qsizetype indexOfId(const QString &id) const { return m_ids.indexOf(id); }
    bool isValidIndex(qsizetype index) const { return index >= 0 && index < m_ids.size(); }

    QStringList m_ids;
    QStringList m_names;
    QStringList m_values;
    int m_nextId = FirstId;
};
