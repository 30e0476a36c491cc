#pragma once

#include "platform/printing/PrinterDevice.h"

#include <QString>
#include <QStringList>

class QWidget;

// A printer as the print dialogs show it: the driver as its type, the port as
// where it prints, and the comment.
struct TPrinterInfo
{
    QString ServerName;
    QString PrinterName;
    QString ShareName;
    QString PortName; // the CUPS device URI; the target file of the PDF writer
    QString DriverName; // make and model
    QString Comment;
    QString Location;
    QString SepFile;
    QString PrintProcessor;
    QString DataType;
    QString Parameters;
    QString Status; // "Default printer; Ready" and the like, in the user's language
};

// The page of the current printer in portrait orientation: device pixels,
// then the same six quantities in millimetres.
struct TPageMetrics
{
    qint32 PhysOffsetLeft = 0;
    qint32 PhysOffsetTop = 0;
    qint32 MarginRight = 0; // unprintable strip at the right edge
    qint32 MarginBottom = 0;
    qint32 PageWidth = 0;
    qint32 PageHeight = 0;
    float OffsetLeftMm = 0;
    float OffsetTopMm = 0;
    float MarginRightMm = 0;
    float MarginBottomMm = 0;
    float PageWidthMm = 0;
    float PageHeightMm = 0;
};

// What the print code and the print dialogs ask of the current printer. Every
// operation acts on the printer currently selected here, which the whole
// program shares (see PrinterSupport()).
class TPrinterSupport
{
public:
    // Starts on the system's default printer (the PDF writer without one).
    TPrinterSupport();

    // The installed printers, the PDF writer last.
    QStringList PrinterNames() const;
    // The name to show for a printer: the PDF writer's in the user's language.
    static QString DisplayName(const QString &deviceName);
    // Answers false, keeping the current printer, when |deviceName| is gone.
    bool SelectPrinter(const QString &deviceName);

    // Back to the driver's defaults for the current printer, keeping the
    // orientation; run whenever the user picks another printer.
    void ResetDeviceMode();
    // The driver's settings dialog; true when the user confirmed it. Throws
    // LocalizedError (IDS_PRINTSUPP1) when the printer has gone away.
    bool ShowProperties(QWidget *owner);

    TPrinterInfo GetPrinterInfo() const;
    QString DeviceName() const;
    QString PortName() const;
    // Turns the printer to portrait first.
    TPageMetrics GetPageMetrics();
    int LogPixelsX() const;
    int LogPixelsY() const;
    // Copies the printer makes of one printed page by itself.
    int MaxCopies() const;
    bool IsColorPrinter() const;

    // The device name without pairs of backslashes, for the printer's own
    // settings section.
    QString SettingsKeyName() const;
    static QString SettingsKeyName(const QString &deviceName);
    // "Druckoption\" + SettingsKeyName(): where Druckstil and UseBMPScanlines live.
    QString SettingsSection() const;

    // The printer itself, for printing and for the dialogs that keep and
    // restore its settings.
    PrinterDevice &Device() { return m_device; }
    const PrinterDevice &Device() const { return m_device; }

private:
    PrinterDevice m_device;
};

// The process-wide printer: the one installed by the program at start-up (see
// PrinterSupportInstallation), else one created on first use and freed when
// the application object goes.
TPrinterSupport &PrinterSupport();

// Makes |support| the one PrinterSupport() answers while this object lives.
class PrinterSupportInstallation
{
public:
    explicit PrinterSupportInstallation(TPrinterSupport &support);
    ~PrinterSupportInstallation();
    PrinterSupportInstallation(const PrinterSupportInstallation &) = delete;
    PrinterSupportInstallation &operator=(const PrinterSupportInstallation &) = delete;

private:
    TPrinterSupport *m_previous;
};
