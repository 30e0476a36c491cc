#pragma once

#include "platform/LocalizedError.h"

#include <QString>

#include <functional>

class QIODevice;

// Writes a file so that the user's copy is never lost. The new content goes
// to a temporary file in the same folder, is flushed to the disk and only
// then renamed over the old file, so that a failure at any byte (a full disk,
// a refused write, a crash) leaves either the old file or the new one
// complete under the file's name.
//
// While the save runs, an existing file is also kept beside it under its
// backup name (extension ".BAK"); the backup is removed again once the save
// has succeeded or failed, since the file itself is then whole either way.
namespace SafeFileWriter {

// The file's name with its extension (the last one) replaced by ".BAK".
QString BackupName(const QString &fileName);

// A file whose owner may not write to it counts as read-only, also for a
// process that could override the permission.
bool IsReadOnly(const QString &fileName);

// Whether an existing file is also kept under its backup name while the save
// runs (design files) or not (exported pictures).
enum class Backup { During, None };

// Creates or replaces |fileName| with what |write| puts on the device it is
// given. |write| reports failure by throwing. Throws LocalizedError with
// "IDS_CANNOTSAVEFILE2" (the file is read-only; nothing was touched) or
// "IDS_CANNOTSAVEFILE" (the file is as it was before the call) with the
// reason on a second line. A character device or FIFO already there is
// written directly, never replaced.
void Save(
    const QString &fileName, const std::function<void(QIODevice &)> &write, Backup backup = Backup::During);

// Output that would replace the file it is made from.
class SameFileError : public LocalizedError
{
public:
    using LocalizedError::LocalizedError;
};

// Throws SameFileError ("IDS_OUTPUTISINPUT") when |output| names the file
// |input| names, also through another path or a link.
void RefuseSameFile(const QString &input, const QString &output);

} // namespace SafeFileWriter
