/*
 * Tests LabelSequence with no printer: a LabelSequenceSetup (grid, a mask of positions missing on
 * the first sheet, design count, a label count or a sheet count, and kept together or alternating)
 * is run into a LabelSink. The sink receives Label for each label in order, NewSheet before the
 * first label of each later sheet, and is asked through Aborted whether to stop. RecordingSink
 * keeps these calls so the tests compare (sheet, position), design index and total. Most cases
 * start from usedSheet, a 2 x 5 sheet missing positions 1, 2 and 5.
 */
#include "print/LabelSequence.h"

#include <QString>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// Records the job as the printer would see it: labels and page breaks in order.
class RecordingSink : public LabelSink
{
public:
    // -1 never aborts; any other value makes Aborted true once that many labels are recorded.
    explicit RecordingSink(int abortAfterLabels = -1)
        : m_abortAfter(abortAfterLabels)
    { }

    // Records where the break falls: the number of labels already seen.
    void NewSheet(int sheet) override { newSheets.push_back({ sheet, int(labels.size()) }); }
    void Label(const LabelStep &step) override { labels.push_back(step); }
    bool Aborted() const override
    {
        // Counts every poll, so a test can see how often the loops ask.
        ++abortChecks;
        return m_abortAfter >= 0 && int(labels.size()) >= m_abortAfter;
    }

    struct Break
    {
        int sheet;
        // A break {2, 7} means sheet 2 starts after seven labels, at labels[7].
        int beforeLabel; // index of the label that follows the break
        bool operator==(const Break &) const = default;
    };
    std::vector<LabelStep> labels;
    std::vector<Break> newSheets;
    // Mutable because Aborted is const.
    mutable int abortChecks = 0;

private:
    int m_abortAfter;
};

// The 2 x 5 sheet of the examples with positions 1, 2 and 5 already used.
LabelSequenceSetup usedSheet()
{
    LabelSequenceSetup setup;
    setup.Columns = 2;
    setup.Rows = 5;
    // 1024 characters, '0' for a missing position: indices 0, 1 and 4 give positions 1, 2 and 5.
    setup.Mask = QStringLiteral("00110") + QString(1019, QLatin1Char('1'));
    setup.DesignCount = 1;
    return setup;
}

std::vector<std::pair<int, int>> places(const std::vector<LabelStep> &labels)
{
    std::vector<std::pair<int, int>> result;
    for (const LabelStep &step : labels)
        result.emplace_back(step.Sheet, step.Position);
    return result;
}

RecordingSink run(const LabelSequenceSetup &setup)
{
    RecordingSink sink;
    LabelSequence(setup).Run(sink);
    return sink;
}

} // namespace

TEST(LabelSequence, NextPositionSkipsMissingLabelsOnlyOnTheFirstSheet)
{
    // Ten positions per sheet, three missing, so seven are free.
    const LabelSequence sequence(usedSheet());
    EXPECT_EQ(sequence.PositionsPerSheet(), 10);
    EXPECT_EQ(sequence.FreePositions(), 7);
    // NextPosition(sheet, after) gives the first present position after |after|: from 0 it is 3,
    // from 4 it skips 5 to reach 6, and after 10 it wraps to 1.
    EXPECT_EQ(sequence.NextPosition(1, 0), 3);
    EXPECT_EQ(sequence.NextPosition(1, 4), 6);
    EXPECT_EQ(sequence.NextPosition(1, 10), 1);
    // Later sheets are whole: position 5 is no longer skipped.
    EXPECT_EQ(sequence.NextPosition(2, 4), 5);
    EXPECT_EQ(sequence.NextPosition(2, 10), 1);
}

TEST(LabelSequence, ByCountStartsAtTheFirstPresentLabel)
{
    LabelSequenceSetup setup = usedSheet();
    setup.CopiesPerDesign = 4;
    // Four labels fit on the first sheet, so the order of designs does not change their places.
    for (bool together : { true, false }) {
        setup.KeepTogether = together;
        const RecordingSink sink = run(setup);
        EXPECT_EQ(places(sink.labels),
            (std::vector<std::pair<int, int>> { { 1, 3 }, { 1, 4 }, { 1, 6 }, { 1, 7 } }));
        EXPECT_TRUE(sink.newSheets.empty());
        EXPECT_EQ(sink.labels.front().TotalCount, 4);
    }
}

