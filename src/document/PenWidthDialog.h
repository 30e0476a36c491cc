#pragma once

#include "core/localisation/LocalizerForm.h"
#include "document/DesignDialogs.h"

#include <array>

class QListWidget;

// "Stiftdicke": the nine pen widths, each shown as a line in the pen's
// colour and style.
class PenWidthDialog : public TLocalizerForm
{
    Q_OBJECT

public:
    // Millimetres.
    static constexpr std::array<float, 9> Widths { 0.1f, 0.18f, 0.25f, 0.35f, 0.5f, 0.7f, 1.0f, 2.0f, 5.0f };

    explicit PenWidthDialog(const PenPreset &preset, QWidget *parent = nullptr);

    float Width() const;
    // Chooses the offered width nearest to |widthMM|.
    void SetWidth(float widthMM);

    QListWidget *lstWidths = nullptr;
};
