/*
 * Lists the CUPS queues through QPrinterInfo and adds the program's PDF writer under a fixed name.
 * Every query here treats that name as installed and uses it as the default when the system names
 * none.
 */
#include "platform/printing/PrinterCatalog.h"

#include "platform/printing/CupsQueue.h"

#include <QPrinterInfo>

#include <algorithm>

const QString PrinterCatalog::PdfPrinterName = QStringLiteral("Print to PDF");

QStringList PrinterCatalog::printerNames()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    // The comparison ignores case, so "hp" sorts before "Laser", where a plain comparison would
    // put "Laser" first.
    std::sort(names.begin(), names.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    names << PdfPrinterName;
    return names;
}

QString PrinterCatalog::defaultPrinterName()
{
    const QString name = QPrinterInfo::defaultPrinterName();
    return name.isEmpty() ? PdfPrinterName : name;
}

bool PrinterCatalog::isInstalled(const QString &name)
{
    return name == PdfPrinterName || !QPrinterInfo::printerInfo(name).isNull();
}

PrinterDescription PrinterCatalog::describe(const QString &name)
{
    PrinterDescription description;
    if (name == PdfPrinterName) {
        description.name = name;
        description.isPdfWriter = true;
        // The PDF writer counts as default exactly when defaultPrinterName() falls back to it.
        description.isDefault = QPrinterInfo::defaultPrinterName().isEmpty();
        return description;
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return description;
    description.name = info.printerName();
    description.makeAndModel = info.makeAndModel();
    description.location = info.location();
    description.description = info.description();
    description.isDefault = info.isDefault();
    // The queue URI and status are filled only when the CUPS queue can be read; otherwise they
    // stay empty and 0 (ready).
    if (const std::optional<CupsQueueDetails> details = readCupsQueue(name)) {
        description.deviceUri = details->deviceUri;
        description.statusWord = cupsStatusWord(details->printerState, details->stateReasons);
    }
    return description;
}
