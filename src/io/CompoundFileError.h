#pragma once

#include "core/stream/StreamError.h"

// A container that cannot be opened or changed: not a compound file, damaged
// links, full, a name it cannot hold, or a folder handle it does not know.
// The caches treat every such error as a miss.
class CompoundFileError : public StreamError
{
public:
    using StreamError::StreamError;

    static CompoundFileError cannotOpen(const QString &fileName, const QString &reason);
    static CompoundFileError wrongSize();
    static CompoundFileError headerInvalid();
    static CompoundFileError damaged();
    static CompoundFileError full();
    static CompoundFileError nameNotStorable(const QString &name);
    static CompoundFileError invalidHandle(const char *operation);
};
