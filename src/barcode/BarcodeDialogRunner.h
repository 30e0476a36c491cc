#pragma once

class QWidget;
class TNZBarcode;

// Shows "Barcode bearbeiten" for |barcode| over |parent|; on OK the barcode
// takes the kind, text, add-on and both options chosen. False when cancelled.
bool RunBarcodeDialog(TNZBarcode &barcode, QWidget *parent);
