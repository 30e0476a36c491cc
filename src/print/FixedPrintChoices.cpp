/*
 * Hands back the stored answers unchanged and keeps each progress text only while recordProgress
 * is set.
 */
#include "print/FixedPrintChoices.h"

std::optional<LabelPrintChoice> FixedPrintChoices::ChooseLabels(const LabelDocument &)
{
    return labels;
}

std::optional<SingleLabelPrintChoice> FixedPrintChoices::ChooseSingleLabel(const LabelDocument &, bool)
{
    return singleLabel;
}

void FixedPrintChoices::SetProgressText(const QString &text)
{
    if (recordProgress)
        m_progressTexts << text;
}
