// Saving, printing, the printer dialogs, the clipboard and changing the
// stock: the design window's commands that reach other subsystems.
#include "app/Child.h"
#include "app/DocumentFolder.h"
#include "core/canvas/ScaleCanvas.h"
#include "core/localisation/Localizer.h"
#include "core/view/GridSteps.h"
#include "core/view/PYWindow.h"
#include "document/DlgSelEtikett.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "document/UndoSuppression.h"
#include "imaging/DlgSelGrafik.h"
#include "io/EtikettFiler.h"
#include "io/SelectionExport.h"
#include "io/SystemClipboard.h"
#include "platform/LocalizedError.h"
#include "platform/Settings.h"
#include "print/DialogPrintChoices.h"
#include "print/DlgDruckAbbrechen.h"
#include "print/DlgDruckPosition2.h"
#include "print/DlgSelPrinter.h"
#include "print/EtikettPrinter.h"
#include "print/PrinterSupport.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QRegularExpression>
#include <QMessageBox>

#include <algorithm>

namespace {

// A save dialog for |start| offering the descriptions of |filter|, whose
// entries alternate description and pattern, separated by "|".
void PrepareSaveDialog(QFileDialog &dialog, const QString &start, const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList descriptions;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        descriptions << parts.at(i);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(descriptions);
    dialog.selectFile(start);
}

} // namespace

