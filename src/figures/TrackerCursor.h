#pragma once

#include <QCursor>

// The trackers' cursors by id (see TrackerCursorId): rotation 200, rotation
// steps 201-205 (15, 10, 5, 1, 0.1 degrees), adjustment and end-point handles
// 210, resize arrows 211-214 (vertical, falling diagonal, horizontal, rising
// diagonal). Drawn in code on first use; other ids give the arrow cursor.
QCursor TrackerCursor(int id);
