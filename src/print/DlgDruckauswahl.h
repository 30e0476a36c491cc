#pragma once

#include "core/localisation/LocalizerForm.h"
#include "document/Etikett.h"
#include "print/DruckPositionData.h"
#include "print/PrintChoices.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class SheetPreview;
class TPrinterSupport;

// The print wizard of stocks with several labels per sheet. Page 0 chooses
// the printer and shows the calibration, page 1 the designs (skipped when
// there is only one), page 2 how many labels or sheets, page 3 which labels
// are already gone from the first sheet. Choosing a printer here makes it
// the program's current printer at once.
class TDlgDruckauswahl : public TLocalizerForm
{
    Q_OBJECT

public:
    enum Page { PrinterPage = 0, DesignPage = 1, CountPage = 2, MissingPage = 3 };

    explicit TDlgDruckauswahl(TPrinterSupport &printerSupport, QWidget *parent = nullptr);
    ~TDlgDruckauswahl() override;

    // Replaces the design list; every entry starts selected.
    void SetDesigns(const QStringList &names);
    // The stock of the sheet preview and of the calibration dialog.
    void SetStock(const TEtikett &stock);

    // Back to the printer page, showing the program's current printer and
    // calibration, which may have changed since the wizard was last open.
    void Restart();

    int CurrentPage() const;
    void Next();
    void Back();

    // The answers, read after "Print".
    LabelPrintChoice Choice() const;

    // For tests and the label printer's own checks.
    QListWidget *DesignList() const { return lbDesigns; }
    SheetPreview *GetSheetPreview() const { return m_preview; }
    QComboBox *PrinterList() const { return cbDrucker; }

    void AfterTranslate() override;

private:
    QWidget *CreatePrinterPage();
    QWidget *CreateDesignPage();
    QWidget *CreateCountPage();
    QWidget *CreateMissingPage();
    void CreateButtons();
    void FillPrinterList();
    void ChoosePrinter(int index);
    void ShowPrinter();
    void ShowCaption();
    void ShowCalibration();
    void ShowProperties();
    void ChangeCalibration();
    void ChooseCount(bool byDesignCount);
    void GoToPage(int page);
    void Print();
    bool eventFilter(QObject *watched, QEvent *event) override;

    TPrinterSupport &m_printerSupport;
    TDruckPositionData m_calibration;
    TEtikett m_stock;

    QStackedWidget *m_pages;
    QComboBox *cbDrucker = nullptr;
    QCheckBox *cbScanlines = nullptr;
    QLabel *lblOffsetX = nullptr;
    QLabel *lblOffsetY = nullptr;
    QListWidget *lbDesigns = nullptr;
    QRadioButton *rbDesignAnzahl = nullptr;
    QRadioButton *rbSeitenAnzahl = nullptr;
    QSpinBox *edDesignAnzahl = nullptr;
    QSpinBox *edSeitenAnzahl = nullptr;
    QLabel *lblDesignAnzahl = nullptr;
    QLabel *lblSeitenAnzahl = nullptr;
    QCheckBox *cbSammeln = nullptr;
    SheetPreview *m_preview = nullptr;
    QPushButton *BtnZurueck = nullptr;
    QPushButton *BtnWeiter = nullptr;
    QPushButton *BtnDrucken = nullptr;
};
