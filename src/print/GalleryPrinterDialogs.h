#pragma once

#include "imaging/GalleryPrinter.h"

class TPrinterSupport;

// The gallery print of the picture browser on the program's shared printer:
// the same printer list, names and driver dialog as the other print dialogs,
// and the same question for the file when printing to PDF.
class SharedGalleryPrinter : public GalleryPrinterChoice
{
public:
    explicit SharedGalleryPrinter(TPrinterSupport &printerSupport);

    PrinterDevice &Device() override;
    QStringList PrinterNames() const override;
    QString DisplayName(const QString &deviceName) const override;
    bool Select(const QString &deviceName) override;
    void ShowProperties(QWidget *owner) override;
    bool PrepareOutput(QWidget *owner) override;

private:
    TPrinterSupport &m_printerSupport;
};
