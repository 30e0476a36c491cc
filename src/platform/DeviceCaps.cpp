/*
 * Builds DeviceCaps from a Qt paint device or the primary screen. of() starts from the device's
 * logical DPI and size, then refines by kind: images return early, paged devices take paper size
 * and offset from their page layout, printers return before the raster test, and others are raster
 * only for widget, pixmap or image types.
 */
#include "platform/DeviceCaps.h"

#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPrinter>
#include <QScreen>

DeviceCaps DeviceCaps::of(const QPaintDevice &device)
{
    DeviceCaps caps;
    caps.logPixelsX = device.logicalDpiX();
    caps.logPixelsY = device.logicalDpiY();
    caps.printableSize = QSize(device.width(), device.height());
    caps.physicalSize = caps.printableSize;

    // An image returns here, keeping raster true and a zero offset.
    if (const auto *image = dynamic_cast<const QImage *>(&device)) {
        caps.monochrome = image->depth() == 1;
        return caps;
    }
    const auto *paged = dynamic_cast<const QPagedPaintDevice *>(&device);
    const auto *printer = dynamic_cast<const QPrinter *>(&device);
    if (paged) {
        caps.raster = false;
        const QPageLayout layout = paged->pageLayout();
        // Layout pixels use the printer's own resolution when there is one, otherwise the logical
        // vertical DPI.
        const int resolution = printer ? printer->resolution() : caps.logPixelsY;
        const QRect full = layout.fullRectPixels(resolution);
        const QRect paint = layout.paintRectPixels(resolution);
        caps.physicalSize = full.size();
        // In full-page mode the device origin is the paper corner, so there is no offset.
        caps.physicalOffset = (printer && printer->fullPage()) ? QPoint() : paint.topLeft();
    }
    if (printer) {
        caps.printer = true;
        caps.monochrome = printer->colorMode() == QPrinter::GrayScale;
        return caps;
    }
    // Widgets and pixmaps hold pixels; SVG and pictures record vectors.
    const int type = device.devType();
    caps.raster
        = !paged && (type == QInternal::Widget || type == QInternal::Pixmap || type == QInternal::Image);
    return caps;
}

DeviceCaps DeviceCaps::screen()
{
    DeviceCaps caps;
    // Without a QGuiApplication no screen is asked for, and the defaults are returned.
    const QScreen *primary = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? QGuiApplication::primaryScreen()
        : nullptr;
    if (!primary)
        return caps;
    caps.logPixelsX = qRound(primary->logicalDotsPerInchX());
    caps.logPixelsY = qRound(primary->logicalDotsPerInchY());
    caps.printableSize = primary->size();
    caps.physicalSize = caps.printableSize;
    caps.monochrome = primary->depth() == 1;
    return caps;
}
