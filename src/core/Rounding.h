#pragma once

#include <cmath>

// The two ways a floating-point value becomes an integer in this program.
// Device coordinates use RoundHalfEven (2.5 -> 2, 3.5 -> 4), font heights use
// TruncToInt; the difference decides single-pixel positions. Both saturate at
// +-2^30 (NaN gives 0) so that later pixel arithmetic cannot overflow.

inline constexpr double kPixelLimit = 1073741824.0;

inline int SaturateToInt(double value)
{
    if (!(value == value))
        return 0;
    if (value > kPixelLimit)
        return static_cast<int>(kPixelLimit);
    if (value < -kPixelLimit)
        return -static_cast<int>(kPixelLimit);
    return static_cast<int>(value);
}

// Nearest integer, ties to even (the default rounding mode of the FPU).
inline int RoundHalfEven(double value)
{
    return SaturateToInt(std::nearbyint(value));
}

// Towards zero.
inline int TruncToInt(double value)
{
    return SaturateToInt(std::trunc(value));
}
