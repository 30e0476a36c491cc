/*
 * Tests the undo stack against a design that has no view. CountedBox figures report their
 * destruction to a counter owned by the fixture. This lets each test check who owns a figure as it
 * passes between the list, groups and undo items. The tests cover delete, property, create, order,
 * group and ungroup steps, suppressed pushes, DropTop, and the step a drag opens.
 */
#include "TestDesign.h"
#include "core/fill/FillData.h"
#include "core/localisation/Localizer.h"
#include "figures/FigureGroup.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Counts destructions, so ownership faults show as wrong counts (and double
// frees as sanitizer reports).
class CountedBox : public TRechteck
{
public:
    CountedBox(FigureHost *host, int id, int *destroyed)
        : TRechteck(host)
        , Id(id)
        , m_destroyed(destroyed)
    {
        // Figure i sits at (10 × i, 10) and is 5 × 5, so positions are predictable and figures can
        // be told apart by Id.
        SetCenterX(10 * id);
        SetCenterY(10);
        SetWidth(5);
        SetHeight(5);
    }
    // The counter must outlive every figure. destroyed is declared before design in the fixture,
    // so it is destroyed after the design.
    ~CountedBox() override { ++*m_destroyed; }
    int Id;

private:
    int *m_destroyed;
};

class UndoTest : public ::testing::Test
{
protected:
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i)
            design->AddFigure(std::make_unique<CountedBox>(design.get(), i, &destroyed));
    }
    // The cast assumes every figure in the list is a CountedBox, which holds as long as only Fill
    // adds figures.
    int IdAt(int index) const { return static_cast<CountedBox *>(design->List.Figure(index))->Id; }
    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (int i = 0; i < design->List.Count(); ++i)
            ids.push_back(IdAt(i));
        return ids;
    }
    void SelectIds(std::initializer_list<int> ids)
    {
        design->ClearSelection();
        for (const int id : ids) {
            // Figures are selected in the order of the ids given, not their list order.
            for (TFigure *f : design->List.Figures()) {
                if (static_cast<CountedBox *>(f)->Id == id)
                    design->SelectFigure(*f);
            }
        }
    }

    int destroyed = 0;
    // The design is held on the heap so tests can reset it mid-test and count what it frees.
    std::unique_ptr<TestDesign> design = std::make_unique<TestDesign>(false);
};

TEST_F(UndoTest, EmptyStackDoesNothing)
{
    Fill(2);
    EXPECT_TRUE(design->Undo.IsEmpty());
    EXPECT_EQ(design->Undo.TopCaption(), QString());
    design->Undo.Undo();
    EXPECT_EQ(design->List.Count(), 2);
    // Dropping from an empty stack must do nothing.
    design->Undo.DropTop();
}

TEST_F(UndoTest, DeletedFiguresComeBackAtTheirIndicesSelected)
{
    Fill(7);
    // The selection order 6, 1, 4 differs from list order, which the delete sorts before removing.
    SelectIds({ 6, 1, 4 });
    design->DeleteSelection();
    EXPECT_EQ(Ids(), (std::vector<int> { 0, 2, 3, 5 }));
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(design->Undo.TopCaption(), QStringLiteral("Delete"));
    design->Undo.Undo();
    EXPECT_EQ(Ids(), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6 }));
    ASSERT_EQ(design->Selected.size(), 3u);
    for (const int index : { 1, 4, 6 })
        EXPECT_TRUE(design->List.Figure(index)->Selected()) << index;
    EXPECT_FALSE(design->List.Figure(0)->Selected());
    EXPECT_TRUE(design->Undo.IsEmpty());
    EXPECT_EQ(destroyed, 0);
}

TEST_F(UndoTest, DeleteItemFreesItsFiguresExactlyOnce)
{
    Fill(3);
    SelectIds({ 0, 2 });
    design->DeleteSelection();
    EXPECT_EQ(destroyed, 0);
    // The one figure left in the list and the two held by the delete item are each destroyed once.
    design.reset(); // the design goes with its stack and list
    EXPECT_EQ(destroyed, 3);
}

TEST_F(UndoTest, DroppedDeleteItemFreesItsFigures)
{
    Fill(2);
    SelectIds({ 1 });
    design->DeleteSelection();
    design->Undo.DropTop();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(design->List.Count(), 1);
}

TEST_F(UndoTest, PropertyStepRestoresTheSelectedFigures)
{
    Fill(3);
    SelectIds({ 2, 0 });
    // The step records the two selected figures before they change; undo restores their position
    // and fill, reselects both and refreshes the tools.
    design->Undo.PushProperty(QStringLiteral("Position"));
    for (TFigure *f : design->Selected)
        f->MoveBy(3, 4);
    static_cast<TRechteck *>(design->List.Figure(0))->SetFillColor(0x00FF00);
    design->ClearSelection();
    design->Undo.Undo();
    // Figure 0 is back at x 0, and figure 2 is back at y 10 from 14.
    EXPECT_DOUBLE_EQ(design->List.Figure(0)->CenterX(), 0);
    EXPECT_DOUBLE_EQ(design->List.Figure(2)->CenterY(), 10);
    EXPECT_EQ(static_cast<TRechteck *>(design->List.Figure(0))->Fill().Kind(), fkNone);
    EXPECT_EQ(design->Selected.size(), 2u);
    EXPECT_GT(design->ToolRefreshes, 0);
}

