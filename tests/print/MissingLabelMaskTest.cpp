// The first-sheet mask and where the wizard's preview puts each label.
#include "print/MissingLabelMask.h"

#include <gtest/gtest.h>

namespace {

// 2 columns x 5 rows of 90 x 50 mm labels, 10 mm margins, 10 mm apart
// horizontally, 5 mm vertically.
SheetLayout twoByFive()
{
    return { 90, 50, 10, 10, 10, 5, 2, 5 };
}

} // namespace

TEST(MissingLabelMask, FlipTwiceRestoresAndAllMissingThenOneLeavesOnlyThatOne)
{
    MissingLabelMask mask;
    EXPECT_EQ(mask.Text(), QString(MissingLabelMask::Length, QLatin1Char('1')));
    mask.Flip(3);
    EXPECT_FALSE(mask.IsPresent(3));
    mask.Flip(3);
    EXPECT_EQ(mask.Text(), QString(MissingLabelMask::Length, QLatin1Char('1')));

    mask.SetAll(false);
    mask.Flip(7);
    EXPECT_EQ(mask.Text().count(QLatin1Char('1')), 1);
    EXPECT_TRUE(mask.IsPresent(7));
    EXPECT_EQ(mask.Text().at(6), QLatin1Char('1'));

    // Outside the sheet: nothing changes, nothing is present.
    mask.Flip(0);
    mask.Flip(MissingLabelMask::Length + 1);
    EXPECT_EQ(mask.Text().count(QLatin1Char('1')), 1);
    EXPECT_FALSE(mask.IsPresent(0));
}

// Sheets of more than 254 labels are emptied and refilled completely.
TEST(MissingLabelMask, AllAndNoneReachTheLastPosition)
{
    MissingLabelMask mask;
    mask.SetAll(false);
    EXPECT_FALSE(mask.IsPresent(300));
    EXPECT_FALSE(mask.IsPresent(MissingLabelMask::Length));
    mask.SetAll(true);
    EXPECT_TRUE(mask.IsPresent(MissingLabelMask::Length));
}

TEST(SheetPreviewGeometry, CellsAtTwoThirdsPixelPerMillimetre)
{
    const SheetPreviewGeometry geometry(twoByFive());
    EXPECT_EQ(geometry.Count(), 10);
    // x 10..100 mm -> 7..67 px, y 10..60 mm -> 7..40 px (exclusive edges).
    EXPECT_EQ(geometry.Cell(1), QRect(QPoint(7, 7), QPoint(66, 39)));
    // Column 2: x 110..200 mm -> 73..133; row 4: y 175..225 mm -> 117..150.
    EXPECT_EQ(geometry.Cell(8), QRect(QPoint(73, 117), QPoint(132, 149)));

    // A label at the sheet's left edge starts one pixel in.
    const SheetPreviewGeometry edge({ 70, 37, 0, 0, 0, 0, 3, 8 });
    EXPECT_EQ(edge.Cell(1).left(), 1);
    EXPECT_EQ(edge.Cell(2).left(), 47);
}

TEST(SheetPreviewGeometry, PressesFindLabelsButNotGapsOrEdges)
{
    const SheetPreviewGeometry geometry(twoByFive());
    struct Case
    {
        QPoint press;
        std::optional<int> position;
    };
    const Case cases[] = {
        { { 30, 20 }, 1 },
        { { 100, 20 }, 2 },
        { { 100, 130 }, 8 },
        { { 70, 20 }, std::nullopt }, // between the columns
        { { 30, 41 }, std::nullopt }, // between rows 1 and 2
        { { 3, 3 }, std::nullopt }, // margin
        { { 7, 20 }, std::nullopt }, // on the left edge itself
        { { 67, 20 }, std::nullopt }, // on the right edge itself
        { { 8, 20 }, 1 },
        { { 66, 20 }, 1 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(geometry.PositionAt(c.press), c.position) << c.press.x() << "," << c.press.y();
}

TEST(SheetPreviewGeometry, LimitsTheGridToWhatAMaskHolds)
{
    const SheetPreviewGeometry huge({ 1, 1, 0, 0, 0, 0, 2000, 2000 });
    EXPECT_LE(huge.Count(), MissingLabelMask::Length);
    const SheetPreviewGeometry none({ 1, 1, 0, 0, 0, 0, 0, 5 });
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(none.PositionAt({ 1, 1 }), std::nullopt);
}
