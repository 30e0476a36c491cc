#pragma once

#include <QString>

#include <functional>

class QComboBox;
class TPrinterSupport;

// The printer list of the print dialogs (a combo box of the queues).

// Fills |list| with every queue, shown as |shown| gives it (the queue's
// display name by default), and picks the current printer; no signal is sent.
void FillPrinterList(QComboBox &list, const TPrinterSupport &printers,
    const std::function<QString(const QString &deviceName)> &shown = {});

// Makes the queue of |list|'s item |index| the printer, with the queue's
// default settings. False for no item or a queue that cannot be selected.
bool ChoosePrinterFromList(const QComboBox &list, TPrinterSupport &printers, int index);
