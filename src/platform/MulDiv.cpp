/*
 * Forms the product in 64 bits, moves the divisor's sign onto it, then rounds the magnitude by
 * adding half the divisor before dividing.
 */
#include "platform/MulDiv.h"

#include <cstdint>
#include <limits>

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    std::int64_t numerator = std::int64_t(a) * b;
    std::int64_t denominator = c;
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const std::int64_t half = denominator / 2;
    // E.g. 7 * 1 / 2: (7 + 1) / 2 = 4; -7 * 1 / 2 gives -((7 + 1) / 2) = -4.
    const std::int64_t q
        = numerator >= 0 ? (numerator + half) / denominator : -((-numerator + half) / denominator);
    if (q > std::numeric_limits<int>::max() || q < std::numeric_limits<int>::min())
        return -1;
    return int(q);
}
