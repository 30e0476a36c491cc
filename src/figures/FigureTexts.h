#pragma once

#include <QString>

// The translated text of a figure message or undo caption by its key
// ("IDS_UNDOSIZE"); the key itself when it is unknown.
QString FigureText(const char *key);
