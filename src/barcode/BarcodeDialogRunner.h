#pragma once

#include <QString>

#include <functional>

class QWidget;
class TNZBarcode;

// How the dialog shows the data of the first label: placeholders expanded.
using BarcodeDataExpander = std::function<QString(const QString &)>;

// Shows "Barcode bearbeiten" for |barcode| over |parent|; on OK the barcode
// takes the kind, text, add-on and both options chosen. False when cancelled.
// Without |expand| the data is shown as written.
bool RunBarcodeDialog(TNZBarcode &barcode, QWidget *parent, const BarcodeDataExpander &expand = {});
