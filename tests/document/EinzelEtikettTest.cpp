/*
 * Tests for the single-label design TEinzelEtikett and for LabelDocument. For the design they
 * cover selection, stepping through figures, extents in millimetres and undo. For the document
 * they cover how designs are named and how their number is limited to the labels on the sheet.
 */
#include "document/EinzelEtikett.h"

#include "document/LabelDocument.h"
#include "figures/Rechteck.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TRechteck> Box(TEinzelEtikett &design, double x, double y, double w, double h)
{
    auto box = std::make_unique<TRechteck>(&design);
    box->SetCenterX(x);
    box->SetCenterY(y);
    box->SetWidth(w);
    box->SetHeight(h);
    return box;
}

TEST(EinzelEtikett, SelectionKeepsIndexTextsAndKindCounts)
{
    TEinzelEtikett design;
    for (int i = 0; i < 3; ++i)
        design.AddFigure(Box(design, 10 + i * 20, 10, 10, 10), false);
    design.SelectIndex(2);
    design.SelectIndex(0);
    ASSERT_EQ(design.SelectionCount(), 2);
    // Entries keep the order of selection: index 2 first, then 0.
    EXPECT_EQ(design.SelectionEntries()[0].text, QStringLiteral("100002"));
    EXPECT_EQ(design.SelectionEntries()[1].text, QStringLiteral("100000"));
    EXPECT_EQ(design.KindCount(fkRechteck), 2);
    EXPECT_EQ(design.SelectionKind(), 2);
    // SelectionInZOrder follows figure order instead, so figure 0 comes first although it was
    // selected last.
    EXPECT_EQ(design.SelectionInZOrder().front(), design.FigureAt(0));

    // Toggling a selected index removes it, and the rectangle count drops with it.
    design.ToggleIndex(2);
    EXPECT_EQ(design.SelectionCount(), 1);
    EXPECT_EQ(design.KindCount(fkRechteck), 1);
    design.ClearSelection();
    EXPECT_EQ(design.SelectionKind(), 0);
    EXPECT_EQ(design.KindCount(fkRechteck), 0);
}

TEST(EinzelEtikett, SelectNextAndPreviousWrap)
{
    TEinzelEtikett design;
    for (int i = 0; i < 3; ++i)
        design.AddFigure(Box(design, 10, 10, 5, 5), false);
    // From no selection, next picks the first figure; previous from the first wraps to the last,
    // next from the last wraps to the first, and only one figure stays selected.
    design.SelectNext();
    EXPECT_EQ(design.SelectionEntries().front().figure, design.FigureAt(0));
    design.SelectPrevious();
    EXPECT_EQ(design.SelectionEntries().front().figure, design.FigureAt(2));
    design.SelectNext();
    EXPECT_EQ(design.SelectionEntries().front().figure, design.FigureAt(0));
    EXPECT_EQ(design.SelectionCount(), 1);
}

TEST(EinzelEtikett, ExtentInMillimetres)
{
    TEinzelEtikett design;
    EXPECT_TRUE(design.AllExtentMM().isEmpty());
    design.AddFigure(Box(design, 20, 30, 10, 20), false);
    design.AddFigure(Box(design, 50, 30, 10, 10), false);
    // Box 1 spans 15..25 by 20..40 and box 2 spans 45..55 by 25..35, so the union runs from 15, 20
    // to 55, 40.
    const QRectF all = design.AllExtentMM();
    EXPECT_NEAR(all.left(), 15, 0.05);
    EXPECT_NEAR(all.top(), 20, 0.05);
    EXPECT_NEAR(all.right(), 55, 0.05);
    EXPECT_NEAR(all.bottom(), 40, 0.05);
    design.SelectIndex(1);
    // Only the second box counts here, and its left edge is 50 - 10 / 2 = 45.
    EXPECT_NEAR(design.SelectionExtentMM().left(), 45, 0.05);
}

TEST(EinzelEtikett, AddFigureIsUndone)
{
    TEinzelEtikett design;
    design.AddFigure(Box(design, 10, 10, 5, 5), true);
    EXPECT_TRUE(design.Modified());
    EXPECT_EQ(design.SelectionCount(), 1);
    EXPECT_TRUE(design.CanUndo());
    design.Undo();
    EXPECT_EQ(design.FigureCount(), 0);
    EXPECT_EQ(design.SelectionCount(), 0);
    EXPECT_FALSE(design.CanUndo());
}

TEST(LabelDocument, DesignNamesTakeTheLowestFreeNumber)
{
    LabelDocument document;
    document.Stock().SetColumns(2);
    document.Stock().SetRows(2);
    document.AddDesign();
    document.AddDesign(QStringLiteral("Design 3"));
    // AddDesign without a name takes "Design 1"; with "Design 3" also taken, the lowest free
    // number is 2, and renaming the first design frees 1 again.
    EXPECT_EQ(document.NextDesignName(), QStringLiteral("Design 2"));
    // The design added last becomes the current one.
    EXPECT_EQ(document.CurrentIndex(), 1);
    document.SetDesignName(0, QStringLiteral("Front"));
    EXPECT_EQ(document.NextDesignName(), QStringLiteral("Design 1"));
}

TEST(LabelDocument, DesignCountIsLimitedByTheSheet)
{
    TEtikett stock;
    stock.SetColumns(2);
    stock.SetRows(2);
    LabelDocument document(std::move(stock));
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(document.AddDesign(), nullptr);
    // Four designs fill a 2 by 2 sheet, so a fifth is refused with nullptr.
    EXPECT_FALSE(document.CanAddDesign());
    EXPECT_EQ(document.AddDesign(), nullptr);

    LabelDocument single;
    single.Stock().SetColumns(1);
    single.Stock().SetRows(1);
    single.AddDesign();
    EXPECT_FALSE(single.CanAddDesign());
    // On a one-label sheet the only design cannot be removed.
    EXPECT_FALSE(single.CanRemoveDesign());
}

TEST(LabelDocument, ModifiedDesignMarksTheDocument)
{
    LabelDocument document;
    TEinzelEtikett &design = *document.AddDesign();
    EXPECT_FALSE(document.Modified());
    design.SetModified();
    // A change in one design marks the whole document as modified.
    EXPECT_TRUE(document.Modified());
    document.MarkClean();
    EXPECT_FALSE(document.Modified());
    // MarkClean clears the flag on the document and on its designs.
    EXPECT_FALSE(design.Modified());
}

} // namespace
