/*
 * Wraps one PrinterDevice as the program's current printer and answers the print code's and
 * dialogs' questions from the device, the printer catalog and the CUPS queue details. Selecting a
 * printer keeps the orientation, while resetting goes back to the driver's defaults. Page metrics
 * are measured in portrait and converted to millimetres. Per-printer settings are addressed by a
 * section built from the device name. PrinterSupport() hands out the installed instance, else a
 * lazily created fallback that is destroyed with the application object.
 */
#include "print/PrinterSupport.h"

#include "core/localisation/Localizer.h"
#include "platform/LocalizedError.h"
#include "platform/printing/CupsQueue.h"
#include "platform/printing/PrinterCatalog.h"
#include "platform/printing/PrinterPropertiesDialog.h"

#include <QCoreApplication>

#include <memory>

namespace {

// Set and restored only by PrinterSupportInstallation; takes precedence over fallbackSupport.
TPrinterSupport *installedSupport = nullptr;
std::unique_ptr<TPrinterSupport> fallbackSupport;

QString statusText(const PrinterDescription &printer)
{
    QStringList parts;
    // For the default printer with status word 0 this gives the IDS_PRINTSUPP2 text, "; ", then
    // the IDS_PRINTSUPP3 text; a non-zero word replaces the latter with IDS_PRINTSUPP4 filled with
    // that word.
    if (printer.isDefault)
        parts << GetText(QStringLiteral("IDS_PRINTSUPP2"));
    if (printer.statusWord != 0)
        parts << FormatText(QStringLiteral("IDS_PRINTSUPP4"), { printer.statusWord });
    else
        parts << GetText(QStringLiteral("IDS_PRINTSUPP3"));
    return parts.join(QLatin1String("; "));
}

// Device pixels to millimetres at |dotsPerInch|.
float millimetres(int pixels, int dotsPerInch)
{
    // 600 pixels at 300 dpi give 600 / 300 * 25.4 = 50.8 mm; a resolution of 0 or less yields 0
    // rather than dividing by zero.
    return dotsPerInch > 0 ? float(pixels / double(dotsPerInch) * 25.4) : 0.0f;
}

} // namespace

TPrinterSupport::TPrinterSupport() = default;

QStringList TPrinterSupport::PrinterNames() const
{
    return PrinterCatalog::printerNames();
}

QString TPrinterSupport::DisplayName(const QString &deviceName)
{
    return deviceName == PrinterCatalog::PdfPrinterName ? GetText(QStringLiteral("IDS_PRINTTOPDF"))
                                                        : deviceName;
}

bool TPrinterSupport::SelectPrinter(const QString &deviceName)
{
    // Read before select() and put back afterwards, so the new printer keeps the orientation of
    // the old one.
    const QPageLayout::Orientation orientation = m_device.orientation();
    if (!m_device.select(deviceName))
        return false;
    m_device.setOrientation(orientation);
    return true;
}

void TPrinterSupport::ResetDeviceMode()
{
    m_device.resetToDefaults();
}

bool TPrinterSupport::ShowProperties(QWidget *owner)
{
    if (!m_device.isValid())
        throw LocalizedError(GetText(QStringLiteral("IDS_PRINTSUPP1")));
    return PrinterPropertiesDialog::exec(m_device, owner);
}

TPrinterInfo TPrinterSupport::GetPrinterInfo() const
{
    TPrinterInfo info;
    const PrinterDescription printer = PrinterCatalog::describe(m_device.printerName());
    // An unknown or vanished printer yields every field empty.
    if (printer.name.isEmpty())
        return info;
    info.PrinterName = printer.name;
    info.PortName = printer.isPdfWriter ? m_device.outputFileName() : printer.deviceUri;
    info.DriverName
        = printer.isPdfWriter ? GetText(QStringLiteral("IDS_PRINTTOPDFDRIVER")) : printer.makeAndModel;
    info.Comment = printer.description;
    info.Location = printer.location;
    info.Status = statusText(printer);
    return info;
}

