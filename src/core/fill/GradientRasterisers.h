#pragma once

#include "core/fill/FillTypes.h"

#include <QRect>

class GradientSurface;
class TGradientpalette;

// The four gradient rasterisers. Each paints the rectangle r of the surface
// with bands of the palette's colours, drawing at most Count bands and none
// narrower than step pixels; the palette's Count (and, where given, Margin) is
// changed for the duration and restored before returning. Angles are degrees,
// clockwise on the page; offsets are fractions of r's width, -0.5..0.5.

void DrawLinearGradient(GradientSurface &surface, const QRect &r, TGradientpalette &palette, double winkel,
    double margin, int step);
void DrawRadialGradient(GradientSurface &surface, const QRect &r, TGradientpalette &palette, double abstandX,
    double abstandY, double margin, int step);
void DrawConicalGradient(GradientSurface &surface, const QRect &r, TGradientpalette &palette, double abstandX,
    double abstandY, double winkel);
void DrawRectGradient(GradientSurface &surface, const QRect &r, TGradientpalette &palette, double abstandX,
    double abstandY, double winkel, double margin, int step);

// gtLinearDoppelt: the linear bands mirrored about the middle, first stop at
// both far edges and the last stop along the centre line.
void DrawDoubleLinearGradient(GradientSurface &surface, const QRect &r, TGradientpalette &palette,
    double winkel, double margin, int step);
