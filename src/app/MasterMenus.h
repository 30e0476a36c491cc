#pragma once

#include <QStringList>

class QMainWindow;

// The menus of the main window as designed: object names, German captions
// (replaced by the form translation) and shortcuts. Every action starts
// disabled; the main window enables what applies.
namespace MasterMenus {

void Create(QMainWindow &window);
// Items that never show (kept so that their commands keep their names).
QStringList AlwaysHiddenItems();
// Items whose caption is set at run time and stays out of the text tables.
QStringList RunTimeTextItems();

} // namespace MasterMenus
