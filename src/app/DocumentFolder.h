#pragma once

#include <QString>

// Where documents go when no folder has been chosen yet: the user's
// documents folder (the home folder when the desktop names none). The
// program's own folder is no place for them: once installed it is not
// writable, and in a build tree they would get lost.
QString DefaultDocumentFolder();
