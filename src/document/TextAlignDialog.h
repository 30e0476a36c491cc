#pragma once

#include "core/localisation/LocalizerForm.h"
#include "figures/Figure.h"

#include <array>

class QRadioButton;

// "Textausrichtung": horizontal (left, centre, right, justified) and
// vertical (top, middle, bottom) alignment of the selected texts.
class TextAlignDialog : public TLocalizerForm
{
    Q_OBJECT

public:
    explicit TextAlignDialog(const TTextAlignment &alignment, QWidget *parent = nullptr);

    TTextAlignment Alignment() const;
    void SetAlignment(const TTextAlignment &alignment);

    // In the order of the alignment values.
    std::array<QRadioButton *, 4> horizontal {};
    std::array<QRadioButton *, 3> vertical {};
};
