// The position dialog of every figure, kept apart from Figure.cpp so the
// figure model itself does not depend on widgets.
#include "core/view/PYWindow.h"
#include "figures/DlgElementPosition.h"
#include "figures/Figure.h"

bool TFigure::EditPosition()
{
    TDlgElementPosition dialog(Window());
    dialog.SetValues(TPositionValues { m_centerX, m_centerY, m_width, m_height, m_angle }, AngleEditable());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    ApplyPosition(dialog.Values());
    return true;
}
