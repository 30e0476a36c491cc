/*
 * Extends the one-label print dialog with the inkjet/laser choice, which is stored per printer.
 * Whenever a printer is shown without a stored style, the user is asked once through m_askInkjet
 * and the answer is saved straight away, so it survives Cancel. OK stores the scanline option and
 * the checked style.
 */
#include "print/RNDDruckDlg.h"

#include "core/localisation/Localizer.h"
#include "core/localisation/PlatformTexts.h"
#include "platform/Settings.h"
#include "print/DialogWidgets.h"
#include "print/PrinterSupport.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QMessageBox>
#include <QRadioButton>
#include <QVBoxLayout>

TRNDDruckDlg::TRNDDruckDlg(TPrinterSupport &printerSupport, QWidget *parent, InkjetQuestion askInkjet)
    : TNZDruckDlg(printerSupport, parent)
    , m_askInkjet(std::move(askInkjet))
{
    // Without an injected question, a Yes/No box asks it; Yes means inkjet.
    if (!m_askInkjet) {
        m_askInkjet = [this](const QString &question) {
            return QMessageBox::question(this, MessageBoxCaption(QMessageBox::Question), question,
                       QMessageBox::Yes | QMessageBox::No)
                == QMessageBox::Yes;
        };
    }
    auto *group = NamedWidget<QGroupBox>(this, "gbDruckertyp", QStringLiteral("Druckertyp"));
    rbTintenstrahl
        = NamedWidget<QRadioButton>(group, "rbTintenstrahl", QStringLiteral("&Tintenstrahldrucker"));
    rbLaser = NamedWidget<QRadioButton>(group, "rbLaser", QStringLiteral("&Laserdrucker"));
    auto *column = new QVBoxLayout(group);
    column->addWidget(rbTintenstrahl);
    column->addWidget(rbLaser);
    // Row 1 of the options grid, spanning both columns under the range and copies groups.
    OptionsLayout()->addWidget(group, 1, 0, 1, 2);
    ExcludeRuntimeTexts();
    // Needed here because the base constructor ran only the base ShowPrinter.
    ShowStyle();
}

PrintStyle TRNDDruckDlg::Druckstil() const
{
    if (rbLaser->isChecked())
        return PrintStyle::Laser;
    if (rbTintenstrahl->isChecked())
        return PrintStyle::Inkjet;
    return PrintStyle::NotAsked;
}

void TRNDDruckDlg::SetDruckstil(PrintStyle style)
{
    // NotAsked leaves the buttons as they are.
    if (style == PrintStyle::Inkjet)
        rbTintenstrahl->setChecked(true);
    else if (style == PrintStyle::Laser)
        rbLaser->setChecked(true);
}

void TRNDDruckDlg::ShowPrinter()
{
    TNZDruckDlg::ShowPrinter();
    ShowStyle();
}

void TRNDDruckDlg::ShowStyle()
{
    PrinterOptions options = PrinterOptions::Load(PrinterSupport());
    if (options.Druckstil == PrintStyle::NotAsked) {
        // The PDF writer keeps every drawing as drawn; the question only
        // matters to printers that may fail on complex direct output.
        const QString driver = PrinterSupport().GetPrinterInfo().DriverName;
        const bool inkjet = PrinterSupport().Device().isPdfWriter()
            || m_askInkjet(FormatText(QStringLiteral("IDS_DRUCKDLG1"), { driver }));
        options.Druckstil = inkjet ? PrintStyle::Inkjet : PrintStyle::Laser;
        // Saved before OK, so later showings of this printer do not ask again even if the dialog
        // is cancelled.
        options.SaveStyle(PrinterSupport(), Settings());
    }
    SetDruckstil(options.Druckstil);
}

void TRNDDruckDlg::StoreChoices()
{
    StoreScanlines();
    PrinterOptions options = PrinterOptions::Load(PrinterSupport());
    options.Druckstil = Druckstil();
    // No checked button means NotAsked, which is not written, so an earlier stored answer stays.
    if (options.Druckstil != PrintStyle::NotAsked)
        options.SaveStyle(PrinterSupport(), Settings());
}
