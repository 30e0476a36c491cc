#pragma once

#include "core/localisation/LocalizerForm.h"
#include "figures/Figure.h"

class QDoubleSpinBox;

// "Element Position": centre, size and angle of one figure, one decimal each.
// The fields accept +-1000 mm for the centre, up to 1000 mm for the size and
// +-360 degrees for the angle.
class TDlgElementPosition : public TLocalizerForm
{
    Q_OBJECT

public:
    static constexpr const char *Section = "TDlgElementPosition";

    explicit TDlgElementPosition(QWidget *parent = nullptr);

    void SetValues(const TPositionValues &values, bool angleEditable);
    TPositionValues Values() const;

    QDoubleSpinBox *edCenterX = nullptr;
    QDoubleSpinBox *edCenterY = nullptr;
    QDoubleSpinBox *edWidth = nullptr;
    QDoubleSpinBox *edHeight = nullptr;
    QDoubleSpinBox *edAngle = nullptr;
};
