#pragma once

#include "disc/CDInfo.h"

#include <QString>

#include <memory>

// The first CD drive (/dev/sr0, /dev/sr1, ...) that holds an audio CD, opened
// read-only and non-blocking and closed with the source; null when no drive
// holds one. Throws LocalizedError IDS_CDINFO1 when no audio CD was found and
// a drive was held exclusively by another program.
// |deviceFolder| is where the drives are looked for (tests use their own).
std::unique_ptr<TocSource> OpenFirstAudioCDDrive(const QString &deviceFolder = QStringLiteral("/dev"));