QString TPrinterSupport::DeviceName() const
{
    return m_device.printerName();
}

QString TPrinterSupport::PortName() const
{
    if (m_device.isPdfWriter())
        return m_device.outputFileName();
    const std::optional<CupsQueueDetails> details = readCupsQueue(m_device.printerName());
    return details ? details->deviceUri : QString();
}

TPageMetrics TPrinterSupport::GetPageMetrics()
{
    // Portrait first, so width and height come out as the portrait sides whatever orientation was
    // set before.
    m_device.setOrientation(QPageLayout::Portrait);
    const PageGeometry page = m_device.pageGeometry();
    TPageMetrics metrics;
    metrics.PageWidth = page.paper.width();
    metrics.PageHeight = page.paper.height();
    metrics.PhysOffsetLeft = page.printable.left() - page.paper.left();
    metrics.PhysOffsetTop = page.printable.top() - page.paper.top();
    // Paper 2480 pixels wide whose printable area starts 50 in and is 2380 wide leaves MarginRight
    // = 2480 - 50 - 2380 = 50.
    metrics.MarginRight = metrics.PageWidth - metrics.PhysOffsetLeft - page.printable.width();
    metrics.MarginBottom = metrics.PageHeight - metrics.PhysOffsetTop - page.printable.height();
    metrics.OffsetLeftMm = millimetres(metrics.PhysOffsetLeft, page.resolutionX);
    metrics.OffsetTopMm = millimetres(metrics.PhysOffsetTop, page.resolutionY);
    metrics.MarginRightMm = millimetres(metrics.MarginRight, page.resolutionX);
    metrics.MarginBottomMm = millimetres(metrics.MarginBottom, page.resolutionY);
    metrics.PageWidthMm = millimetres(metrics.PageWidth, page.resolutionX);
    metrics.PageHeightMm = millimetres(metrics.PageHeight, page.resolutionY);
    return metrics;
}

int TPrinterSupport::LogPixelsX() const
{
    return m_device.pageGeometry().resolutionX;
}

int TPrinterSupport::LogPixelsY() const
{
    return m_device.pageGeometry().resolutionY;
}

int TPrinterSupport::MaxCopies() const
{
    // The PDF writer holds each page once; the program repeats the pages.
    if (m_device.isPdfWriter())
        return 1;
    // When the queue's details cannot be read, the printer counts as making one copy only.
    const std::optional<CupsQueueDetails> details = readCupsQueue(m_device.printerName());
    return details ? details->maxCopies : 1;
}

bool TPrinterSupport::IsColorPrinter() const
{
    return !m_device.isMonochrome();
}

QString TPrinterSupport::SettingsKeyName() const
{
    return SettingsKeyName(m_device.printerName());
}

QString TPrinterSupport::SettingsKeyName(const QString &deviceName)
{
    // The literal is two backslashes: "\\server\queue" becomes "server\queue", keeping single
    // separators.
    return QString(deviceName).remove(QLatin1String("\\\\"));
}

QString TPrinterSupport::SettingsSection() const
{
    return QLatin1String("Druckoption\\") + SettingsKeyName();
}

TPrinterSupport &PrinterSupport()
{
    // The installed instance wins even when a fallback was created earlier.
    if (installedSupport)
        return *installedSupport;
    if (!fallbackSupport) {
        fallbackSupport = std::make_unique<TPrinterSupport>();
        // A QPrinter must not outlive the application object.
        qAddPostRoutine([] { fallbackSupport.reset(); });
    }
    return *fallbackSupport;
}

PrinterSupportInstallation::PrinterSupportInstallation(TPrinterSupport &support)
    : m_previous(installedSupport)
{
    // Installations nest: each destructor restores the pointer it replaced, so they must end in
    // reverse order of creation.
    installedSupport = &support;
}

PrinterSupportInstallation::~PrinterSupportInstallation()
{
    installedSupport = m_previous;
}
