#pragma once

#include <Qt>

class QMdiArea;
class QMenu;

// The Window menu's arrangements of the design windows in the MDI area.
namespace WindowArrangement {

// Vertical: one below the other, each as wide as the area; horizontal: side
// by side, each as high as the area. Minimised windows stay where they are.
void Tile(QMdiArea &area, Qt::Orientation orientation);
// The minimised windows in a row along the bottom edge.
void ArrangeIcons(QMdiArea &area);
// The list of open windows at the end of |menu|, "&1 caption" ..., the
// active one ticked; replaces the list added before.
void FillWindowList(QMenu &menu, QMdiArea &area);

} // namespace WindowArrangement
