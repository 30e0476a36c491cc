#pragma once

class PrinterDevice;
class QWidget;

// The driver's settings for the current printer (paper, source, orientation,
// margins and what the driver offers besides), changed in place on OK.
namespace PrinterPropertiesDialog {

// Answers whether the user confirmed the dialog.
bool exec(PrinterDevice &device, QWidget *owner);

} // namespace PrinterPropertiesDialog
