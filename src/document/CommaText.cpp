/*
 * Joins and splits comma-separated lists. join quotes empty items and items holding blanks,
 * control characters, commas or quotes, and doubles the quotes inside them. split reverses this,
 * skipping blanks around items and commas, and stops at a NUL character.
 */
#include "document/CommaText.h"

namespace {

bool needsQuotes(const QString &item)
{
    if (item.isEmpty())
        return true;
    for (const QChar c : item) {
        // Every character up to a space counts, so "a b" is written as "\"a b\"" and an empty item
        // as "\"\"".
        if (c.unicode() <= ' ' || c == QLatin1Char(',') || c == QLatin1Char('"'))
            return true;
    }
    return false;
}

bool isBlank(QChar c)
{
    // NUL is left out because split treats it as the end of the text.
    return c.unicode() >= 1 && c.unicode() <= ' ';
}

} // namespace

namespace CommaText {

QString join(const QStringList &items)
{
    QStringList parts;
    parts.reserve(items.size());
    for (const QString &item : items) {
        if (needsQuotes(item))
            parts << QLatin1Char('"') + QString(item).replace(QLatin1String("\""), QLatin1String("\"\""))
                    + QLatin1Char('"');
        else
            parts << item;
    }
    return parts.join(QLatin1Char(','));
}

QStringList split(const QString &text)
{
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    while (i < n && text[i] != QChar(0)) {
        QString item;
        if (text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text[i] == QLatin1Char('"')) {
                    // A doubled quote inside quotes gives one quote; an unclosed quote takes the
                    // rest of the text.
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            const qsizetype start = i;
            // An unquoted item stops at any blank or comma, so "a b" splits into "a" and "b".
            while (i < n && text[i].unicode() > ' ' && text[i] != QLatin1Char(','))
                ++i;
            item = text.mid(start, i - start);
        }
        items << item;
        while (i < n && isBlank(text[i]))
            ++i;
        if (i < n && text[i] == QLatin1Char(',')) {
            // A trailing comma adds an empty item: "a," gives "a" and "".
            if (i + 1 == n)
                items << QString();
            do {
                ++i;
            } while (i < n && isBlank(text[i]));
        }
    }
    return items;
}

} // namespace CommaText
