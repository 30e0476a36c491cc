#pragma once

#include "print/NZDruckDlg.h"
#include "print/PrinterOptions.h"

#include <functional>

class QRadioButton;

// The print dialog of one-label stocks whose pieces may go to the printer as
// bitmaps: TNZDruckDlg plus the printer kind. A printer shown for the first
// time is asked about once ("Is the printer ... an inkjet printer?") and the
// answer is kept for it at once.
class TRNDDruckDlg : public TNZDruckDlg
{
    Q_OBJECT

public:
    // Puts the inkjet question to the user; true for Yes.
    using InkjetQuestion = std::function<bool(const QString &question)>;

    // |askInkjet| defaults to a Yes/No message box.
    explicit TRNDDruckDlg(
        TPrinterSupport &printerSupport, QWidget *parent = nullptr, InkjetQuestion askInkjet = {});

    // Inkjet, Laser, or NotAsked while neither is chosen.
    PrintStyle Druckstil() const;
    void SetDruckstil(PrintStyle style);

protected:
    void ShowPrinter() override;
    void StoreChoices() override;

private:
    void ShowStyle();

    InkjetQuestion m_askInkjet;
    QRadioButton *rbTintenstrahl;
    QRadioButton *rbLaser;
};