TEST_F(UndoTest, PropertyStepSkipsFiguresThatLeftTheDesign)
{
    Fill(2);
    SelectIds({ 1 });
    design->Undo.PushProperty(QStringLiteral("Position"));
    design->List.Figure(1)->MoveBy(5, 0);
    std::unique_ptr<TFigure> gone = design->List.Take(1);
    design->Undo.Undo();
    // A figure taken out of the list after the step keeps its move to 15 and is not reselected.
    EXPECT_DOUBLE_EQ(gone->CenterX(), 15);
    EXPECT_TRUE(design->Selected.empty());
}

TEST_F(UndoTest, CreateStepRemovesTheAddedFigures)
{
    Fill(2);
    design->Undo.PushCreate(QStringLiteral("New element"));
    // Undoing the create step removes and destroys the three figures added after it, leaving the
    // first two.
    Fill(3);
    design->Undo.Undo();
    EXPECT_EQ(design->List.Count(), 2);
    EXPECT_EQ(destroyed, 3);
}

TEST_F(UndoTest, OrderStepPutsTheZOrderBack)
{
    Fill(4);
    design->Undo.PushOrder(QStringLiteral("To front"));
    // The figures given move to the front in the given order, and the rest keep their relative
    // order.
    design->List.Reorder({ design->List.Figure(3), design->List.Figure(1) });
    EXPECT_EQ(Ids(), (std::vector<int> { 3, 1, 0, 2 }));
    design->Undo.Undo();
    EXPECT_EQ(Ids(), (std::vector<int> { 0, 1, 2, 3 }));
}

TEST_F(UndoTest, SuppressedPushesAndDropTop)
{
    Fill(1);
    design->Undo.UndoSuppressed = true;
    design->Undo.PushCreate(QStringLiteral("a"));
    design->Undo.PushProperty(QStringLiteral("b"));
    design->Undo.PushOrder(QStringLiteral("c"));
    EXPECT_TRUE(design->Undo.IsEmpty());
    design->Undo.UndoSuppressed = false;
    design->Undo.PushCreate(QStringLiteral("a"));
    design->Undo.PushOrder(QStringLiteral("c"));
    EXPECT_EQ(design->Undo.TopCaption(), QStringLiteral("c"));
    // DropTop discards the top step without undoing it.
    design->Undo.DropTop();
    EXPECT_EQ(design->Undo.TopCaption(), QStringLiteral("a"));
    EXPECT_EQ(design->Undo.Count(), 1);
}

TEST_F(UndoTest, UndoingAGroupingRestoresTheChildrenAndFreesOnlyTheGroup)
{
    Fill(5);
    SelectIds({ 3, 1 });
    TFigureGroup &group = design->GroupSelection();
    // Five figures minus the two grouped members plus the group gives 4.
    EXPECT_EQ(design->List.Count(), 4);
    EXPECT_EQ(group.Children.Count(), 2);
    design->Undo.Undo();
    EXPECT_EQ(Ids(), (std::vector<int> { 0, 1, 2, 3, 4 }));
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(design->List.Figure(1)->Selected());
    EXPECT_TRUE(design->List.Figure(3)->Selected());
}

TEST_F(UndoTest, UndoingAnUngroupingPutsTheGroupBackWithItsChildren)
{
    Fill(4);
    SelectIds({ 0, 2 });
    TFigureGroup &group = design->GroupSelection();
    // Dropping the grouping step keeps the group, so that only the ungrouping is undone below.
    design->Undo.DropTop(); // keep the group; only the ungrouping is undone
    const int groupIndex = design->List.IndexOf(&group);
    design->Ungroup(group);
    EXPECT_EQ(design->List.Count(), 4);
    EXPECT_FALSE(design->List.Contains(&group));
    design->Undo.Undo();
    // The two ungrouped figures leave the list and the group returns, giving 3 entries.
    EXPECT_EQ(design->List.Count(), 3);
    EXPECT_EQ(design->List.IndexOf(&group), groupIndex);
    ASSERT_EQ(group.Children.Count(), 2);
    EXPECT_EQ(static_cast<CountedBox *>(group.Children.Figure(0))->Id, 0);
    EXPECT_EQ(static_cast<CountedBox *>(group.Children.Figure(1))->Id, 2);
    EXPECT_TRUE(group.Selected());
    EXPECT_EQ(destroyed, 0);
    design.reset();
    // Only the four boxes are counted; the group is not a CountedBox.
    EXPECT_EQ(destroyed, 4);
}

TEST_F(UndoTest, AnUngroupStepLeftOnTheStackFreesTheGroupButNotTheChildren)
{
    Fill(3);
    SelectIds({ 0, 1 });
    TFigureGroup &group = design->GroupSelection();
    design->Undo.DropTop();
    design->Ungroup(group);
    // Dropping the ungroup step frees only the group it held; the children already live in the
    // list.
    design->Undo.DropTop();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(design->List.Count(), 3);
    design.reset();
    EXPECT_EQ(destroyed, 3);
}

TEST_F(UndoTest, TrackingOpensAStepAtDragStart)
{
    Fill(1);
    SelectIds({ 0 });
    auto &box = static_cast<TRechteck &>(*design->List.Figure(0));
    // The step opens at drag start, before any change, so undoing it brings the width back to 5.
    box.BeginTrack();
    EXPECT_EQ(design->Undo.TopCaption(), GetText(QStringLiteral("IDS_UNDOSIZE")));
    box.SetWidth(50);
    design->Undo.Undo();
    EXPECT_DOUBLE_EQ(box.Width(), 5);
}

} // namespace
