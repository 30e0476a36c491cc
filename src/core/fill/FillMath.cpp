/*
 * Computes a*b/c through a 64-bit product, answering -1 when c is zero or the rounded result
 * leaves int range.
 */
#include "core/fill/FillTypes.h"

#include <cstdint>
#include <limits>

int FillMath::mulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const std::int64_t num = std::int64_t(a) * b;
    std::int64_t den = c;
    std::int64_t n = num;
    if (den < 0) {
        n = -n;
        den = -den;
    }
    // The result rounds half away from zero: 15/2 gives 8, and -15/2 gives -8.
    const std::int64_t q = n >= 0 ? (n + den / 2) / den : -((-n + den / 2) / den);
    if (q > std::numeric_limits<int>::max() || q < std::numeric_limits<int>::min())
        return -1;
    return int(q);
}
