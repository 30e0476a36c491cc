/*
 * Gets the print choices from dialogs. ChooseLabels and ChooseSingleLabel first run the matching
 * dialog and, once it is confirmed, ask for the PDF file when the PDF writer is chosen; cancelling
 * either step answers nullopt. The wizard is kept and restarted between prints, while each
 * BeginProgress makes a new progress window and EndProgress destroys it. The running job polls
 * Cancelled(), which pumps events so that the window's Cancel button gets through.
 */
#include "print/DialogPrintChoices.h"

#include "core/localisation/Localizer.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "print/DlgDruckAbbrechen.h"
#include "print/DlgDruckauswahl.h"
#include "print/NZDruckDlg.h"
#include "print/PrinterSupport.h"
#include "print/RNDDruckDlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// "Selection" is offered when the first design has selected figures.
bool hasSelection(const LabelDocument &document)
{
    return document.DesignCount() > 0 && document.Design(0).SelectionCount() > 0;
}

} // namespace

DialogPrintChoices::DialogPrintChoices(TPrinterSupport &printerSupport, QWidget *parent)
    : m_printerSupport(printerSupport)
    , m_parent(parent)
{
    // By default a save dialog filtered to *.pdf asks; its parent is m_parent while that widget
    // still exists.
    AskPdfFileName = [this](const QString &title, const QString &start) {
        return QFileDialog::getSaveFileName(m_parent, title, start, QStringLiteral("PDF (*.pdf)"));
    };
}

bool DialogPrintChoices::ChoosePdfFile()
{
    PrinterDevice &device = m_printerSupport.Device();
    if (!device.isPdfWriter())
        return true;
    QString start = device.outputFileName();
    if (!m_documentPath.isEmpty()) {
        const QFileInfo document(m_documentPath);
        // The document's folder and base name take precedence over the last file:
        // "/a/Labels.v2.lbl" proposes "/a/Labels.v2.pdf", since completeBaseName keeps every dot
        // but the last.
        start = document.dir().filePath(document.completeBaseName() + QStringLiteral(".pdf"));
    }
    if (start.isEmpty())
        start = QDir::home().filePath(QCoreApplication::applicationName() + QStringLiteral(".pdf"));
    QString path = AskPdfFileName(GetText(QStringLiteral("IDS_PRINTTOPDF")), start);
    if (path.isEmpty())
        return false;
    // Only a name without any suffix gets ".pdf": "out" becomes "out.pdf", while "out.txt" stays
    // as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    device.setOutputFileName(path);
    return true;
}

DialogPrintChoices::~DialogPrintChoices() = default;

TDlgDruckauswahl &DialogPrintChoices::PrepareWizard(const LabelDocument &document)
{
    // An existing wizard is restarted rather than rebuilt; the designs and stock are set again
    // either way, so a changed document is picked up.
    if (m_wizard)
        m_wizard->Restart();
    else
        m_wizard.Reset(std::make_unique<TDlgDruckauswahl>(m_printerSupport, m_parent));
    QStringList names;
    for (int index = 0; index < document.DesignCount(); ++index)
        names << document.DesignName(index);
    m_wizard->SetDesigns(names);
    m_wizard->SetStock(document.Stock());
    return *m_wizard.Get();
}

std::optional<LabelPrintChoice> DialogPrintChoices::ChooseLabels(const LabelDocument &document)
{
    TDlgDruckauswahl &wizard = PrepareWizard(document);
    if (wizard.exec() != QDialog::Accepted || !ChoosePdfFile())
        return std::nullopt;
    return wizard.Choice();
}

std::optional<SingleLabelPrintChoice> DialogPrintChoices::ChooseSingleLabel(
    const LabelDocument &document, bool withPrintStyle)
{
    SingleLabelPrintChoice choice;
    if (withPrintStyle) {
        TRNDDruckDlg dialog(m_printerSupport, m_parent);
        dialog.EnableSelection(hasSelection(document));
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        choice.copies = dialog.Count();
        choice.selectionOnly = dialog.SelectionChosen();
        // Only the Laser print style selects bitmap output.
        choice.bitmapStyle = dialog.Druckstil() == PrintStyle::Laser;
    } else {
        TNZDruckDlg dialog(m_printerSupport, m_parent);
        dialog.EnableSelection(hasSelection(document));
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        choice.copies = dialog.Count();
        choice.selectionOnly = dialog.SelectionChosen();
    }
    if (!ChoosePdfFile())
        return std::nullopt;
    return choice;
}

void DialogPrintChoices::BeginProgress()
{
    // Any earlier progress window is replaced by a new one, so Cancelled starts false for each
    // job.
    m_progress.Reset(std::make_unique<TDlgDruckAbbrechen>(m_parent));
    m_progress->show();
}

void DialogPrintChoices::SetProgressText(const QString &text)
{
    if (m_progress)
        m_progress->SetText(text);
}

bool DialogPrintChoices::Cancelled() const
{
    if (!m_progress)
        return false;
    // Without this, the Cancel click would wait in the queue while the job keeps the event loop
    // busy; socket notifiers are left out.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    return m_progress->Cancelled();
}

void DialogPrintChoices::EndProgress()
{
    m_progress.Reset();
}
