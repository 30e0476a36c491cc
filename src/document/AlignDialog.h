#pragma once

#include "core/localisation/LocalizerForm.h"
#include "document/AlignFlags.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QRadioButton;

// "Elemente ausrichten": how the selection is aligned or distributed on
// each axis and what alignment refers to. Distribution is offered only when
// the offer allows it; with fewer than two figures only the label is a
// reference.
class AlignDialog : public TLocalizerForm
{
    Q_OBJECT

public:
    explicit AlignDialog(
        const AlignOffer &offer, int flags = AlignFlag::ToSelection, QWidget *parent = nullptr);

    // The AlignFlag bits of the choices.
    int Flags() const;
    // Checks the choices of |flags| that the offer allows.
    void SetFlags(int flags);

    // No change, three alignments, four distributions; the flag of each in
    // the same order in HorizontalFlags / VerticalFlags.
    std::array<QRadioButton *, 8> horizontal {};
    std::array<QRadioButton *, 8> vertical {};
    // Selection, label, last selected figure.
    std::array<QRadioButton *, 3> relative {};
    QCheckBox *chkWholeLabel = nullptr;

    static const std::array<int, 8> HorizontalFlags;
    static const std::array<int, 8> VerticalFlags;
    static const std::array<int, 3> RelativeFlags;

private:
    void UpdateEnabled();

    AlignOffer m_offer;
};
