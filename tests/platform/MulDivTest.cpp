#include "platform/MulDiv.h"

#include <gtest/gtest.h>

#include <climits>

TEST(MulDiv, RoundsHalvesAwayFromZeroAndRefusesWhatCannotBeAnswered)
{
    struct Case {
        int a, b, c, expected;
    };
    const Case cases[] = {
        { 10, 72, 96, 8 },          // 7.5 rounds up
        { -10, 72, 96, -8 },        // and away from zero when negative
        { 10, -72, -96, 8 },        // two signs cancel
        { 5, 1, 3, 2 },             // 1.67
        { 4, 1, 3, 1 },             // 1.33
        { INT_MAX, 2, 2, INT_MAX }, // the product may exceed 32 bits
        { INT_MAX, 4, 1, -1 },      // the result may not
        { 7, 3, 0, -1 },            // no division by zero
    };
    for (const Case &c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}
