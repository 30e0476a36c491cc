/*
 * Builds and applies single-precision affine placements. Each changing helper forms an elementary
 * matrix and multiplies it on the left of M through MatrixMultiply, so the calls act on a point in
 * the order they were made. Products are summed in double and stored as float.
 */
#include "core/Matrix3.h"

#include <cmath>
#include <numbers>

TMatrix3 MatrixIdentity()
{
    return IdentityMatrix3;
}

TMatrix3 MatrixMultiply(const TMatrix3 &a, const TMatrix3 &b)
{
    TMatrix3 c;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Sum wider, store single: what the FPU did with the original code.
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += double(a.m[i][k]) * double(b.m[k][j]);
            // Each element is rounded to float once, after its full three-term sum.
            c.m[i][j] = float(sum);
        }
    }
    return c;
}

void MatrixScale(TMatrix3 &m, float sx, float sy)
{
    TMatrix3 s = IdentityMatrix3;
    s.m[0][0] = sx;
    s.m[1][1] = sy;
    m = MatrixMultiply(s, m);
}

void MatrixTranslate(TMatrix3 &m, float tx, float ty)
{
    TMatrix3 t = IdentityMatrix3;
    t.m[0][2] = tx;
    t.m[1][2] = ty;
    m = MatrixMultiply(t, m);
}

void MatrixRotate(TMatrix3 &m, float angleDeg)
{
    // Degrees become radians with full-precision pi, unlike RotateVector's shorter factor; c and s
    // are rounded to float before they enter the matrix.
    const double a = double(angleDeg) * std::numbers::pi / 180.0;
    const float c = float(std::cos(a));
    const float s = float(std::sin(a));
    TMatrix3 r = IdentityMatrix3;
    r.m[0][0] = c;
    r.m[0][1] = -s;
    r.m[1][0] = s;
    r.m[1][1] = c;
    m = MatrixMultiply(r, m);
}

TFloatPoint MatrixApply(const TMatrix3 &m, float x, float y)
{
    return TFloatPoint { float(double(m.m[0][0]) * x + double(m.m[0][1]) * y + m.m[0][2]),
        float(double(m.m[1][0]) * x + double(m.m[1][1]) * y + m.m[1][2]) };
}
