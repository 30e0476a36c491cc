/*
 * Tests a sorted integer list and the conversion between fractional day counts and QDateTime,
 * including duplicate handling, sort switching, round trips and invalid input.
 */
#include "io/OleDate.h"
#include "io/aaIntList.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(TaaIntList, SortedListsSearchAndRejectOrKeepEqualValues)
{
    TaaIntList list;
    EXPECT_TRUE(list.Sorted());
    // On a sorted list Add returns the insert position: 1 goes before 5 at index 0, and 9 goes
    // after both at index 2.
    EXPECT_EQ(list.Add(5), 0);
    EXPECT_EQ(list.Add(1), 0);
    EXPECT_EQ(list.Add(9), 2);
    EXPECT_EQ(list.Add(5), -1) << "equal values are refused by default";
    EXPECT_EQ(list.Count(), 3);

    list.SetDuplicates(true);
    EXPECT_EQ(list.Add(5), 1) << "an equal value goes before the first equal one";
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Last(), 9);
}

TEST(TaaIntList, UnsortedListsAppendAndClearSortsAgain)
{
    TaaIntList list;
    list.SetSorted(false);
    EXPECT_EQ(list.Add(7), 0);
    EXPECT_EQ(list.Add(7), 1);
    EXPECT_EQ(list.Add(3), 2);
    list.SetItem(0, 8);
    EXPECT_EQ(list[0], 8);
    list.SetSorted(true);
    EXPECT_EQ(list[0], 3);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    list.SetSorted(false);
    // Clear on an unsorted list also switches sorting back on.
    list.Clear();
    EXPECT_TRUE(list.Sorted());
}

TEST(OleDate, DaysSince1899WithTheFractionCountingForward)
{
    // The whole part counts days from day zero and the fraction adds time forward: 2.75 is two
    // days on plus 0.75 × 24 = 18 hours, and −1.25 is one day back then 6 hours forward.
    const std::pair<double, QDateTime> cases[] = {
        { 0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0)) },
        { 2.75, QDateTime(QDate(1900, 1, 1), QTime(18, 0)) },
        { -1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0)) },
        { 45351.5, QDateTime(QDate(2024, 2, 29), QTime(12, 0)) },
    };
    for (const auto &[days, time] : cases) {
        EXPECT_EQ(fromOleDate(days), time) << days;
        EXPECT_DOUBLE_EQ(toOleDate(time), days) << days;
    }
    const QDateTime precise(QDate(2031, 7, 9), QTime(23, 59, 59, 999));
    EXPECT_EQ(fromOleDate(toOleDate(precise)), precise);
}

TEST(OleDate, ImpossibleValuesGiveNoTime)
{
    for (const double days : { std::nan(""), std::numeric_limits<double>::infinity(), 1e18, -1e18 })
        EXPECT_FALSE(fromOleDate(days).isValid()) << days;
}
