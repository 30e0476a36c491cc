#pragma once

#include "core/fill/GradientSurface.h"
#include "platform/Canvas.h"

// Draws gradient bands on a device context with the pen off and a solid brush
// of the band's colour; the canvas's pen and brush are put back afterwards.
class CanvasGradientSurface : public GradientSurface
{
public:
    explicit CanvasGradientSurface(TCanvas &canvas);
    ~CanvasGradientSurface() override;
    CanvasGradientSurface(const CanvasGradientSurface &) = delete;
    CanvasGradientSurface &operator=(const CanvasGradientSurface &) = delete;

    void FillPolygon(std::span<const QPoint> points, TColor colour) override;
    void FillEllipse(int left, int top, int right, int bottom, TColor colour) override;

private:
    TCanvas &m_canvas;
    TPen m_savedPen;
    TBrush m_savedBrush;
};
