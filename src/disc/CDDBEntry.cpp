/*
 * Turns the lines of a FreeDB read response into a TCDDBEntry. CDDBWord picks one blank-separated
 * word. Parse clears the fields, takes the category from the status line, keeps the first value of
 * each upper-cased key in a hash, then splits DTITLE and collects the run of TTITLE keys from that
 * hash.
 */
#include "disc/CDDBEntry.h"

#include <QHash>

// Skips index-1 blanks, then cuts up to the next blank; for "210 rock 1a2b3c4d" and index 2, start
// becomes 4 and end 8, giving "rock". An index of 1 or less gives the first word, and an index
// past the last word gives an empty string.
QString CDDBWord(const QString &line, int index)
{
    qsizetype start = 0;
    for (int word = 1; word < index; ++word) {
        const qsizetype blank = line.indexOf(QLatin1Char(' '), start);
        if (blank < 0)
            return QString();
        start = blank + 1;
    }
    const qsizetype end = line.indexOf(QLatin1Char(' '), start);
    return line.mid(start, end < 0 ? -1 : end - start);
}

void TCDDBEntry::Parse(const QStringList &lines, const QString &discIdText)
{
    Title.clear();
    Artist.clear();
    TrackTitles.clear();
    Category = CDDBWord(lines.value(0), 2);
    EntryDiscId = discIdText;

    QHash<QString, QString> values;
    for (const QString &line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // An equals sign at position 0 would give an empty key, so such lines are dropped along
        // with lines that have no '=' at all.
        if (equals <= 0 || line.startsWith(QLatin1Char('#')))
            continue;
        const QString key = line.left(equals).trimmed().toUpper();
        if (!values.contains(key))
            values.insert(key, line.mid(equals + 1));
    }

    const QString title = values.value(QStringLiteral("DTITLE"));
    const qsizetype slash = title.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        Artist = title.left(slash).trimmed();
        Title = title.mid(slash + 1).trimmed();
    } else {
        // Without a slash, both fields get the whole value untrimmed.
        Artist = title;
        Title = title;
    }
    // A disc holds at most 99 tracks; the hash bounds the loop all the same.
    for (int track = 0; track < values.size(); ++track) {
        const QString value = values.value(QStringLiteral("TTITLE%1").arg(track));
        if (value.isEmpty())
            break;
        TrackTitles.append(value);
    }
}
