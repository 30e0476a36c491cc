#pragma once

#include "core/localisation/LocalizerForm.h"
#include "platform/printing/PrinterDevice.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QRadioButton;
class QSpinBox;
class TPrinterSupport;

// The print dialog of one-label stocks: printer with its type, location and
// comment, the number of copies, all or only the selected figures, and
// "Print bitmaps row by row". Choosing a printer or changing its properties
// acts on the program's current printer at once; Cancel puts back the printer
// and settings that were current when the dialog was created.
class TNZDruckDlg : public TLocalizerForm
{
    Q_OBJECT

public:
    static constexpr int MaxCopies = 99;

    explicit TNZDruckDlg(TPrinterSupport &printerSupport, QWidget *parent = nullptr);

    int Count() const;
    void SetCount(int count);
    bool SelectionChosen() const;
    void EnableSelection(bool enable);

    QComboBox *PrinterList() const { return cbDrucker; }
    QCheckBox *ScanlinesBox() const { return cbScanlines; }

    void done(int result) override;

protected:
    // Shows the current printer; derived dialogs add their own parts.
    virtual void ShowPrinter();
    // Writes what OK keeps.
    virtual void StoreChoices();
    void StoreScanlines();
    void ExcludeRuntimeTexts();

    TPrinterSupport &PrinterSupport() const { return m_printerSupport; }
    // The grid below the printer group, for controls of derived dialogs.
    QGridLayout *OptionsLayout() const { return m_options; }

private:
    QWidget *CreatePrinterGroup();
    QWidget *CreateRangeGroup();
    QWidget *CreateCopiesGroup();
    void FillPrinterList();
    void ChoosePrinter(int index);
    void ShowPrinterInfo();
    void ShowProperties();

    TPrinterSupport &m_printerSupport;
    PrinterDevice::State m_previous;
    QComboBox *cbDrucker = nullptr;
    QLabel *lblTypWert = nullptr;
    QLabel *lblOrtWert = nullptr;
    QLabel *lblKommentarWert = nullptr;
    QCheckBox *cbScanlines = nullptr;
    QRadioButton *rbAlles = nullptr;
    QRadioButton *rbMarkierung = nullptr;
    QSpinBox *edAnzahl = nullptr;
    QGridLayout *m_options = nullptr;
};
