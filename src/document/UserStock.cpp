#include "document/UserStock.h"

#include "platform/Settings.h"

namespace UserStock {

QStringList Validate(const UserStockDefinition &d)
{
    QStringList messages;
    if (d.columns == 0 || d.rows == 0)
        messages << QStringLiteral("IDS_DLGDEFETIKETTMSG1");
    if (!(d.labelWidth > 0) || !(d.labelHeight > 0))
        messages << QStringLiteral("IDS_DLGDEFETIKETTMSG2");
    // The sums are compared at single precision; A4 plus one millimetre.
    const float across = float(d.marginLeft + d.columns * d.labelWidth + (d.columns - 1) * d.gapX);
    const float down = float(d.marginTop + d.rows * d.labelHeight + (d.rows - 1) * d.gapY);
    if (across > 211)
        messages << QStringLiteral("IDS_DLGDEFETIKETTMSG3");
    if (down > 298)
        messages << QStringLiteral("IDS_DLGDEFETIKETTMSG4");
    if (d.columns * d.rows > 1024)
        messages << QStringLiteral("IDS_DLGDEFETIKETTMSG5");
    return messages;
}

QString StockIdFor(double width, double height)
{
    const QLocale locale = TNZRegIniFile::displayLocale();
    return locale.toString(width, 'f', 1) + QStringLiteral(" x ") + locale.toString(height, 'f', 1)
        + QStringLiteral(" mm");
}

QString NextKey(const QStringList &existingKeys)
{
    int next = FirstKey;
    if (!existingKeys.isEmpty()) {
        bool ok = false;
        const int last = existingKeys.last().toInt(&ok);
        if (ok && last < INT_MAX)
            next = qMax(next, last + 1);
    }
    return QString::number(next);
}

} // namespace UserStock
