#include "core/FloatPoint.h"

#include <cmath>

namespace {

// Brings the angle into [-360, 360] the way repeated subtraction of 360 would
// (a multiple of 360 above 360 stays 360), without looping on huge values.
double LimitAngle(double a)
{
    if (a > 360.0) {
        a = std::fmod(a, 360.0);
        return a == 0.0 ? 360.0 : a;
    }
    if (a < -360.0) {
        a = std::fmod(a, 360.0);
        return a == 0.0 ? -360.0 : a;
    }
    return a;
}

} // namespace

TFloatPoint RotateVector(TFloatPoint v, float angleDeg)
{
    // The drawing helpers' own degree factor, shorter than pi/180.
    const double radians = LimitAngle(angleDeg) * 0.017453292;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return TFloatPoint { float(c * v.X - s * v.Y), float(s * v.X + c * v.Y) };
}

TFloatPoint RotatePointAround(TFloatPoint p, TFloatPoint centre, float angleDeg)
{
    const TFloatPoint turned = RotateVector(TFloatPoint { p.X - centre.X, p.Y - centre.Y }, angleDeg);
    return TFloatPoint { turned.X + centre.X, turned.Y + centre.Y };
}
