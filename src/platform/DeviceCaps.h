#pragma once

#include <QPoint>
#include <QSize>

class QPaintDevice;

// What the drawing code may ask of a device: its logical resolution (which can
// differ across and down, e.g. a 300 x 600 dpi printer), the printable area
// and where it lies on the paper, and its kind.
struct DeviceCaps
{
    int logPixelsX = 96;
    int logPixelsY = 96;
    // The area that can be drawn on, in device pixels; its top-left is the
    // device origin (0, 0).
    QSize printableSize;
    // The whole sheet in device pixels, and the offset of the printable area
    // on it. For anything but a printer the sheet is the printable area.
    QSize physicalSize;
    QPoint physicalOffset;
    bool printer = false;
    bool monochrome = false;
    // True for devices that hold pixels (images, widgets) and so support the
    // raster modes; false for PDF, SVG and printers.
    bool raster = true;

    // The capabilities of a device as Qt reports them.
    static DeviceCaps of(const QPaintDevice &device);
    // The primary screen's logical resolution and size; 96 dpi and an empty
    // size without a screen (e.g. before the application exists).
    static DeviceCaps screen();
};
