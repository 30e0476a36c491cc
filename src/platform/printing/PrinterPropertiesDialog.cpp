#include "platform/printing/PrinterPropertiesDialog.h"

#include "platform/printing/PrinterDevice.h"

#include <QLocale>
#include <QPageSetupDialog>
#include <QPrinter>

bool PrinterPropertiesDialog::exec(PrinterDevice &device, QWidget *owner)
{
    // The margins in the unit of the user's country: millimetres where the
    // metric system is used, inches elsewhere.
    QPageLayout layout = device.printer().pageLayout();
    layout.setUnits(QLocale().measurementSystem() == QLocale::MetricSystem ? QPageLayout::Millimeter
                                                                           : QPageLayout::Inch);
    device.printer().setPageLayout(layout);
    QPageSetupDialog dialog(&device.printer(), owner);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    device.useUnprintableMargins();
    return true;
}