QString TChild::RunSaveDialog(QFileDialog &dialog)
{
    m_frame.CentreOverFrame(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString TChild::DefaultSaveFileName(const QString &start, const QString &filter)
{
    QFileDialog dialog(this, GetText(QStringLiteral("IDS_CHILDSAVE1")), start);
    PrepareSaveDialog(dialog, start, filter);
    dialog.setDefaultSuffix(QStringLiteral("rdk"));
    return RunSaveDialog(dialog);
}

void TChild::ShowError(const QString &text)
{
    if (ReportError)
        ReportError(text);
    else
        QMessageBox::critical(this, QApplication::applicationDisplayName(), text);
}

bool TChild::WriteDocument(const QString &path)
{
    try {
        // The file holds Windows-1252: say what a save would change first.
        const QStringList lossy = TEtikettFiler::LossyTexts(*m_document);
        if (!lossy.isEmpty()) {
            QStringList shown;
            for (const QString &text : lossy.mid(0, 10))
                shown << QStringLiteral("\u201C%1\u201D").arg(text.left(60));
            if (AskQuestion(
                    FormatText(QStringLiteral("IDS_CP1252LOSS"), { shown.join(QStringLiteral(", ")) }),
                    QMessageBox::Yes | QMessageBox::No)
                != QMessageBox::Yes)
                return false;
        }
        TEtikettFiler().SaveDocument(*m_document, path);
        return true;
    } catch (const LocalizedError &error) {
        ShowError(error.text());
        return false;
    }
}

void TChild::InitFileCommands()
{
    AddCommand("mnuDrucken", nullptr, [this] { Print(); });
    AddCommand("mnuDruckereinrichtung", nullptr, [this] {
        TDlgSelPrinter dialog(PrinterSupport(), this);
        dialog.exec();
        UpdatePrinterGaps();
        Repaint();
    });
    AddCommand("mnuDruckposition", nullptr, [this] {
        TDlgDruckPosition2 dialog(m_document->Stock(), PrinterSupport(), this);
        dialog.exec();
    });
    AddCommand("mnuEtikettentyp", nullptr, [this] {
        const StockChoice choice = TDlgSelEtikett::Choose(this, &m_document->Stock(), false);
        if (choice.outcome == StockChoice::Outcome::Chosen)
            ChangeStock(choice.stock);
    });
    const auto anySelected = EnabledWhen([](const TEinzelEtikett &d) { return d.SelectionCount() > 0; });
    AddCommand("mnuAusschneiden", nullptr, [this] { WithDesign([this](TEinzelEtikett &d) { d.Cut(Clipboard()); }); },
        anySelected);
    AddCommand("mnuKopieren", nullptr, [this] { WithDesign([this](TEinzelEtikett &d) { d.Copy(Clipboard()); }); },
        anySelected);
    AddCommand("mnuAuswahlExportieren", "mnuExportAuswahl", [this] { ExportSelection(); }, anySelected);
    AddCommand("mnuClipartEinfuegen", nullptr, [this] { InsertClipart(); },
        EnabledWhen([](const TEinzelEtikett &) { return true; }));
    // The context menu's Paste lands where the menu was opened (see
    // BuildContextMenus); the menu's beside the original.
    AddCommand("mnuEinfuegen", nullptr, [this] { PasteAt(std::nullopt); }, [this] {
        CommandState state;
        state.enabled = CanPaste();
        return state;
    });
}

// The copy lands one grid step below and right of the original, so that it
// is seen to be there; from the context menu it lands centred on the point
// where the menu was opened. The move belongs to the paste's undo step.
void TChild::PasteAt(std::optional<QPoint> viewportPoint)
{
    WithDesign([this, viewportPoint](TEinzelEtikett &d) {
        if (!d.Paste(Clipboard()) || d.SelectionCount() == 0)
            return;
        const UndoSuppression partOfThePaste(d);
        if (viewportPoint) {
            const QRectF extent = d.SelectionExtentMM();
            const TScaleCanvas &scaler = m_view->Scaler();
            d.MoveSelection(double(scaler.ModelX(float(viewportPoint->x()))) - extent.center().x(),
                double(scaler.ModelY(float(viewportPoint->y()))) - extent.center().y());
        } else {
            d.MoveSelection(Steps().Grid(), Steps().Grid());
        }
    });
}

namespace {

const QString kExportSection = QStringLiteral("Allgemein");
const QString kExportDirKey = QStringLiteral("ExportDir");

// "*.png" of a filter entry such as "PNG picture (*.png)".
QString SuffixOfFilter(const QString &filter)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

QString TChild::ExportFileName(const QString &start, const QString &filter)
{
    QFileDialog dialog(this, GetText(QStringLiteral("IDS_EXPORTSELECTION")), start);
    PrepareSaveDialog(dialog, start, filter);
    // The name gets the extension of the type chosen, which decides the format.
    dialog.setDefaultSuffix(SuffixOfFilter(dialog.nameFilters().value(0)));
    connect(&dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](const QString &chosen) { dialog.setDefaultSuffix(SuffixOfFilter(chosen)); });
    return RunSaveDialog(dialog);
}

void TChild::ExportSelection()
{
    TEinzelEtikett *design = ActiveDesign();
    if (!design)
        return;
    if (design->SelectionCount() == 0) {
        ShowError(GetText(QStringLiteral("IDS_NOCOPYELEMENT")));
        return;
    }
    QString directory = Settings().ReadString(kExportSection, kExportDirKey, QString());
    if (directory.isEmpty() || !QFileInfo(directory).isDir())
        directory = m_named ? QFileInfo(m_fileName).absolutePath() : DefaultDocumentFolder();
    const QString start = directory + QLatin1Char('/') + QFileInfo(m_fileName).completeBaseName()
        + QStringLiteral(".png");
    const QString filter = GetText(QStringLiteral("IDS_EXPORTFILTER"));
    QString chosen = AskSaveFileName ? AskSaveFileName(GetText(QStringLiteral("IDS_EXPORTSELECTION")), start, filter)
                                     : ExportFileName(start, filter);
    if (chosen.isEmpty())
        return;
    // A name without a known extension is written as PNG.
    if (!SelectionExport::IsSupported(QFileInfo(chosen).suffix().toLower()))
        chosen += QStringLiteral(".png");
    try {
        if (SelectionExport::ExportToFile(*design, chosen, [this](const QString &text) { ShowError(text); }))
            Settings().WriteString(kExportSection, kExportDirKey, QFileInfo(chosen).absolutePath());
    } catch (const LocalizedError &error) {
        ShowError(error.text());
    }
}

void TChild::InsertClipart()
{
    const QString file = AskClipartFile ? AskClipartFile() : SelectClipart(this);
    if (file.isEmpty() || !ActiveDesign())
        return;
    const std::unique_ptr<QMimeData> picture = SystemClipboard::PictureFileMimeData(file);
    if (!picture) {
        ShowError(GetText(QStringLiteral("IDS_CANNOTREADPICT")));
        return;
    }
    bool added = false;
    WithDesign([&](TEinzelEtikett &design) { added = Clipboard().PastePictureData(design, *picture); });
    if (added)
        MarkModified();
}

SystemClipboard &TChild::Clipboard()
{
    if (!m_clipboard) {
        m_clipboard = std::make_unique<SystemClipboard>();
        m_clipboard->SetWarningHandler([this](const QString &text) { ShowError(text); });
        m_clipboard->SetErrorHandler([this](const QString &text) { ShowError(text); });
    }
    return *m_clipboard;
}

bool TChild::CanPaste() const
{
    return m_clipboard ? m_clipboard->CanPaste() : SystemClipboard().CanPaste();
}

void TChild::LoadFile(const QString &path)
{
    // The figures bind to this window's view as the reader makes them.
    ApplyLoadedDocument(TEtikettFiler().LoadDocument(path, this));
}

// The job is made for the command and freed after it; the print answers
// (the wizard with its counts and missing labels) stay with the window.
void TChild::Print()
{
    if (!m_printChoices)
        m_printChoices = std::make_unique<DialogPrintChoices>(PrinterSupport(), this);
    m_printChoices->SetDocumentPath(m_fileName);
    try {
        TEtikettPrinter job(*m_document, LabelClipActive(), *m_printChoices);
        if (job.Execute() == PrintOutcome::PrinterFailed)
            ShowError(job.FailureText());
    } catch (const LocalizedError &error) {
        ShowError(error.text());
    }
    Repaint();
}

bool TChild::ChangeStock(const TEtikett &stock)
{
    const int positions = std::max(1, stock.Columns() * stock.Rows());
    if (positions < m_document->DesignCount()) {
        ShowError(GetText(QStringLiteral("IDS_CHILDMSG3")));
        return false;
    }
    const QSizeF oldLabel(m_document->DesignWidth(), m_document->DesignHeight());
    m_document->Stock().Assign(stock);
    const QSizeF newLabel(m_document->DesignWidth(), m_document->DesignHeight());
    // Figures that would lie outside the new label: fit the designs into it,
    // or keep the positions, as the user says.
    bool outside = false;
    for (int i = 0; i < m_document->DesignCount(); ++i)
        outside = outside || !m_document->Design(i).FitsInto(newLabel.width(), newLabel.height());
    if (outside && oldLabel != newLabel
        && AskQuestion(GetText(QStringLiteral("IDS_FITDESIGNTOLABEL")), QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes) {
        for (int i = 0; i < m_document->DesignCount(); ++i)
            m_document->Design(i).FitToLabel(oldLabel, newLabel);
    }
    StockChanged();
    MarkModified();
    ZoomToDesignAndFigures();
    Repaint();
    return true;
}

// The label and every figure of the design in view; the page without
// figures.
void TChild::ZoomToDesignAndFigures()
{
    const TEinzelEtikett *design = ActiveDesign();
    if (!design || design->FigureCount() == 0) {
        m_view->FitPage();
        AfterZoom();
        return;
    }
    const QRectF figures = design->AllExtentMM();
    const QRectF label(0, 0, m_document->DesignWidth(), m_document->DesignHeight());
    ZoomToStockBox(QRectF(QPointF(std::min(0.0, figures.left()), std::min(0.0, figures.top())),
        QPointF(std::max(label.right(), figures.right()), std::max(label.bottom(), figures.bottom()))));
}
