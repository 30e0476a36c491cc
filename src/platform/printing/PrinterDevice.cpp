/*
 * Holds the QPrinter for the chosen queue or the PDF writer and rebuilds it whenever the printer
 * changes or its settings are reset. Each rebuild goes through makePrinter and is followed by
 * useUnprintableMargins, so painting always starts at the corner of the printable area. state()
 * and restore() carry the job settings across such a rebuild, and the output file name reaches the
 * QPrinter only for the PDF writer.
 */
#include "platform/printing/PrinterDevice.h"

#include "platform/printing/PrinterCatalog.h"

#include <QPrinterInfo>

namespace {

std::unique_ptr<QPrinter> makePrinter(const QString &name)
{
    if (name == PrinterCatalog::PdfPrinterName) {
        // The PDF writer is a QPrinter switched to PDF output; any other name is built from its
        // QPrinterInfo.
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        return printer;
    }
    return std::make_unique<QPrinter>(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
}

} // namespace

PrinterDevice::PrinterDevice(const QString &printerName)
{
    // Falls back from the requested name to the default printer, and from there to the PDF writer,
    // which select() always accepts, so m_printer is set once construction ends.
    if (printerName.isEmpty() || !select(printerName))
        select(PrinterCatalog::defaultPrinterName());
    if (!m_printer) // the default queue vanished in between
        select(PrinterCatalog::PdfPrinterName);
}

PrinterDevice::~PrinterDevice() = default;

bool PrinterDevice::isPdfWriter() const
{
    return m_printerName == PrinterCatalog::PdfPrinterName;
}

bool PrinterDevice::isValid() const
{
    return isPdfWriter() || (m_printer->isValid() && PrinterCatalog::isInstalled(m_printerName));
}

bool PrinterDevice::select(const QString &name)
{
    // Returns before m_printer is touched, so the current printer and its settings stay as they
    // were.
    if (!PrinterCatalog::isInstalled(name))
        return false;
    m_printer = makePrinter(name);
    m_printerName = name;
    useUnprintableMargins();
    return true;
}

void PrinterDevice::resetToDefaults()
{
    const QPageLayout::Orientation kept = orientation();
    const QString output = outputFileName();
    // The fresh QPrinter brings the driver's defaults, so the two values to keep are read before
    // it replaces the old one.
    m_printer = makePrinter(m_printerName);
    useUnprintableMargins();
    setOrientation(kept);
    // The target file is the user's choice, not a driver setting.
    setOutputFileName(output);
}

void PrinterDevice::useUnprintableMargins()
{
    // Not full-page: the painter's origin is the top-left corner of the printable area, and the
    // margins become the minimum the driver reports.
    m_printer->setFullPage(false);
    QPageLayout layout = m_printer->pageLayout();
    layout.setMargins(layout.minimumMargins());
    m_printer->setPageLayout(layout);
}

PrinterDevice::State PrinterDevice::state() const
{
    return { m_printerName, m_printer->pageLayout(), m_printer->copyCount(), m_printer->colorMode(),
        m_printer->duplex(), outputFileName() };
}

void PrinterDevice::restore(const State &state)
{
    // The printer is rebuilt first and only then given the saved settings; if it is no longer
    // installed, nothing changes.
    if (!select(state.printerName))
        return;
    m_printer->setPageLayout(state.layout);
    m_printer->setCopyCount(state.copies);
    m_printer->setColorMode(state.colorMode);
    m_printer->setDuplex(state.duplex);
    setOutputFileName(state.outputFileName);
}

QPageLayout::Orientation PrinterDevice::orientation() const
{
    return m_printer->pageLayout().orientation();
}

void PrinterDevice::setOrientation(QPageLayout::Orientation orientation)
{
    m_printer->setPageOrientation(orientation);
}

bool PrinterDevice::setPageSize(const QPageSize &size)
{
    if (!m_printer->setPageSize(size))
        return false;
    // A new paper size can bring different minimum margins, so they are applied again.
    useUnprintableMargins();
    return true;
}

void PrinterDevice::setResolution(int dotsPerInch)
{
    m_printer->setResolution(dotsPerInch);
}

PageGeometry PrinterDevice::pageGeometry() const
{
    PageGeometry geometry;
    geometry.resolutionX = m_printer->logicalDpiX();
    geometry.resolutionY = m_printer->logicalDpiY();
    geometry.paper = m_printer->paperRect(QPrinter::DevicePixel).toRect();
    geometry.printable = m_printer->pageRect(QPrinter::DevicePixel).toRect();
    return geometry;
}

int PrinterDevice::copyCount() const
{
    return m_printer->copyCount();
}

void PrinterDevice::setCopyCount(int copies)
{
    // Counts below one become one: 0 or -3 gives 1.
    m_printer->setCopyCount(std::max(copies, 1));
}

bool PrinterDevice::isMonochrome() const
{
    return m_printer->colorMode() == QPrinter::GrayScale;
}

QString PrinterDevice::outputFileName() const
{
    return isPdfWriter() ? m_printer->outputFileName() : QString();
}

void PrinterDevice::setOutputFileName(const QString &fileName)
{
    if (isPdfWriter())
        m_printer->setOutputFileName(fileName);
}
