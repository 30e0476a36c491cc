#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRect>
#include <QString>

#include <memory>

// The page of the current printer in device pixels, portrait or as set.
struct PageGeometry
{
    int resolutionX = 0; // logical pixels per inch
    int resolutionY = 0;
    QRect paper; // the whole sheet, origin at its top-left corner
    QRect printable; // the area the printer reaches, in the sheet's coordinates
};

// The printer the program prints on: one QPrinter for the chosen queue (or
// the PDF writer) with its job settings. Painting starts at the top-left of
// the printable area, as on every printer that cannot reach the paper's
// edges; the margins are always the printer's unprintable margins.
class PrinterDevice
{
public:
    // The job settings that the print dialogs undo on Cancel.
    struct State
    {
        QString printerName;
        QPageLayout layout;
        int copies = 1;
        QPrinter::ColorMode colorMode = QPrinter::Color;
        QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
        QString outputFileName;
    };

    // Starts on |printerName|, else the default printer.
    explicit PrinterDevice(const QString &printerName = QString());
    ~PrinterDevice();
    PrinterDevice(const PrinterDevice &) = delete;
    PrinterDevice &operator=(const PrinterDevice &) = delete;

    const QString &printerName() const { return m_printerName; }
    bool isPdfWriter() const;
    // False when the queue has gone away since it was chosen.
    bool isValid() const;

    // Chooses a printer with its driver's default settings; answers false,
    // changing nothing, when |name| is not installed.
    bool select(const QString &name);
    // Back to the driver's defaults for the current printer, keeping the
    // orientation.
    void resetToDefaults();

    State state() const;
    void restore(const State &state);

    QPageLayout::Orientation orientation() const;
    void setOrientation(QPageLayout::Orientation orientation);
    // False when the printer does not offer the size.
    bool setPageSize(const QPageSize &size);
    void setResolution(int dotsPerInch);
    PageGeometry pageGeometry() const;

    int copyCount() const;
    void setCopyCount(int copies);
    bool isMonochrome() const;
    // The PDF writer's target; ignored by real printers.
    QString outputFileName() const;
    void setOutputFileName(const QString &fileName);

    // For painting (through PrintJob) and the properties dialog.
    QPrinter &printer() { return *m_printer; }
    const QPrinter &printer() const { return *m_printer; }
    // Sets the margins back to what the printer cannot reach, after a dialog
    // may have changed them.
    void useUnprintableMargins();

private:
    QString m_printerName;
    std::unique_ptr<QPrinter> m_printer;
};
