#include "core/canvas/CustomScaler.h"
#include "platform/DeviceCaps.h"

TCustomScaler::DeviceMetrics TCustomScaler::ScreenMetrics()
{
    const DeviceCaps screen = DeviceCaps::screen();
    DeviceMetrics metrics;
    metrics.dpiX = screen.logPixelsX;
    metrics.dpiY = screen.logPixelsY;
    return metrics;
}
