/*
 * Geometry and number helpers with no shared state: clamping, rectangle normalisation and
 * containment, device-pixel hit testing, and the rounding used for display values and angles. Each
 * function depends only on its arguments.
 */
#include "core/Numeric.h"

#include "core/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

double ClampValue(double hi, double v, double lo)
{
    // With lo > hi the result is hi: Max returns v or lo, and Min then caps that at hi.
    return std::min(hi, std::max(v, lo));
}

QRect NormalizeRect(const QRect &r)
{
    return QRect(QPoint(std::min(r.left(), r.right()), std::min(r.top(), r.bottom())),
        QPoint(std::max(r.left(), r.right()), std::max(r.top(), r.bottom())));
}

bool RectContainsRect(const QRect &outer, const QRect &inner)
{
    return inner.left() >= outer.left() && outer.right() >= inner.right() && inner.top() >= outer.top()
        && outer.bottom() >= inner.bottom();
}

double PointDistance(QPoint p, QPoint q)
{
    const double dx = double(p.x()) - q.x();
    const double dy = double(p.y()) - q.y();
    return std::sqrt(dx * dx + dy * dy);
}

bool PointNearSegment(QPoint p, QPoint a, QPoint b, int tol)
{
    // Wide arithmetic throughout: squared device pixels overflow 32 bits at large zooms.
    const long long left = std::min(a.x(), b.x()) - (long long)tol;
    const long long right = std::max(a.x(), b.x()) + (long long)tol;
    const long long top = std::min(a.y(), b.y()) - (long long)tol;
    const long long bottom = std::max(a.y(), b.y()) + (long long)tol;
    // Right and bottom are exclusive: with A=(0,0), B=(10,0) and tol 2, x=12 is rejected while
    // x=-2 still passes.
    if (p.x() < left || p.x() >= right || p.y() < top || p.y() >= bottom)
        return false;
    const long long px = (long long)p.x() - a.x();
    const long long py = (long long)p.y() - a.y();
    // A zero-length segment skips the projection, whose denominator below would be 0.
    if (a == b)
        return px < tol && py < tol;
    const double dx = double(b.x()) - a.x();
    const double dy = double(b.y()) - a.y();
    // t is not limited to [0,1], so past either end the distance is measured to the infinite line;
    // only the box test above bounds how far that reaches.
    const float t = float((px * dx + py * dy) / (dx * dx + dy * dy));
    const double ex = px - dx * double(t);
    const double ey = py - dy * double(t);
    // The comparison is strict, so a point exactly tol away misses.
    return double(tol) * tol > ex * ex + ey * ey;
}

double RoundHundredths(double v)
{
    // nearbyint follows the default rounding mode, which gives ties to even.
    return std::nearbyint(v * 100.0) / 100.0;
}

double RoundForDisplay(int decimals, double v)
{
    if (!std::isfinite(v))
        return v;
    decimals = std::clamp(decimals, 0, 18);
    // 18 significant digits first (the extended-precision decimal image), then
    // one decimal rounding, ties away from zero, at whichever comes first: the
    // 15th significant digit or the last decimal.
    char text[40];
    std::snprintf(text, sizeof text, "%.17e", std::fabs(v));
    std::string digits;
    digits += text[0];
    digits.append(text + 2, 17);
    const int exponent = std::atoi(std::strchr(text, 'e') + 1);
    // Example: 1234.5678 with 2 decimals has exponent 3, so keep = min(15, 3+1+2) = 6 digits
    // "123456"; the next digit '7' rounds up to 123457, which is read back as 123457e-2 = 1234.57.
    const int keep = std::min(15, exponent + 1 + decimals);
    // A value too small to reach the last decimal becomes 0: 0.0004 with 2 decimals has exponent
    // -4, so keep = -1. With keep 0, 0.006 still rounds up to 1e-2.
    if (keep < 0)
        return 0.0;
    long long kept = keep == 0 ? 0 : std::stoll(digits.substr(0, keep));
    // A carry can add a digit (999 becomes 1000); to_string and the unchanged exponent absorb it.
    if (digits[keep] >= '5')
        ++kept;
    const std::string rounded = std::to_string(kept) + "e" + std::to_string(exponent + 1 - keep);
    const double result = std::strtod(rounded.c_str(), nullptr);
    return v < 0 ? -result : result;
}

double NormalizeAngle(double a)
{
    if (!std::isfinite(a))
        return 0.0;
    // fmod is exact, so this equals adding or subtracting 360 step by step.
    a = std::fmod(a, 360.0);
    // fmod keeps the sign of a, so -30 becomes 330 after one addition.
    while (a < 0.0)
        a += 360.0;
    while (a >= 360.0)
        a -= 360.0;
    return a;
}

int sign(float v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}
