#pragma once

#include <QString>

// How one command (named like its menu item, "mnuGruppieren") shows in the
// menus and tool bars at the moment: the design window answers it for its
// commands, the main window applies it to every action of that name.
struct CommandState
{
    bool visible = true;
    bool enabled = false;
    bool checked = false;
    // A caption that replaces the translated one, empty to keep it (the
    // undo item names the step it would revert).
    QString text;
};
