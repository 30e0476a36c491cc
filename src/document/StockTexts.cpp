/*
 * Answers the key itself unchanged; no lookup is made.
 */
#include "document/StockTexts.h"

QString StockText(const QString &key)
{
    return key;
}
