/*
 * Looks up a figure message or undo caption in a fixed table of three English texts and falls back
 * to the key itself.
 */
#include "figures/FigureTexts.h"

#include <QHash>

// Built-in English texts until the language files answer these keys.
QString FigureText(const char *key)
{
    static const QHash<QString, QString> texts {
        { QStringLiteral("IDS_INVALIDELEMENT"),
            QStringLiteral("Found invalid element. The file is perhaps corrupted.") },
        { QStringLiteral("IDS_UNDOANGLE"), QStringLiteral("Angle") },
        { QStringLiteral("IDS_UNDOSIZE"), QStringLiteral("Size") },
    };
    const QString name = QString::fromLatin1(key);
    // An unknown key such as "IDS_UNDOMOVE" comes back unchanged as its own text.
    return texts.value(name, name);
}
