#pragma once

#include "core/localisation/LocalizerForm.h"

class QListWidget;
class QPushButton;
class TPrinterSupport;

// "Select Printer": the installed printers with the current one selected.
// Clicking an entry makes it the current printer at once, with its driver's
// defaults; OK and Cancel only close, the choice stays.
class TDlgSelPrinter : public TLocalizerForm
{
    Q_OBJECT

public:
    explicit TDlgSelPrinter(TPrinterSupport &printerSupport, QWidget *parent = nullptr);

    QListWidget *PrinterList() const { return lbDrucker; }

private:
    void FillPrinterList();
    void ChoosePrinter(int row);
    void ShowProperties();

    TPrinterSupport &m_printerSupport;
    QListWidget *lbDrucker;
    QPushButton *BtnEigenschaften;
};
