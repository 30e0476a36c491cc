#pragma once

#include "core/fill/FillTypes.h"

#include <QPoint>

#include <span>

// Where the gradient rasterisers put their bands. Coordinates are device
// pixels; both shapes are filled without an outline, Windows style: the
// polygon with the alternate rule, the ellipse inscribed in the box whose right
// and bottom edges are exclusive.
class GradientSurface
{
public:
    virtual ~GradientSurface() = default;
    virtual void FillPolygon(std::span<const QPoint> points, TColor colour) = 0;
    virtual void FillEllipse(int left, int top, int right, int bottom, TColor colour) = 0;
};
