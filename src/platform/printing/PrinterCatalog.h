#pragma once

#include <QString>
#include <QStringList>

// One installed printer as the print dialogs describe it.
struct PrinterDescription
{
    QString name; // the queue name; PrinterCatalog::PdfPrinterName for the PDF writer
    QString makeAndModel; // the driver
    QString deviceUri; // where the queue sends its jobs; the output file for the PDF writer
    QString location;
    QString description; // the administrator's comment
    bool isDefault = false;
    bool isPdfWriter = false;
    quint32 statusWord = 0; // see cupsStatusWord(); 0 = ready
};

// The installed printers: the CUPS queues plus the program's own PDF writer,
// which is always there, so the program never lacks a printer.
class PrinterCatalog
{
public:
    // A name no CUPS queue can carry (queue names hold no spaces).
    static const QString PdfPrinterName;

    // The CUPS queues sorted case-insensitively, then the PDF writer.
    static QStringList printerNames();
    // The system's default queue, else the PDF writer.
    static QString defaultPrinterName();
    static bool isInstalled(const QString &name);
    // Empty name when |name| is not installed.
    static PrinterDescription describe(const QString &name);
};
