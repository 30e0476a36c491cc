#pragma once

#include <QPoint>
#include <QRect>

// Numeric helpers shared by figures, trackers and the design window.

// Min(hi, Max(v, lo)): v limited to [lo, hi] (argument order as the callers use it).
double ClampValue(double hi, double v, double lo);

// Integer rectangle with Left <= Right and Top <= Bottom (edges swapped as needed).
QRect NormalizeRect(const QRect &r);
// Compares edges only: inner's edges lie within or on outer's.
bool RectContainsRect(const QRect &outer, const QRect &inner);

double PointDistance(QPoint p, QPoint q);

// Hit test of device pixel P against the segment A-B with tolerance tol >= 0.
// The box spanned by A and B, grown by tol, is tested with its right and bottom
// edges exclusive; the distance test then uses the unclamped projection.
bool PointNearSegment(QPoint p, QPoint a, QPoint b, int tol);

// Round(v * 100) / 100 with ties to even: 0.125 -> 0.12, 0.375 -> 0.38.
double RoundHundredths(double v);

// v as it reads when shown in fixed notation with 15 significant digits and
// the given decimals (decimal ties away from zero), read back as a number.
double RoundForDisplay(int decimals, double v);

// Into [0, 360).
double NormalizeAngle(double a);

int sign(float v);
