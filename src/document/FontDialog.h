#pragma once

#include "core/localisation/LocalizerForm.h"
#include "figures/Figure.h"

class QCheckBox;
class QFontComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

// "Schriftart": name, size in points, bold, italic, underline and colour of
// the selected texts, with a sample.
class FontDialog : public TLocalizerForm
{
    Q_OBJECT

public:
    explicit FontDialog(const TFigureFont &font, QWidget *parent = nullptr);

    TFigureFont Font() const;
    void SetFont(const TFigureFont &font);

    QFontComboBox *cbName = nullptr;
    QSpinBox *edSize = nullptr;
    QCheckBox *chkBold = nullptr;
    QCheckBox *chkItalic = nullptr;
    QCheckBox *chkUnderline = nullptr;
    QPushButton *BtnColor = nullptr;

private:
    void ChooseColor();
    void ShowSample();

    TColor m_color = 0;
    QLabel *m_sample = nullptr;
};
