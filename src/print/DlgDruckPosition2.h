#pragma once

#include "core/localisation/LocalizerForm.h"
#include "document/Etikett.h"
#include "print/DruckPositionData.h"

#include <functional>

class QLabel;
class QLayout;
class QPrinter;
class QPushButton;
class TPrinterSupport;

// The print-position calibration: the arrow buttons move the whole print by
// half a millimetre per press, a test page shows the result on paper, OK
// keeps the offsets for every later print and Cancel forgets them.
class TDlgDruckPosition2 : public TLocalizerForm
{
    Q_OBJECT

public:
    static constexpr double Step = 0.5; // mm per press

    // Asks the user to confirm the printer for the test page; true to print.
    using PrintDialogRunner = std::function<bool(QPrinter &printer, QWidget *owner)>;

    // Works on a copy of |stock|, drawn upright. |runPrintDialog| defaults to
    // the platform's print dialog.
    TDlgDruckPosition2(const TEtikett &stock, TPrinterSupport &printerSupport, QWidget *parent = nullptr,
        PrintDialogRunner runPrintDialog = {});

    // The offsets as shown, not yet saved.
    const TDruckPositionData &Calibration() const { return m_calibration; }
    const TEtikett &Stock() const { return m_stock; }
    // Moves the print by one step; (-1, 0) is one press on the left arrow.
    void Move(int stepsX, int stepsY);
    // Prints the test page; false when nothing was printed.
    bool TestPrint();

    void done(int result) override;
    void AfterTranslate() override;

private:
    QLayout *CreateOffsetTexts();
    QLayout *CreateArrowPad();
    void ShowCalibration();

    TEtikett m_stock;
    TPrinterSupport &m_printerSupport;
    TDruckPositionData m_calibration;
    PrintDialogRunner m_runPrintDialog;
    QLabel *lblOffsetX;
    QLabel *lblOffsetY;
    QWidget *m_preview;
};