TEST(LabelSequence, ByCountContinuesOnASecondSheetFromPositionOne)
{
    LabelSequenceSetup setup = usedSheet();
    setup.CopiesPerDesign = 9;
    const std::vector<std::pair<int, int>> expected { { 1, 3 }, { 1, 4 }, { 1, 6 }, { 1, 7 }, { 1, 8 },
        { 1, 9 }, { 1, 10 }, { 2, 1 }, { 2, 2 } };
    for (bool together : { true, false }) {
        setup.KeepTogether = together;
        const RecordingSink sink = run(setup);
        EXPECT_EQ(places(sink.labels), expected);
        EXPECT_EQ(sink.newSheets, (std::vector<RecordingSink::Break> { { 2, 7 } }));
    }
}

// With two designs the 17 free places (7 + 10) give each design 17 / 2 = 8 labels. Design 0 takes
// the seven free places of sheet 1 and (2, 1); design 1 takes (2, 2) to (2, 9), and position 10
// stays empty.
TEST(LabelSequence, BySheetsKeptTogetherLeavesTheRemainderEmpty)
{
    LabelSequenceSetup setup = usedSheet();
    setup.DesignCount = 2;
    setup.BySheets = true;
    setup.SheetCount = 2;
    const LabelSequence sequence(setup);
    EXPECT_EQ(sequence.TotalCount(), 8);

    RecordingSink sink;
    sequence.Run(sink);
    ASSERT_EQ(sink.labels.size(), 16u);
    for (size_t i = 0; i < sink.labels.size(); ++i) {
        EXPECT_EQ(sink.labels[i].DesignIndex, i < 8 ? 0 : 1) << i;
        EXPECT_EQ(sink.labels[i].TotalCount, 8);
    }
    // LabelStep fields in order: sheet, position, design index, total per design.
    EXPECT_EQ(sink.labels[7], (LabelStep { 2, 1, 0, 8 }));
    EXPECT_EQ(sink.labels[8], (LabelStep { 2, 2, 1, 8 }));
    EXPECT_EQ(sink.labels.back(), (LabelStep { 2, 9, 1, 8 }));
    EXPECT_EQ(sink.newSheets, (std::vector<RecordingSink::Break> { { 2, 7 } }));
}

TEST(LabelSequence, BySheetsAlternatingFillsEveryFreePositionWithoutATrailingPage)
{
    LabelSequenceSetup setup = usedSheet();
    setup.DesignCount = 2;
    setup.BySheets = true;
    setup.KeepTogether = false;
    setup.SheetCount = 2;
    const RecordingSink sink = run(setup);

    ASSERT_EQ(sink.labels.size(), 17u);
    std::vector<std::pair<int, int>> expected { { 1, 3 }, { 1, 4 }, { 1, 6 }, { 1, 7 }, { 1, 8 }, { 1, 9 },
        { 1, 10 } };
    for (int p = 1; p <= 10; ++p)
        expected.emplace_back(2, p);
    EXPECT_EQ(places(sink.labels), expected);
    // Alternating fills all 17 places, designs 0 and 1 in turn, while TotalCount still reports 8.
    for (size_t i = 0; i < sink.labels.size(); ++i)
        EXPECT_EQ(sink.labels[i].DesignIndex, int(i % 2)) << i;
    EXPECT_EQ(sink.labels.front().TotalCount, 8);
    EXPECT_EQ(sink.newSheets, (std::vector<RecordingSink::Break> { { 2, 7 } }));
}

TEST(LabelSequence, ByCountAlternatingBreaksNoPageAfterTheLastLabel)
{
    // Ten labels fill the whole sheet exactly: the wrap after the last one
    // must not start a page.
    LabelSequenceSetup setup = usedSheet();
    // An empty mask leaves every position present.
    setup.Mask.clear();
    setup.DesignCount = 2;
    setup.KeepTogether = false;
    setup.CopiesPerDesign = 5;
    const RecordingSink sink = run(setup);
    ASSERT_EQ(sink.labels.size(), 10u);
    EXPECT_EQ(sink.labels.back(), (LabelStep { 1, 10, 1, 5 }));
    EXPECT_TRUE(sink.newSheets.empty());
}

