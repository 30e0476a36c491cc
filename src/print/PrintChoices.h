#pragma once

#include <QString>

#include <optional>
#include <vector>

class LabelDocument;

// The print wizard's answers for a stock with several labels per sheet.
struct LabelPrintChoice
{
    // Tab indices of the designs to print, ascending.
    std::vector<int> designs;
    // "Design count" (labels per design) rather than "Page count".
    bool byDesignCount = true;
    int designCount = 1;
    int pageCount = 1;
    // Character k is '1' while position k + 1 of the first sheet is still
    // there; 1024 characters.
    QString mask = QString(1024, QLatin1Char('1'));
    // "Collect equal designs": the labels of one design one after another.
    bool collect = true;
};

// The answers of the simple print dialogs of one-label stocks.
struct SingleLabelPrintChoice
{
    int copies = 1;
    bool selectionOnly = false;
    // Render each piece through the page bitmap ("Laser-printer").
    bool bitmapStyle = false;
};

// Where a print job gets its answers and shows its progress. The dialogs
// answer for a user; batch printing and tests answer from values.
class PrintChoices
{
public:
    virtual ~PrintChoices() = default;

    // Nothing when the user cancelled.
    virtual std::optional<LabelPrintChoice> ChooseLabels(const LabelDocument &document) = 0;
    // |withPrintStyle| asks the inkjet/laser question of stocks whose
    // pieces may print through the page bitmap.
    virtual std::optional<SingleLabelPrintChoice> ChooseSingleLabel(
        const LabelDocument &document, bool withPrintStyle)
        = 0;

    // Progress of a running job; Cancelled turns true once the user asked
    // to stop.
    virtual void BeginProgress() = 0;
    virtual void SetProgressText(const QString &text) = 0;
    virtual bool Cancelled() const = 0;
    virtual void EndProgress() = 0;
};
