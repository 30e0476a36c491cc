#pragma once

#include "platform/LocalizedError.h"

// A byte stream that cannot be read or written as the format demands: the
// device ended early, refused a write, or held a length or tag that cannot be
// right. Callers that treat a damaged file as a miss catch this type.
class StreamError : public LocalizedError
{
public:
    using LocalizedError::LocalizedError;

    // The device ended before the value or block being read was complete.
    static StreamError truncated();
    // The device accepted fewer bytes than were written.
    static StreamError writeFailed();
    // A stored length is negative or larger than what remains of the device.
    static StreamError invalidLength(qint64 length);
    // A value the format being written has no room for.
    static StreamError valueOutOfRange(qint64 value);
};