TEST(LabelSequence, EveryPositionMissingPrintsAtPositionOneOfEachSheet)
{
    LabelSequenceSetup setup = usedSheet();
    setup.Mask = QString(1024, QLatin1Char('0'));
    setup.CopiesPerDesign = 3;
    const LabelSequence sequence(setup);
    // Nothing is free on the first sheet, yet one label still goes to its position 1; sheet 2 is
    // whole again.
    EXPECT_EQ(sequence.FreePositions(), 0);

    RecordingSink sink;
    sequence.Run(sink);
    EXPECT_EQ(places(sink.labels), (std::vector<std::pair<int, int>> { { 1, 1 }, { 2, 1 }, { 2, 2 } }));
    EXPECT_EQ(sink.newSheets, (std::vector<RecordingSink::Break> { { 2, 1 } }));
}

TEST(LabelSequence, SingleColumnStepsDownTheRows)
{
    LabelSequenceSetup setup;
    setup.Columns = 1;
    setup.Rows = 3;
    // Position 2 is missing: two places on sheet 1 plus three on sheet 2 give a total of 5.
    setup.Mask = QStringLiteral("101");
    setup.DesignCount = 1;
    setup.BySheets = true;
    setup.SheetCount = 2;
    const RecordingSink sink = run(setup);
    EXPECT_EQ(places(sink.labels),
        (std::vector<std::pair<int, int>> { { 1, 1 }, { 1, 3 }, { 2, 1 }, { 2, 2 }, { 2, 3 } }));
    EXPECT_EQ(sink.labels.front().TotalCount, 5);
}

TEST(LabelSequence, NothingToPrint)
{
    struct Case
    {
        const char *name;
        LabelSequenceSetup setup;
    };
    // Each setup asks for no label: no designs, the default label count, no sheets in either
    // order, or no columns.
    LabelSequenceSetup noDesigns = usedSheet();
    noDesigns.DesignCount = 0;
    noDesigns.BySheets = true;
    noDesigns.SheetCount = 3;
    LabelSequenceSetup zeroCount = usedSheet();
    zeroCount.KeepTogether = false;
    LabelSequenceSetup zeroSheets = usedSheet();
    zeroSheets.BySheets = true;
    LabelSequenceSetup zeroSheetsAlternating = zeroSheets;
    zeroSheetsAlternating.KeepTogether = false;
    LabelSequenceSetup noColumns = usedSheet();
    noColumns.Columns = 0;
    noColumns.CopiesPerDesign = 4;
    for (const Case &c :
        { Case { "no designs", noDesigns }, Case { "count 0", zeroCount }, Case { "0 sheets", zeroSheets },
            Case { "0 sheets alternating", zeroSheetsAlternating }, Case { "no columns", noColumns } }) {
        const RecordingSink sink = run(c.setup);
        EXPECT_TRUE(sink.labels.empty()) << c.name;
        EXPECT_TRUE(sink.newSheets.empty()) << c.name;
    }
}

TEST(LabelSequence, AbortStopsWhereTheLoopsLook)
{
    LabelSequenceSetup setup = usedSheet();
    setup.DesignCount = 2;
    setup.CopiesPerDesign = 5;
    // Counting labels looks before each label, in both orders.
    for (bool together : { true, false }) {
        setup.KeepTogether = together;
        // Stops once three labels are recorded.
        RecordingSink sink(3);
        LabelSequence(setup).Run(sink);
        EXPECT_EQ(sink.labels.size(), 3u) << together;
    }
    // Filling sheets with designs kept together looks only after each design.
    setup.BySheets = true;
    setup.SheetCount = 2;
    setup.KeepTogether = true;
    RecordingSink sink(3);
    LabelSequence(setup).Run(sink);
    // All eight labels of design 0 are drawn before the single poll, which then stops design 1.
    EXPECT_EQ(sink.labels.size(), 8u);
    EXPECT_EQ(sink.abortChecks, 1);
}

TEST(LabelSequence, HugeSheetCountDoesNotWrap)
{
    LabelSequenceSetup setup = usedSheet();
    setup.BySheets = true;
    setup.SheetCount = std::numeric_limits<int>::max();
    EXPECT_EQ(LabelSequence(setup).TotalCount(), std::numeric_limits<int>::max());
    setup.DesignCount = 40;
    // The count is worked out in 64 bits: 7 + (INT_MAX - 1) * 10 free places, divided by 40
    // designs, is 536870911 and fits in int; with one design the result stays at the int maximum
    // instead of wrapping.
    EXPECT_EQ(LabelSequence(setup).TotalCount(), int((7 + (qint64(setup.SheetCount) - 1) * 10) / 40));
}
