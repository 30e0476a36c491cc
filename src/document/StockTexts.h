#pragma once

#include <QString>

// The user's-language text of a stock caption or outline name key.
QString StockText(const QString &key);
