/*
 * Wraps a canvas for gradient drawing for the lifetime of the object. The constructor copies the
 * pen and brush and clears the pen, each fill sets a solid brush of its band's colour, and the
 * destructor puts the saved pen and brush back.
 */
#include "core/fill/CanvasGradientSurface.h"

CanvasGradientSurface::CanvasGradientSurface(TCanvas &canvas)
    : m_canvas(canvas)
    , m_savedPen(canvas.Pen())
    , m_savedBrush(canvas.Brush())
{
    m_canvas.Pen().setStyle(TPenStyle::Clear);
}

CanvasGradientSurface::~CanvasGradientSurface()
{
    m_canvas.setPen(m_savedPen);
    m_canvas.setBrush(m_savedBrush);
}

void CanvasGradientSurface::FillPolygon(std::span<const QPoint> points, TColor colour)
{
    m_canvas.setBrush(TBrush(colour));
    m_canvas.Polygon(points);
}

void CanvasGradientSurface::FillEllipse(int left, int top, int right, int bottom, TColor colour)
{
    m_canvas.setBrush(TBrush(colour));
    m_canvas.Ellipse(left, top, right, bottom);
}
