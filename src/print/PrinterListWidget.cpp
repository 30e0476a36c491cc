/*
 * Fills a printer combo box from the shared printer's queue list and turns a picked entry back
 * into a printer selection by its item data, the full device name, never by the shown text.
 */
#include "print/PrinterListWidget.h"

#include "print/PrinterSupport.h"

#include <QComboBox>
#include <QSignalBlocker>

void FillPrinterList(QComboBox &list, const TPrinterSupport &printers,
    const std::function<QString(const QString &deviceName)> &shown)
{
    // Blocked so adding items fires no selection.
    const QSignalBlocker blocker(&list);
    const QString current = printers.DeviceName();
    for (const QString &name : printers.PrinterNames()) {
        list.addItem(shown ? shown(name) : TPrinterSupport::DisplayName(name), name);
        if (name == current)
            list.setCurrentIndex(list.count() - 1);
    }
}

bool ChoosePrinterFromList(const QComboBox &list, TPrinterSupport &printers, int index)
{
    if (index < 0 || !printers.SelectPrinter(list.itemData(index).toString()))
        return false;
    printers.ResetDeviceMode();
    return true;
}
