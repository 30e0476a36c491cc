/*
 * Picks the platform's documents folder when one is reported and exists, else the home folder.
 */
#include "app/DocumentFolder.h"

#include <QDir>
#include <QStandardPaths>

QString DefaultDocumentFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists())
        return documents;
    return QDir::homePath();
}
