/*
 * Reports the primary screen's logical resolution, falling back to 96 by 96 dpi when no screen is
 * available.
 */
#include "core/canvas/CustomScaler.h"

#include <QGuiApplication>
#include <QScreen>

TCustomScaler::DeviceMetrics TCustomScaler::ScreenMetrics()
{
    DeviceMetrics metrics;
    metrics.dpiX = metrics.dpiY = 96.0;
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        metrics.dpiX = screen->logicalDotsPerInchX();
        metrics.dpiY = screen->logicalDotsPerInchY();
    }
    return metrics;
}
