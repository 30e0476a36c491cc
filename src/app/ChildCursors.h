#pragma once

#include <QCursor>

// The mouse cursor of a drawing tool over the design view: the arrow for the
// select tool, a magnifier for the zoom tool (with a minus sign while Ctrl
// is held, when a release zooms out) and cross hairs for the creation tools.
QCursor ToolCursor(int tool, bool controlHeld);
