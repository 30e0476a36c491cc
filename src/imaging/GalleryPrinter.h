#pragma once

#include <QString>
#include <QStringList>

class PrinterDevice;
class QWidget;

// The printer a gallery is printed on and how the user picks it. The program
// installs the printer its print dialogs share, with "Print to PDF" and its
// file question; without one, the gallery has a printer of its own that
// starts on the system's default.
class GalleryPrinterChoice
{
public:
    virtual ~GalleryPrinterChoice() = default;

    virtual PrinterDevice &Device() = 0;
    // The installed printers by device name, and the name to show for one.
    virtual QStringList PrinterNames() const = 0;
    virtual QString DisplayName(const QString &deviceName) const = 0;
    // Makes |deviceName| the current printer with its driver's defaults;
    // false, changing nothing, when it is not installed.
    virtual bool Select(const QString &deviceName) = 0;
    // The driver's settings dialog of the current printer.
    virtual void ShowProperties(QWidget *owner) = 0;
    // Asks what printing needs once the settings are confirmed (the file the
    // PDF writer writes); false when the user cancelled.
    virtual bool PrepareOutput(QWidget *owner) = 0;
};

// The installed choice, else the gallery's own.
GalleryPrinterChoice &GalleryPrinter();

// Makes |choice| the one GalleryPrinter() answers while this object lives.
class GalleryPrinterInstallation
{
public:
    explicit GalleryPrinterInstallation(GalleryPrinterChoice &choice);
    ~GalleryPrinterInstallation();
    GalleryPrinterInstallation(const GalleryPrinterInstallation &) = delete;
    GalleryPrinterInstallation &operator=(const GalleryPrinterInstallation &) = delete;

private:
    GalleryPrinterChoice *m_previous;
};
