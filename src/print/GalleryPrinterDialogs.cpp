/*
 * Forwards each gallery printer request to the shared TPrinterSupport, so the gallery uses the
 * same device, printer list and names as the program's other print dialogs. Selecting a printer
 * also resets its device mode. A driver dialog error becomes a critical message box. Preparing
 * output asks for the PDF file through DialogPrintChoices.
 */
#include "print/GalleryPrinterDialogs.h"

#include "core/localisation/Localizer.h"
#include "core/localisation/PlatformTexts.h"
#include "platform/LocalizedError.h"
#include "print/DialogPrintChoices.h"
#include "print/DlgDruckAbbrechen.h"
#include "print/DlgDruckauswahl.h"
#include "print/PrinterSupport.h"

#include <QMessageBox>

SharedGalleryPrinter::SharedGalleryPrinter(TPrinterSupport &printerSupport)
    : m_printerSupport(printerSupport)
{ }

PrinterDevice &SharedGalleryPrinter::Device()
{
    return m_printerSupport.Device();
}

QStringList SharedGalleryPrinter::PrinterNames() const
{
    return m_printerSupport.PrinterNames();
}

QString SharedGalleryPrinter::DisplayName(const QString &deviceName) const
{
    return TPrinterSupport::DisplayName(deviceName);
}

bool SharedGalleryPrinter::Select(const QString &deviceName)
{
    if (!m_printerSupport.SelectPrinter(deviceName))
        return false;
    // The device mode is reset only after a successful selection; a failed selection leaves it as
    // it was.
    m_printerSupport.ResetDeviceMode();
    return true;
}

void SharedGalleryPrinter::ShowProperties(QWidget *owner)
{
    try {
        m_printerSupport.ShowProperties(owner);
    } catch (const LocalizedError &error) {
        // The error ends here, so the caller sees a driver dialog failure only as this message
        // box.
        QMessageBox::critical(owner, MessageBoxCaption(QMessageBox::Critical), error.text());
    }
}

bool SharedGalleryPrinter::PrepareOutput(QWidget *owner)
{
    DialogPrintChoices choices(m_printerSupport, owner);
    return choices.ChoosePdfFile();
}
