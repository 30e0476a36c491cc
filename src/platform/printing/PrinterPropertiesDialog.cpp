#include "platform/printing/PrinterPropertiesDialog.h"

#include "platform/printing/PrinterDevice.h"

#include <QPageSetupDialog>

bool PrinterPropertiesDialog::exec(PrinterDevice &device, QWidget *owner)
{
    QPageSetupDialog dialog(&device.printer(), owner);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    device.useUnprintableMargins();
    return true;
}
