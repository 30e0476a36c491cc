#pragma once

#include "core/FloatPoint.h"

// A single-precision affine placement, row-major; points are column vectors:
// x' = m00*x + m01*y + m02, y' = m10*x + m11*y + m12, the last row stays 0 0 1.
struct TMatrix3
{
    float m[3][3] = {};

    friend bool operator==(const TMatrix3 &, const TMatrix3 &) = default;
};

inline constexpr TMatrix3 IdentityMatrix3 { { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } } };
inline constexpr TMatrix3 ZeroMatrix3 {};

// Every helper that changes M multiplies its elementary matrix on the left, so
// a sequence Translate, Rotate, Scale translates a point first and scales it last.
TMatrix3 MatrixIdentity();
TMatrix3 MatrixMultiply(const TMatrix3 &a, const TMatrix3 &b);
void MatrixScale(TMatrix3 &m, float sx, float sy);
void MatrixTranslate(TMatrix3 &m, float tx, float ty);
// Clockwise on the page for positive degrees.
void MatrixRotate(TMatrix3 &m, float angleDeg);
TFloatPoint MatrixApply(const TMatrix3 &m, float x, float y);
