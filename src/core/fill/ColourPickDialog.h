#pragma once

#include "core/fill/FillTypes.h"
#include "core/localisation/LocalizerForm.h"

class ColourChooser;
class CustomColours;

// A colour chooser in a dialog of its own, for the stop colours of the
// gradient editor.
class ColourPickDialog : public TLocalizerForm
{
    Q_OBJECT

public:
    ColourPickDialog(TColor colour, CustomColours &customColours, QWidget *parent = nullptr);
    TColor colour() const;

private:
    ColourChooser *m_chooser;
};
