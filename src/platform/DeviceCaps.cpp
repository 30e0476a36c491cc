#include "platform/DeviceCaps.h"

#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPrinter>

DeviceCaps DeviceCaps::of(const QPaintDevice &device)
{
    DeviceCaps caps;
    caps.logPixelsX = device.logicalDpiX();
    caps.logPixelsY = device.logicalDpiY();
    caps.printableSize = QSize(device.width(), device.height());
    caps.physicalSize = caps.printableSize;

    if (const auto *image = dynamic_cast<const QImage *>(&device)) {
        caps.monochrome = image->depth() == 1;
        return caps;
    }
    const auto *paged = dynamic_cast<const QPagedPaintDevice *>(&device);
    const auto *printer = dynamic_cast<const QPrinter *>(&device);
    if (paged) {
        caps.raster = false;
        const QPageLayout layout = paged->pageLayout();
        const int resolution = printer ? printer->resolution() : caps.logPixelsY;
        const QRect full = layout.fullRectPixels(resolution);
        const QRect paint = layout.paintRectPixels(resolution);
        caps.physicalSize = full.size();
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
