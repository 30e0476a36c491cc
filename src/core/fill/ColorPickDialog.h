#pragma once

#include "core/fill/FillTypes.h"
#include "core/localisation/LocalizerForm.h"

class ColorChooser;
class CustomColors;

// A colour chooser in a dialog of its own, for the stop colours of the
// gradient editor.
class ColorPickDialog : public TLocalizerForm
{
    Q_OBJECT

public:
    ColorPickDialog(TColor colour, CustomColors &customColors, QWidget *parent = nullptr);
    TColor Color() const;

private:
    ColorChooser *m_chooser;
};
