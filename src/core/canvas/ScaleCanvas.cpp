/*
 * Maps millimetre drawing calls onto a device context through the inherited scaler's DeviceX,
 * DeviceY and DeviceLength. It keeps a logical font apart from the device font that the context
 * actually holds. Each change that can alter scaling or the font (Recalc, SetCanvas, SetFont,
 * ApplyTextAngle) ends in UpdateDeviceFont, which rescales a copy of the logical font to the zoom
 * and the device's vertical resolution. SyncLogicalFont works the other way, folding direct edits
 * of the context's font back into the logical one. Without a context, drawing calls do nothing and
 * Pen and Brush fall back to detached objects.
 */
#include "core/canvas/ScaleCanvas.h"

#include "core/FloatPoint.h"
#include "core/Rounding.h"

#include <QPoint>

#include <algorithm>
#include <array>

// The context's font is read before Recalc runs, because Recalc ends in UpdateDeviceFont, which
// replaces that font with the scaled copy. The call is qualified so that this class's Recalc is
// the one that runs.
TScaleCanvas::TScaleCanvas(TCanvas *canvas)
    : m_canvas(canvas)
{
    if (m_canvas)
        m_font = m_canvas->Font();
    TScaleCanvas::Recalc();
}

QRect TScaleCanvas::UnlimitedRect()
{
    return QRect(QPoint(-32000, -32000), QPoint(32000, 32000));
}

void TScaleCanvas::Recalc()
{
    TScaler::Recalc();
    UpdateDeviceFont();
}

void TScaleCanvas::SetCanvas(TCanvas *canvas)
{
    m_canvas = canvas;
    UpdateDeviceFont();
}

// For the printer kind, the resolution and the physical offset of the printable area come from the
// context's device caps. Any other kind, or a missing context, falls back to the base scaler.
TCustomScaler::DeviceMetrics TScaleCanvas::MetricsFor(int kind) const
{
    if (kind != PrinterDevice || !m_canvas)
        return TScaler::MetricsFor(kind);
    const DeviceCaps caps = m_canvas->deviceCaps();
    DeviceMetrics metrics;
    metrics.dpiX = caps.logPixelsX;
    metrics.dpiY = caps.logPixelsY;
    metrics.offsetX = caps.physicalOffset.x();
    metrics.offsetY = caps.physicalOffset.y();
    return metrics;
}

// A printer during its job measures text at its own resolution; every other
// surface (screen, bitmaps, vector exports) at the screen's.
int TScaleCanvas::DeviceResolutionY() const
{
    if (m_canvas && m_canvas->isActive()) {
        const DeviceCaps caps = m_canvas->deviceCaps();
        if (caps.printer)
            return caps.logPixelsY;
    }
    // Rounded to the nearest whole dpi: a screen at 96.0 gives 96, and one at 120.6 gives 121.
    return int(ScreenMetrics().dpiY + 0.5);
}

int TScaleCanvas::DeviceFontHeight(const TFont &logical, int deviceResolution) const
{
    // Example: a logical height of 12 at 96 ppi, zoom 1.5, on a 600 dpi printer gives 12 * 1.5 *
    // 600 / 96 = 112.5, which is truncated to 112.
    return TruncToInt(double(logical.height()) * Zoom() * deviceResolution / logical.pixelsPerInch());
}

void TScaleCanvas::UpdateDeviceFont()
{
    if (!m_canvas)
        return;
    const int resolution = DeviceResolutionY();
    TFont device = m_font;
    device.setPixelsPerInch(resolution);
    device.setHeight(DeviceFontHeight(m_font, resolution));
    m_canvas->setFont(device);
    // A very small zoom can truncate the height to 0. That sets the flag TextOut checks, so
    // nothing is written instead of the context choosing a size of its own.
    m_textSuppressed = device.height() == 0;
}

void TScaleCanvas::SetFont(const TFont &font)
{
    m_font = font;
    UpdateDeviceFont();
}

// Reads everything from the context's font before touching the logical one,
// so that a changed name does not hide a changed height.
const TFont &TScaleCanvas::SyncLogicalFont()
{
    if (!m_canvas)
        return m_font;
    const TFont current = m_canvas->Font();
    TFont logical = m_font;
    logical.setName(current.name());
    logical.setStyle(current.style());
    // If the context's height still equals what UpdateDeviceFont would derive at the context's
    // resolution, nobody changed it directly and the logical height stays. Otherwise it is scaled
    // back: 150 at 600 dpi, zoom 1.5 and logical 96 ppi gives 150 / 1.5 / 600 * 96 = 16. The zoom
    // check prevents a division by zero.
    const int expected = DeviceFontHeight(m_font, current.pixelsPerInch());
    if (current.height() != expected && Zoom() != 0.0f) {
        logical.setHeight(
            TruncToInt(double(current.height()) / Zoom() / current.pixelsPerInch() * m_font.pixelsPerInch()));
    }
    // SetFont is called only on a real change, because it pushes a newly scaled font to the
    // context.
    if (!(logical == m_font))
        SetFont(logical);
    return m_font;
}

