#pragma once

#include "print/OwnedDialog.h"
#include "print/PrintChoices.h"

#include <QPointer>
#include <QString>

#include <functional>

class QWidget;
class TDlgDruckauswahl;
class TDlgDruckAbbrechen;
class TPrinterSupport;

// Print answers from the user: the wizard for stocks with several labels,
// TNZDruckDlg or TRNDDruckDlg for one-label stocks, and TDlgDruckAbbrechen
// while the job runs. The wizard lives as long as this object, so it keeps
// the user's counts and missing labels from one print to the next.
class DialogPrintChoices : public PrintChoices
{
public:
    explicit DialogPrintChoices(TPrinterSupport &printerSupport, QWidget *parent = nullptr);
    ~DialogPrintChoices() override;

    std::optional<LabelPrintChoice> ChooseLabels(const LabelDocument &document) override;
    std::optional<SingleLabelPrintChoice> ChooseSingleLabel(
        const LabelDocument &document, bool withPrintStyle) override;

    void BeginProgress() override;
    void SetProgressText(const QString &text) override;
    // Lets the progress window take the user's Cancel before answering.
    bool Cancelled() const override;
    void EndProgress() override;

    // The wizard, set up for |document|, without showing it.
    TDlgDruckauswahl &PrepareWizard(const LabelDocument &document);
    TDlgDruckAbbrechen *ProgressDialog() const { return m_progress.Get(); }

    // "Print to PDF" writes a file the user names once the print dialog is
    // confirmed; false when the user cancelled that question. Other printers
    // need no answer.
    bool ChoosePdfFile();
    // Asks for the PDF file (title, suggested path); empty when cancelled.
    // A file dialog by default, replaced in tests.
    std::function<QString(const QString &title, const QString &start)> AskPdfFileName;
    // The design file being printed: the PDF file proposed has its name and
    // folder. Empty: the last PDF file, else the program's name at home.
    void SetDocumentPath(const QString &path) { m_documentPath = path; }

private:
    TPrinterSupport &m_printerSupport;
    QPointer<QWidget> m_parent;
    QString m_documentPath;
    OwnedDialog<TDlgDruckauswahl> m_wizard;
    OwnedDialog<TDlgDruckAbbrechen> m_progress;
};
