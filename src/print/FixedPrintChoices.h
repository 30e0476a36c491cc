#pragma once

#include "print/PrintChoices.h"

#include <QStringList>

// Print answers given beforehand, for printing without a user: batch printing
// from the command line and tests. A dialog left without an answer counts as
// cancelled. With recordProgress set the progress texts are kept in the
// order they were shown (a long batch job does without them).
class FixedPrintChoices : public PrintChoices
{
public:
    std::optional<LabelPrintChoice> labels;
    std::optional<SingleLabelPrintChoice> singleLabel;
    bool recordProgress = false;

    std::optional<LabelPrintChoice> ChooseLabels(const LabelDocument &document) override;
    std::optional<SingleLabelPrintChoice> ChooseSingleLabel(
        const LabelDocument &document, bool withPrintStyle) override;

    void BeginProgress() override { ++m_progressShown; }
    void SetProgressText(const QString &text) override;
    bool Cancelled() const override { return false; }
    void EndProgress() override { --m_progressShown; }

    const QStringList &ProgressTexts() const { return m_progressTexts; }
    // True between BeginProgress and EndProgress.
    bool ProgressShown() const { return m_progressShown > 0; }

private:
    QStringList m_progressTexts;
    int m_progressShown = 0;
};
