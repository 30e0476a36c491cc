/*
 * Builds the print dialog of one-label stocks and keeps the program's shared printer in step with
 * it. The constructor records the device's state, builds the printer, range and copies groups,
 * fills the printer list without signals and shows the current printer. Picking an entry selects
 * that queue with its defaults and refreshes the info labels and the row-by-row box. Each click on
 * that box changes the process-wide scanline flag at once. done() then either stores the choices
 * or restores the recorded state and the stored flag.
 */
#include "print/NZDruckDlg.h"

#include "core/fill/RowByRowPrinting.h"
#include "core/localisation/Localizer.h"
#include "core/localisation/PlatformTexts.h"
#include "platform/LocalizedError.h"
#include "platform/Settings.h"
#include "print/DialogWidgets.h"
#include "print/PrinterListWidget.h"
#include "print/PrinterOptions.h"
#include "print/PrinterSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// m_previous is taken before anything below can select another printer, so Cancel restores exactly
// what was current on entry.
TNZDruckDlg::TNZDruckDlg(TPrinterSupport &printerSupport, QWidget *parent)
    : TLocalizerForm(parent)
    , m_printerSupport(printerSupport)
    , m_previous(printerSupport.Device().state())
{
    setWindowTitle(QStringLiteral("Drucken"));
    m_options = new QGridLayout;
    m_options->addWidget(CreateRangeGroup(), 0, 0);
    m_options->addWidget(CreateCopiesGroup(), 0, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(CreatePrinterGroup());
    layout->addLayout(m_options);
    layout->addLayout(createOkCancelRow());
    layout->setSizeConstraint(QLayout::SetFixedSize);
    FillPrinterList();
    ExcludeRuntimeTexts();
    // Qualified, so the base version runs; a derived dialog's parts are not built yet here and
    // must be shown by its own constructor.
    TNZDruckDlg::ShowPrinter();
}

// Printer names and what the printer says of itself are no texts to
// translate. Derived dialogs call this again for their own section.
void TNZDruckDlg::ExcludeRuntimeTexts()
{
    // Excluded by object name, so the names given in CreatePrinterGroup must stay as they are.
    for (const QWidget *runtime : { static_cast<QWidget *>(cbDrucker), static_cast<QWidget *>(lblTypWert),
             static_cast<QWidget *>(lblOrtWert), static_cast<QWidget *>(lblKommentarWert) })
        Localizer().ExcludeFromDump(sectionName(), runtime->objectName());
}

QWidget *TNZDruckDlg::CreatePrinterGroup()
{
    auto *group = NamedWidget<QGroupBox>(this, "gbDrucker", QStringLiteral("Drucker"));
    auto *lblName = NamedWidget<QLabel>(group, "lblName", QStringLiteral("&Name:"));
    cbDrucker = NamedControl<QComboBox>(group, "cbDrucker");
    cbDrucker->setMinimumContentsLength(28);
    lblName->setBuddy(cbDrucker);
    auto *BtnEigenschaften
        = NamedWidget<QPushButton>(group, "BtnEigenschaften", QStringLiteral("&Eigenschaften..."));
    auto *lblTyp = NamedWidget<QLabel>(group, "lblTyp", QStringLiteral("Typ:"));
    auto *lblOrt = NamedWidget<QLabel>(group, "lblOrt", QStringLiteral("Ort:"));
    auto *lblKommentar = NamedWidget<QLabel>(group, "lblKommentar", QStringLiteral("Kommentar:"));
    lblTypWert = NamedControl<QLabel>(group, "lblTypWert");
    lblOrtWert = NamedControl<QLabel>(group, "lblOrtWert");
    lblKommentarWert = NamedControl<QLabel>(group, "lblKommentarWert");
    cbScanlines
        = NamedWidget<QCheckBox>(group, "cbScanlines", QStringLiteral("&Bitmaps zeilenweise drucken"));
    auto *lblHinweis
        = NamedWidget<QLabel>(group, "lblScanlinesHinweis", QStringLiteral("(bei Druckproblemen verwenden)"));
    IndentLikeCheckBoxText(lblHinweis);

    auto *grid = new QGridLayout(group);
    grid->addWidget(lblName, 0, 0);
    grid->addWidget(cbDrucker, 0, 1);
    grid->addWidget(BtnEigenschaften, 0, 2);
    grid->addWidget(lblTyp, 1, 0);
    grid->addWidget(lblTypWert, 1, 1, 1, 2);
    grid->addWidget(lblOrt, 2, 0);
    grid->addWidget(lblOrtWert, 2, 1, 1, 2);
    grid->addWidget(lblKommentar, 3, 0);
    grid->addWidget(lblKommentarWert, 3, 1, 1, 2);
    grid->addWidget(cbScanlines, 4, 0, 1, 3);
    grid->addWidget(lblHinweis, 5, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    // Selecting an entry acts on the shared printer at once; filling ran under a signal blocker,
    // so it triggers no selection.
    connect(cbDrucker, &QComboBox::currentIndexChanged, this, &TNZDruckDlg::ChoosePrinter);
    connect(BtnEigenschaften, &QPushButton::clicked, this, &TNZDruckDlg::ShowProperties);
    // Each click sets the process-wide flag before OK; done() puts the stored value back on
    // Cancel.
    connect(cbScanlines, &QCheckBox::clicked, this, [](bool on) { SetUseBMPScanlines(on); });
    return group;
}

QWidget *TNZDruckDlg::CreateRangeGroup()
{
    auto *group = NamedWidget<QGroupBox>(this, "gbBereich", QStringLiteral("Druckbereich"));
    rbAlles = NamedWidget<QRadioButton>(group, "rbAlles", QStringLiteral("&Alles"));
    rbMarkierung = NamedWidget<QRadioButton>(group, "rbMarkierung", QStringLiteral("&Markierung"));
    rbAlles->setChecked(true);
    rbMarkierung->setEnabled(false);
    auto *column = new QVBoxLayout(group);
    column->addWidget(rbAlles);
    column->addWidget(rbMarkierung);
    return group;
}

QWidget *TNZDruckDlg::CreateCopiesGroup()
{
    auto *group = NamedWidget<QGroupBox>(this, "gbExemplare", QStringLiteral("Exemplare"));
    auto *lblAnzahl = NamedWidget<QLabel>(group, "lblAnzahl", QStringLiteral("Anzahl E&xemplare:"));
    edAnzahl = NamedControl<QSpinBox>(group, "edAnzahl");
    // Count() stays within 1..MaxCopies; SetCount(0) or SetCount(150) is clamped by QSpinBox to 1
    // or 99.
    edAnzahl->setRange(1, MaxCopies);
    lblAnzahl->setBuddy(edAnzahl);
    auto *row = new QHBoxLayout(group);
    row->addWidget(lblAnzahl);
    row->addWidget(edAnzahl);
    return group;
}

int TNZDruckDlg::Count() const
{
    return edAnzahl->value();
}

void TNZDruckDlg::SetCount(int count)
{
    edAnzahl->setValue(count);
}

bool TNZDruckDlg::SelectionChosen() const
{
    return rbMarkierung->isChecked();
}

void TNZDruckDlg::EnableSelection(bool enable)
{
    rbMarkierung->setEnabled(enable);
    // Falling back to "Alles" keeps SelectionChosen() from answering true for a button that can no
    // longer be chosen.
    if (!enable)
        rbAlles->setChecked(true);
}

// The queue names; where a name carries its port after " an " (as the
// Windows spooler lists them), only the part before it.
void TNZDruckDlg::FillPrinterList()
{
    ::FillPrinterList(*cbDrucker, m_printerSupport, [](const QString &name) {
        // Only the shown text is cut: "Office an LPT1:" shows as "Office", while the item data
        // keeps the full queue name that ChoosePrinterFromList selects by.
        return TPrinterSupport::DisplayName(name).section(QStringLiteral(" an "), 0, 0);
    });
}

void TNZDruckDlg::ChoosePrinter(int index)
{
    // On false (no entry, or a queue that cannot be selected) the info labels stay as they were.
    if (ChoosePrinterFromList(*cbDrucker, m_printerSupport, index))
        ShowPrinter();
}

void TNZDruckDlg::ShowPrinter()
{
    ShowPrinterInfo();
    // The scanline setting is kept per printer section, so the box and the global flag take the
    // newly selected printer's stored value.
    const bool rowByRow = PrinterOptions::Load(m_printerSupport).UseBMPScanlines;
    cbScanlines->setChecked(rowByRow);
    SetUseBMPScanlines(rowByRow);
}

void TNZDruckDlg::ShowPrinterInfo()
{
    const TPrinterInfo info = m_printerSupport.GetPrinterInfo();
    lblTypWert->setText(info.DriverName);
    lblOrtWert->setText(info.PortName);
    lblKommentarWert->setText(info.Comment);
}

void TNZDruckDlg::ShowProperties()
{
    try {
        m_printerSupport.ShowProperties(this);
    } catch (const LocalizedError &error) {
        // Thrown when the printer has gone away; the error is shown and the dialog stays open.
        QMessageBox::critical(this, MessageBoxCaption(QMessageBox::Critical), error.text());
    }
}

void TNZDruckDlg::StoreScanlines()
{
    // Load only supplies the other fields; SaveScanlines writes the scanline key alone, in the
    // section of the printer current now.
    PrinterOptions options = PrinterOptions::Load(m_printerSupport);
    options.UseBMPScanlines = cbScanlines->isChecked();
    options.SaveScanlines(m_printerSupport, Settings());
}

void TNZDruckDlg::StoreChoices()
{
    StoreScanlines();
    m_printerSupport.Device().setCopyCount(Count());
}

void TNZDruckDlg::done(int result)
{
    if (result == QDialog::Accepted) {
        StoreChoices();
    } else {
        // Undoes printer choice and property changes made while the dialog was open; the flag is
        // reloaded from the store because clicks on the box changed it at once.
        m_printerSupport.Device().restore(m_previous);
        SetUseBMPScanlines(PrinterOptions::Load(m_printerSupport).UseBMPScanlines);
    }
    TLocalizerForm::done(result);
}
