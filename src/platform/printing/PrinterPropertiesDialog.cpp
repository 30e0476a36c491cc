#include "platform/printing/PrinterPropertiesDialog.h"

#include "platform/printing/PrinterDevice.h"

#include <QLocale>
#include <QPageSetupDialog>
#include <QPrinter>

bool PrinterPropertiesDialog::exec(PrinterDevice &device, QWidget *owner)
{
    // The margins in the unit of the user's country's paper: inches where
    // US paper sizes are used, millimetres elsewhere (Britain measures roads
    // in miles, but paper in millimetres).
    QPageLayout layout = device.printer().pageLayout();
    layout.setUnits(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageLayout::Inch
                                                                               : QPageLayout::Millimeter);
    device.printer().setPageLayout(layout);
    QPageSetupDialog dialog(&device.printer(), owner);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    device.useUnprintableMargins();
    return true;
}
