/*
 * Checks and text for user-defined stocks: a fixed list of paper sizes with a tolerant lookup,
 * validation that returns message keys which MessageText turns into text, and the id and settings
 * key a new stock is stored under.
 */
#include "document/UserStock.h"

#include "core/localisation/Localizer.h"
#include "platform/Settings.h"

#include <cmath>

namespace UserStock {

const QList<PaperSize> &PaperSizes()
{
    static const QList<PaperSize> sizes {
        { QStringLiteral("A4"), 210, 297 },
        { QStringLiteral("Letter"), 215.9, 279.4 },
        { QStringLiteral("A5"), 148, 210 },
    };
    return sizes;
}

int PaperSizeIndex(double width, double height)
{
    const QList<PaperSize> &sizes = PaperSizes();
    for (int i = 0; i < sizes.size(); ++i) {
        // Width and height must each match within 0.05 mm and in that order, so 215.9 × 279.4
        // gives Letter and a landscape 297 × 210 gives -1.
        if (std::abs(sizes[i].width - width) < 0.05 && std::abs(sizes[i].height - height) < 0.05)
            return i;
    }
    return -1;
}

QStringList Validate(const UserStockDefinition &d)
{
    QStringList messages;
    if (d.columns == 0 || d.rows == 0)
        messages << QStringLiteral("IDS_DLGDEFETIKETTMSG1");
    // The negated test also flags a NaN width or height.
    if (!(d.labelWidth > 0) || !(d.labelHeight > 0))
        messages << QStringLiteral("IDS_DLGDEFETIKETTMSG2");
    // The sums are compared at single precision with the paper plus one
    // millimetre (211 x 298 mm for A4).
    const float across = float(d.marginLeft + d.columns * d.labelWidth + (d.columns - 1) * d.gapX);
    const float down = float(d.marginTop + d.rows * d.labelHeight + (d.rows - 1) * d.gapY);
    if (!(across <= float(d.sheetWidth + 1)))
        messages << QStringLiteral("IDS_DLGDEFETIKETTMSG3");
    if (!(down <= float(d.sheetHeight + 1)))
        messages << QStringLiteral("IDS_DLGDEFETIKETTMSG4");
    // The same cap of 1024 labels as template stocks.
    if (d.columns * d.rows > 1024)
        messages << QStringLiteral("IDS_DLGDEFETIKETTMSG5");
    return messages;
}

QString MessageText(const QString &key, const UserStockDefinition &d)
{
    const QLocale locale = TNZRegIniFile::displayLocale();
    const auto length = [&locale](double mm) {
        return locale.toString(mm, 'g', QLocale::FloatingPointShortest);
    };
    if (key == QLatin1String("IDS_DLGDEFETIKETTMSG3"))
        return FormatText(QStringLiteral("IDS_DLGDEFETIKETTTOOWIDE"), { length(d.sheetWidth) });
    if (key == QLatin1String("IDS_DLGDEFETIKETTMSG4"))
        return FormatText(QStringLiteral("IDS_DLGDEFETIKETTTOOTALL"), { length(d.sheetHeight) });
    return GetText(key);
}

QString StockIdFor(double width, double height)
{
    const QLocale locale = TNZRegIniFile::displayLocale();
    return locale.toString(width, 'f', 1) + QStringLiteral(" x ") + locale.toString(height, 'f', 1)
        + QStringLiteral(" mm");
}

QString NextKey(const QStringList &existingKeys)
{
    // Only the last key counts. ["101", "105"] gives 106; ["7"], a key that is not a number, or
    // INT_MAX gives 101.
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
