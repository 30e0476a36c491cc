#pragma once

#include <QtGlobal>

class QIODevice;

// The values of figure snapshots (undo steps, a group's drag start) that the
// raw stream routines lack: Doubles as 8 bytes IEEE and Booleans as one byte,
// little-endian. Reads throw StreamError when the stream ends early.
void StreamWriteDouble(QIODevice &stream, double value);
double StreamReadDouble(QIODevice &stream);
void StreamWriteBool(QIODevice &stream, bool value);
bool StreamReadBool(QIODevice &stream);
