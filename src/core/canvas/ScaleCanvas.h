#pragma once

#include "core/canvas/Scaler.h"
#include "platform/Canvas.h"

#include <QRect>
#include <QString>

class TEtikettPrinter;

// The drawing surface of every figure: takes millimetres, draws integer device
// pixels on a device context (not owned) with that context's pen and brush.
//
// Font is the logical font, sized for zoom 1 at its own pixels per inch. After
// every change of mapping or font, UpdateDeviceFont hands the context a copy
// scaled to the zoom and the device's resolution, its height truncated; a
// height of 0 suppresses text output rather than falling back to a default
// size.
class TScaleCanvas : public TScaler
{
public:
    // Takes the context's font as the logical font. The context may be null
    // (a surface that comes later); drawing then does nothing.
    explicit TScaleCanvas(TCanvas *canvas);

    void Recalc() override;

    TCanvas *Canvas() const { return m_canvas; }
    // Moves the scale canvas to another context (a surface that is recreated,
    // e.g. per paint or after a resize) and hands it the device font.
    void SetCanvas(TCanvas *canvas);

    // --- drawing in millimetres --------------------------------------------
    void SetPenWidth(float width);
    void MoveTo(float x, float y);
    void LineTo(float x, float y);
    void Line(float x1, float y1, float x2, float y2);
    // Covers DeviceX(x1)..DeviceX(x2) inclusive (and the same down).
    void Rectangle(float x1, float y1, float x2, float y2);
    void Ellipse(float x1, float y1, float x2, float y2);
    // The rectangle turned about its centre, clockwise for positive degrees.
    void RotatedRectangle(float x1, float y1, float x2, float y2, float angleDeg);
    void TextOut(float x, float y, const QString &text);
    // Extents in millimetres (through the vertical scale).
    float TextWidth(const QString &text) const;
    float TextHeight(const QString &text) const;
    // The context's drawable area in device pixels, right and bottom exclusive
    // as QRect(left, top, width, height) holds them.
    QRect GetClipRect() const;

    TPen &Pen();
    TBrush &Brush();

    // --- fonts -------------------------------------------------------------
    const TFont &Font() const { return m_font; }
    void SetFont(const TFont &font);
    // Takes name, style and height back from the context's font after a
    // caller changed that directly, then returns the logical font.
    const TFont &SyncLogicalFont();
    // Turns text clockwise on the page for positive degrees (escapement and
    // orientation of minus ten times the angle).
    void SetTextAngle(float angleDeg);
    void UpdateDeviceFont();
    bool TextSuppressed() const { return m_textSuppressed; }

    // The area being repainted, in device pixels; drawers skip what lies
    // outside. Everything (-32000..32000) unless a view narrows it.
    QRect VisibleRect() const { return m_visibleRect; }
    void SetVisibleRect(const QRect &rect) { m_visibleRect = rect; }
    static QRect UnlimitedRect();

    // Set only on the label printer's canvas, so field texts find the label
    // being printed. Not owned.
    TEtikettPrinter *Printer() const { return m_printer; }
    void SetPrinter(TEtikettPrinter *printer) { m_printer = printer; }

protected:
    DeviceMetrics MetricsFor(int kind) const override;

private:
    int DeviceResolutionY() const;
    int DeviceFontHeight(const TFont &logical, int deviceResolution) const;
    void ApplyTextAngle(int escapement);

    bool m_textSuppressed = false;
    TCanvas *m_canvas = nullptr;
    TFont m_font;
    QRect m_visibleRect = UnlimitedRect();
    TEtikettPrinter *m_printer = nullptr;
    TPen m_detachedPen;
    TBrush m_detachedBrush;
};
