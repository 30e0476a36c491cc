#pragma once

#include "core/stream/StreamError.h"

// A container that cannot be opened or changed: not a compound file, damaged
// links, full, a name it cannot hold, or a folder handle it does not know.
// The caches treat every such error as a miss.
class CompoundFileError : public StreamError
{
public:
    using StreamError::StreamError;

    static CompoundFileError CannotOpen(const QString &fileName, const QString &reason);
    static CompoundFileError WrongSize();
    static CompoundFileError HeaderInvalid();
    static CompoundFileError Damaged();
    static CompoundFileError Full();
    static CompoundFileError NameNotStorable(const QString &name);
    static CompoundFileError InvalidHandle(const char *operation);
};
