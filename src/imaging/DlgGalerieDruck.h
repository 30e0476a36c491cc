#pragma once

#include "core/localisation/LocalizerForm.h"
#include "imaging/GalleryPrint.h"
#include "imaging/GalleryPrinter.h"
#include "platform/printing/PrinterDevice.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QSpinBox;

// "Drucken": the printer and the settings of a gallery print. The printer
// list shows the installed printers as the other print dialogs do; picking
// one makes it current at once, Cancel puts back the printer and settings
// that were there before.
class TDlgGalerieDruck : public TLocalizerForm
{
    Q_OBJECT

public:
    static constexpr const char *Section = "TDlgGalerieDruck";

    TDlgGalerieDruck(GalleryPrinterChoice &printer, const GallerySettings &settings, QWidget *parent = nullptr);

    GallerySettings Settings() const;

    QComboBox *cbPrinter = nullptr;
    QSpinBox *edPerRow = nullptr;
    QCheckBox *cbFileNames = nullptr;
    QCheckBox *cbSubDirs = nullptr;
    QButtonGroup *rgStyle = nullptr;
    QDoubleSpinBox *edLeft = nullptr;
    QDoubleSpinBox *edRight = nullptr;
    QDoubleSpinBox *edTop = nullptr;
    QDoubleSpinBox *edBottom = nullptr;
    QButtonGroup *rgResolution = nullptr;
    QCheckBox *cbSinglePage = nullptr;
    QCheckBox *cbAskForPage = nullptr;

    void done(int result) override;

private:
    void ChoosePrinter(int index);

    GalleryPrinterChoice &m_printer;
    PrinterDevice::State m_before;
};

// "Grafiken drucken": which picture and page are printed, and a button that
// stops after the current picture.
class TDlgGalerieFortschritt : public TLocalizerForm
{
    Q_OBJECT

public:
    static constexpr const char *Section = "TDlgGalerieFortschritt";

    explicit TDlgGalerieFortschritt(QWidget *parent = nullptr);
    void Show(int entry, int entries, int page, int pages);
    bool Cancelled() const { return m_cancelled; }

    QLabel *lblPicture = nullptr;
    QLabel *lblPage = nullptr;
    QProgressBar *pbGauge = nullptr;

private:
    bool m_cancelled = false;
};

// The whole gallery print of |folder| from the picture browser: settings
// dialog (its settings stored on OK), the output file when printing to PDF,
// progress dialog, the final message.
void PrintGallery(QWidget *parent, GalleryPrinterChoice &printer, const QString &folder);
