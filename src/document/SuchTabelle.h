#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// A design's placeholder values: today's date in three forms and the two
// counters that a print job maintains. Names are stored upper-cased and are
// unique without regard to case; entries are never removed. Nothing of the
// table is written to design files.
class TSuchTabelle
{
public:
    // Upper-cases |name|; replaces the value of an existing entry, else
    // appends a new one.
    void SetEntry(const QString &name, const QString &value);
    // Adds 1 to an entry whose value is a 32-bit decimal integer. A missing
    // entry, a value such as "##" or one at the top of the range stays as it
    // is.
    void IncrementEntry(const QString &name);
    // The value of |name|, compared without regard to case.
    std::optional<QString> LookupEntry(QStringView name) const;
    std::optional<QString> LookupEntry(const QString &name) const { return LookupEntry(QStringView(name)); }
    // "lfdNr" back to "1" and "GesNr" back to "##".
    void ResetCounters();

    const QStringList &EntryNames() const { return m_names; }
    const QStringList &EntryValues() const { return m_values; }

private:
    qsizetype indexOf(QStringView name) const;

    QStringList m_names;
    QStringList m_values;
};

// A new table with "Datum", "DatumKurz" and "DatumLang" taken from |today|
// (day, month and year in two digits; the long form with the month name of
// the default locale), followed by the two counters.
TSuchTabelle CreateSearchTable(const QDate &today = QDate::currentDate());

// Replaces every "{name}" whose name is in |table| by its value. The name
// runs from the brace to the next "}" (or the end of the text) and may hold
// blanks, line breaks and further "{"; unknown names stay as written. One
// pass, values are not scanned again.
QString ExpandPlaceholders(const QString &text, const TSuchTabelle &table);
