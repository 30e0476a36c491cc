/*
 * Keeps placeholder names and values in two parallel lists searched linearly without regard to
 * case. CreateSearchTable fills in three date forms and the two counters; IncrementEntry and
 * ResetCounters change the counters; ExpandPlaceholders replaces braced names in a text from the
 * table in a single left-to-right pass.
 */
#include "document/SuchTabelle.h"

#include <QLocale>

#include <limits>

namespace {

const QString CounterName = QStringLiteral("lfdNr");
const QString TotalName = QStringLiteral("GesNr");

} // namespace

qsizetype TSuchTabelle::indexOf(QStringView name) const
{
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        // Stored names are upper-cased, so a case-insensitive comparison is what lets "datum" find
        // "DATUM".
        if (QStringView(m_names.at(i)).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TSuchTabelle::SetEntry(const QString &name, const QString &value)
{
    const qsizetype index = indexOf(name);
    if (index >= 0) {
        // An existing entry keeps its stored name; only the value changes.
        m_values[index] = value;
        return;
    }
    m_names.append(name.toUpper());
    m_values.append(value);
}

void TSuchTabelle::IncrementEntry(const QString &name)
{
    const qsizetype index = indexOf(name);
    if (index < 0)
        return;
    bool isNumber = false;
    // Example: "41" becomes "42"; "##" does not convert and stays as it is.
    const int value = m_values.at(index).toInt(&isNumber);
    // At INT_MAX the sum would leave the 32-bit range, which the counter
    // cannot hold; it stays like any other value that does not convert.
    if (!isNumber || value == std::numeric_limits<int>::max())
        return;
    m_values[index] = QString::number(value + 1);
}

std::optional<QString> TSuchTabelle::LookupEntry(QStringView name) const
{
    const qsizetype index = indexOf(name);
    if (index < 0)
        return std::nullopt;
    return m_values.at(index);
}

void TSuchTabelle::ResetCounters()
{
    SetEntry(CounterName, QStringLiteral("1"));
    SetEntry(TotalName, QStringLiteral("##"));
}

TSuchTabelle CreateSearchTable(const QDate &today)
{
    const QLocale locale; // the user's regional settings, for the month name
    // The short date is stored twice, under "Datum" and under "DatumKurz".
    const QString shortDate = locale.toString(today, QStringLiteral("dd.MM.yy"));
    TSuchTabelle table;
    table.SetEntry(QStringLiteral("Datum"), shortDate);
    table.SetEntry(QStringLiteral("DatumKurz"), shortDate);
    table.SetEntry(QStringLiteral("DatumLang"), locale.toString(today, QStringLiteral("dd. MMMM yyyy")));
    // The counters come after the dates, so the table's names list in that order.
    table.ResetCounters();
    return table;
}

QString ExpandPlaceholders(const QString &text, const TSuchTabelle &table)
{
    QString result;
    result.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'{', pos);
        if (open < 0) {
            result.append(QStringView(text).mid(pos));
            break;
        }
        result.append(QStringView(text).mid(pos, open - pos));
        const qsizetype close = text.indexOf(u'}', open + 1);
        // Without a closing brace the name runs to the end, e.g. "x {Datum" looks up "Datum" and
        // ends the pass.
        const qsizetype nameEnd = close < 0 ? text.size() : close;
        const qsizetype next = close < 0 ? text.size() : close + 1;
        const QStringView name = QStringView(text).mid(open + 1, nameEnd - open - 1);
        if (const std::optional<QString> value = table.LookupEntry(name))
            result.append(*value);
        else
            result.append(QStringView(text).mid(open, next - open));
        pos = next;
    }
    return result;
}