void TScaleCanvas::SetTextAngle(float angleDeg)
{
    SyncLogicalFont();
    // The escapement is in tenths of a degree, negative for clockwise. For example, 30 degrees
    // gives -300, and 0.25 degrees gives -2.5, rounded half to even to -2.
    const int escapement = RoundHalfEven(double(angleDeg) * -10.0);
    // An unchanged angle returns early, so the device font is not rebuilt and set again.
    if (m_font.escapement() == escapement)
        return;
    ApplyTextAngle(escapement);
}

void TScaleCanvas::ApplyTextAngle(int escapement)
{
    m_font.setEscapement(escapement);
    m_font.setOrientation(escapement);
    UpdateDeviceFont();
}

TPen &TScaleCanvas::Pen()
{
    return m_canvas ? m_canvas->Pen() : m_detachedPen;
}

TBrush &TScaleCanvas::Brush()
{
    return m_canvas ? m_canvas->Brush() : m_detachedBrush;
}

void TScaleCanvas::SetPenWidth(float width)
{
    // Negative lengths from the mapping are clamped, so the pen width never goes below 0.
    Pen().setWidth(std::max(0, DeviceLength(width)));
}

void TScaleCanvas::MoveTo(float x, float y)
{
    if (m_canvas)
        m_canvas->MoveTo(DeviceX(x), DeviceY(y));
}

void TScaleCanvas::LineTo(float x, float y)
{
    if (m_canvas)
        m_canvas->LineTo(DeviceX(x), DeviceY(y));
}

void TScaleCanvas::Line(float x1, float y1, float x2, float y2)
{
    MoveTo(x1, y1);
    LineTo(x2, y2);
}

void TScaleCanvas::Rectangle(float x1, float y1, float x2, float y2)
{
    // Adding 1 to the far corner makes DeviceX(x2) and DeviceY(y2) the last pixels covered. For
    // example, x from 10 to 20 device pixels is drawn with a right edge of 21.
    if (m_canvas)
        m_canvas->Rectangle(DeviceX(x1), DeviceY(y1), DeviceX(x2) + 1, DeviceY(y2) + 1);
}

void TScaleCanvas::Ellipse(float x1, float y1, float x2, float y2)
{
    if (m_canvas)
        m_canvas->Ellipse(DeviceX(x1), DeviceY(y1), DeviceX(x2) + 1, DeviceY(y2) + 1);
}

void TScaleCanvas::RotatedRectangle(float x1, float y1, float x2, float y2, float angleDeg)
{
    if (!m_canvas)
        return;
    // All four corners are rotated in millimetres before mapping, so the polygon follows the true
    // angle rather than a rotated pixel box.
    const TFloatPoint centre { (x1 + x2) / 2, (y1 + y2) / 2 };
    const std::array<TFloatPoint, 4> corners { { { x1, y1 }, { x2, y1 }, { x2, y2 }, { x1, y2 } } };
    std::array<QPoint, 4> pixels;
    for (size_t i = 0; i < corners.size(); ++i) {
        const TFloatPoint p = RotatePointAround(corners[i], centre, angleDeg);
        pixels[i] = QPoint(DeviceX(p.X), DeviceY(p.Y));
    }
    m_canvas->Polygon(pixels);
}

void TScaleCanvas::TextOut(float x, float y, const QString &text)
{
    // Skipped while the device font height is 0.
    if (m_canvas && !m_textSuppressed)
        m_canvas->TextOut(DeviceX(x), DeviceY(y), text);
}

float TScaleCanvas::TextWidth(const QString &text) const
{
    // Measured in device pixels with the current device font, then converted back to millimetres.
    return m_canvas ? ModelLength(float(m_canvas->TextWidth(text))) : 0.0f;
}

float TScaleCanvas::TextHeight(const QString &text) const
{
    return m_canvas ? ModelLength(float(m_canvas->TextHeight(text))) : 0.0f;
}

QRect TScaleCanvas::GetClipRect() const
{
    return m_canvas ? m_canvas->GetClipBox() : QRect();
}
