#pragma once

#include "platform/AtomicFile.h"

#include <QString>

// Why a file could not be read or written, in the user's language: one
// sentence, fit for a second line below "The file … could not be saved".
QString FileFaultText(FileFault fault);

// "<what happened to the file>\n<why>", the way file failures are shown.
QString FileFaultMessage(const QString &key, const QString &fileName, FileFault fault);
