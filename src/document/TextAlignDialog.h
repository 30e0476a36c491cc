#pragma once

#include "core/localisation/LocalizerForm.h"
#include "figures/Figure.h"

#include <array>
#include <functional>

class QRadioButton;
class TCanvas;

// "Textausrichtung": horizontal (left, centre, right, justified) and
// vertical (top, middle, bottom) alignment of the selected texts.
class TextAlignDialog : public TLocalizerForm
{
    Q_OBJECT

public:
    explicit TextAlignDialog(const TTextAlignment &alignment, QWidget *parent = nullptr);

    TTextAlignment Alignment() const;
    void SetAlignment(const TTextAlignment &alignment);

    // Draws a sample text in a box (device pixels) with an alignment. The
    // text subsystem installs it when the program starts (text lies above
    // this library); without one the dialog shows no preview.
    using PreviewPainter = std::function<void(TCanvas &canvas, const QRect &box, const TTextAlignment &alignment)>;
    static void SetPreviewPainter(PreviewPainter painter);

    // Null when no preview painter is installed.
    QWidget *pbPreview = nullptr;

    // In the order of the alignment values.
    std::array<QRadioButton *, 4> horizontal {};
    std::array<QRadioButton *, 3> vertical {};
};
