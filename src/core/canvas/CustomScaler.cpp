/*
 * Maps millimetres to device pixels and back for screen and printer views. Every setter stores one
 * input and then calls Recalc. Recalc folds scroll and origin into one pixel offset, the two model
 * offsets into one millimetre offset, and resolution times zoom into the two scales. The mapping
 * functions read only these derived values.
 */
#include "core/canvas/CustomScaler.h"

#include "core/Rounding.h"

TCustomScaler::TCustomScaler()
{
    // Not virtual here on purpose: derived parts do not exist yet.
    TCustomScaler::Recalc();
}

void TCustomScaler::Recalc()
{
    // The model offset is added before scaling and the device offset subtracted after it:
    // DeviceX(x) = round((x + sheet + extra) * ppmmX * zoom) - (scroll + origin).
    m_devOffsetX = m_scrollX + m_originX;
    m_devOffsetY = m_scrollY + m_originY;
    m_modelOffsetX = m_sheetOffsetX + m_extraOffsetX;
    m_modelOffsetY = m_sheetOffsetY + m_extraOffsetY;
    m_scaleX = m_pixelsPerMMX * m_zoom;
    m_scaleY = m_zoom * m_pixelsPerMMY;
}

void TCustomScaler::SetZoom(float zoom)
{
    m_zoom = zoom;
    Recalc();
}

void TCustomScaler::Reset(int kind)
{
    // Any other kind, UnitDevice included, takes the default metrics: 25.4 dpi gives one pixel per
    // millimetre.
    if (kind == ScreenDevice || kind == PrinterDevice)
        ApplyReset(MetricsFor(kind), kind == PrinterDevice);
    else
        ApplyReset(DeviceMetrics {}, false);
}

void TCustomScaler::ApplyReset(const DeviceMetrics &metrics, bool useOffsets)
{
    m_zoom = 1.0f;
    m_sheetOffsetX = m_sheetOffsetY = 0.0f;
    m_extraOffsetX = m_extraOffsetY = 0.0f;
    m_scrollX = m_scrollY = 0;
    // Only a printer reset moves the origin; for a screen reset, offsets in the metrics are
    // ignored.
    m_originX = useOffsets ? metrics.offsetX : 0;
    m_originY = useOffsets ? metrics.offsetY : 0;
    m_pixelsPerMMX = float(metrics.dpiX / 25.4);
    m_pixelsPerMMY = float(metrics.dpiY / 25.4);
    Recalc();
}

// Sums and products in double: the original evaluated them wider than single.
int TCustomScaler::DeviceX(float x) const
{
    // Example: at 600 dpi ppmm is about 23.622, so x = 10 mm gives 236.22, which rounds to 236. A
    // tie such as 2.5 rounds to 2.
    return RoundHalfEven((double(x) + m_modelOffsetX) * m_scaleX) - m_devOffsetX;
}

int TCustomScaler::DeviceY(float y) const
{
    return RoundHalfEven((double(y) + m_modelOffsetY) * m_scaleY) - m_devOffsetY;
}

int TCustomScaler::DeviceLength(float l) const
{
    // Lengths take the vertical scale and no offset.
    return RoundHalfEven(double(l) * m_scaleY);
}

float TCustomScaler::ModelX(float px) const
{
    // This inverts DeviceX without rounding, so ModelX(DeviceX(x)) can differ from x by up to half
    // a pixel's worth of millimetres.
    return float((double(px) + m_devOffsetX) / m_scaleX - m_modelOffsetX);
}

float TCustomScaler::ModelY(float py) const
{
    return float((double(py) + m_devOffsetY) / m_scaleY - m_modelOffsetY);
}

float TCustomScaler::ModelLength(float px) const
{
    return float(double(px) / m_scaleY);
}

void TCustomScaler::SetScrollX(int value)
{
    m_scrollX = value;
    Recalc();
}

void TCustomScaler::SetScrollY(int value)
{
    m_scrollY = value;
    Recalc();
}

void TCustomScaler::SetSheetOffsetX(float value)
{
    m_sheetOffsetX = value;
    Recalc();
}

void TCustomScaler::SetSheetOffsetY(float value)
{
    m_sheetOffsetY = value;
    Recalc();
}

void TCustomScaler::SetExtraOffsetX(float value)
{
    m_extraOffsetX = value;
    Recalc();
}

void TCustomScaler::SetExtraOffsetY(float value)
{
    m_extraOffsetY = value;
    Recalc();
}

void TCustomScaler::SetOriginX(int value)
{
    m_originX = value;
    Recalc();
}

void TCustomScaler::SetOriginY(int value)
{
    m_originY = value;
    Recalc();
}

void TCustomScaler::SetPixelsPerMMX(float value)
{
    m_pixelsPerMMX = value;
    Recalc();
}

void TCustomScaler::SetPixelsPerMMY(float value)
{
    m_pixelsPerMMY = value;
    Recalc();
}

// In the base, every kind gets the screen metrics, so a PrinterDevice reset here uses the screen
// resolution.
TCustomScaler::DeviceMetrics TCustomScaler::MetricsFor(int) const
{
    return ScreenMetrics();
}
