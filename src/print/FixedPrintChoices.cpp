#include "print/FixedPrintChoices.h"

std::optional<LabelPrintChoice> FixedPrintChoices::ChooseLabels(const LabelDocument &)
{
    return labels;
}

std::optional<SingleLabelPrintChoice> FixedPrintChoices::ChooseSingleLabel(const LabelDocument &, bool)
{
    return singleLabel;
}
