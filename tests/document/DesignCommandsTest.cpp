// Editing commands of a design: stacking, group and ungroup, property
// commands with their undo steps, and undo of every command.
#include "DesignFixture.h"
#include "core/view/GridSteps.h"
#include "figures/FigureGroup.h"
#include "figures/Linie.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Names the figures of a design by the number they were created with.
struct NumberedDesign : DesignOnView
{
    // Undo is suppressed while the boxes are added, so the stack starts empty; box i is centred at
    // x = 20 + 10 i and numbered i by its address.
    explicit NumberedDesign(int count)
    {
        design->SetUndoSuppressed(true);
        for (int i = 0; i < count; ++i)
            numbers[&AddBox(20 + 10 * i, 30, 8, 8)] = i;
        design->SetUndoSuppressed(false);
    }

    // Lists the figures in stacking order by their creation number, with -1 for any figure not
    // made here, such as a group or clone.
    std::vector<int> Order() const
    {
        std::vector<int> order;
        for (TFigure *figure : design->FigureList().Figures())
            order.push_back(numbers.count(figure) ? numbers.at(figure) : -1);
        return order;
    }

    // Keyed by address, so only the boxes from the constructor have a number.
    std::map<const TFigure *, int> numbers;
};

// The point 8 px inside figure 1's device bounds also hits figure 0, as asserted, yet the hit test
// must return 1, the later and upper figure.
TEST(DesignCommands, TopmostFigureWinsTheClick)
{
    DesignOnView d;
    d.AddBox(50, 50, 40, 40).SetFillColor(0xFF);
    d.AddBox(60, 60, 40, 40).SetFillColor(0xFF00);
    const QPoint overlap = d.design->FigureAt(1)->GetDeviceBounds().topLeft() + QPoint(8, 8);
    ASSERT_TRUE(d.design->FigureAt(0)->HitTest(overlap));
    EXPECT_EQ(d.design->HitAny(overlap.x(), overlap.y()), 1);
}

// The command runs on the design; selected lists indices in selection order and expected is the
// stacking order by creation number.
struct OrderCase
{
    const char *name;
    std::function<void(TEinzelEtikett &)> command;
    std::initializer_list<int> selected;
    std::vector<int> expected;
};

TEST(DesignCommands, StackingKeepsBlocksAtTheEndAndUndoes)
{
    // One up: 0 swaps with 1 and 2 with 3, while 4 and 5 already form a block at the top and stay.
    // One down: 0 and 1 at the bottom stay, 3 and 5 each drop one place. To front and to back keep
    // the selected figures in their stacking order, not the order they were selected: 1, 3, 4 on
    // top and 1, 4 at the bottom.
    const OrderCase cases[] = {
        { "one up", &TEinzelEtikett::SelectionOneUp, { 0, 2, 4, 5 }, { 1, 0, 3, 2, 4, 5 } },
        { "one down", &TEinzelEtikett::SelectionOneDown, { 0, 1, 3, 5 }, { 0, 1, 3, 2, 5, 4 } },
        { "to front", &TEinzelEtikett::SelectionToFront, { 3, 1, 4 }, { 0, 2, 5, 1, 3, 4 } },
        { "to back", &TEinzelEtikett::SelectionToBack, { 4, 1 }, { 1, 4, 0, 2, 3, 5 } },
    };
    for (const OrderCase &c : cases) {
        NumberedDesign d(6);
        d.Select(c.selected);
        c.command(*d.design);
        EXPECT_EQ(d.Order(), c.expected) << c.name;
        // Stacking keeps the same figures selected.
        EXPECT_EQ(d.design->SelectionCount(), int(c.selected.size())) << c.name;
        EXPECT_TRUE(d.design->Modified()) << c.name;
        // The selection texts follow the new places.
        for (const TEinzelEtikett::SelectionEntry &entry : d.design->SelectionEntries())
            EXPECT_EQ(entry.text.toInt() - 100000, d.design->FigureList().IndexOf(entry.figure)) << c.name;
        // One undo restores the whole order, so each stacking command is a single step.
        d.design->Undo();
        EXPECT_EQ(d.Order(), std::vector<int>({ 0, 1, 2, 3, 4, 5 })) << c.name;
    }
}

// With nothing selected stacking records no step and leaves the design unmodified.
TEST(DesignCommands, StackingWithoutSelectionRecordsNothing)
{
    NumberedDesign d(3);
    d.design->SelectionToFront();
    d.design->SelectionOneUp();
    EXPECT_FALSE(d.design->CanUndo());
    EXPECT_FALSE(d.design->Modified());
}

// Boxes 2 and 5 span 36..44 and 66..74, which gives the group's bounds; after removing both, the
// remaining figures are 0, 1, 3, 4, 6 and the group takes index 4, where the topmost child ends
// up.
TEST(DesignCommands, GroupGoesAboveTheTopmostChildAndUngroupGivesThemBack)
{
    NumberedDesign d(7);
    d.Select({ 5, 2 });
    TFigureGroup *group = d.design->GroupSelection();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(d.design->FigureList().IndexOf(group), 4);
    EXPECT_EQ(d.Order(), std::vector<int>({ 0, 1, 3, 4, -1, 6 }));
    // Children keep their stacking order, 2 before 5, and their texts are 100000 plus the index
    // they had before grouping.
    ASSERT_EQ(group->Children.Count(), 2);
    EXPECT_EQ(d.numbers.at(group->Children.Figure(0)), 2);
    EXPECT_EQ(group->Children.Text(0), QStringLiteral("100002"));
    EXPECT_EQ(group->Children.Text(1), QStringLiteral("100005"));
    EXPECT_TRUE(group->FreeRotation);
    EXPECT_NEAR(group->GetLeft(), 36, 0.05);
    EXPECT_NEAR(group->GetRight(), 74, 0.05);
    EXPECT_EQ(d.design->SelectionEntries().front().figure, group);

    // Ungrouping puts the children back at the group's place, in their order, not where they were
    // first, and selects both.
    ASSERT_TRUE(d.design->UngroupSelection());
    EXPECT_EQ(d.Order(), std::vector<int>({ 0, 1, 3, 4, 2, 5, 6 }));
    EXPECT_EQ(d.design->SelectionCount(), 2);
    EXPECT_EQ(d.design->KindCount(fkFigureGroup), 0);

    // Each of the two commands is its own step and is undone separately.
    d.design->Undo(); // the group is back in its place, its children in it
    EXPECT_EQ(d.design->FigureList().IndexOf(group), 4);
    EXPECT_EQ(group->Children.Count(), 2);
    d.design->Undo(); // the children are back where they were
    EXPECT_EQ(d.Order(), std::vector<int>({ 0, 1, 2, 3, 4, 5, 6 }));
    EXPECT_FALSE(d.design->CanUndo());
}

// The inner group lands at index 0 and box 2 at index 1, so the second selection pairs the inner
// group with box 2; the outer group then inherits the quarter-turn limit.
TEST(DesignCommands, GroupHoldingAQuarterTurnGroupTurnsByQuartersToo)
{
    NumberedDesign d(3);
    d.Select({ 0, 1 });
    TFigureGroup *inner = d.design->GroupSelection();
    inner->FreeRotation = false;
    d.Select({ 0, 1 });
    EXPECT_FALSE(d.design->GroupSelection()->FreeRotation);
}

// Only the amount matters here: whatever the group moves, its first child moves by the same
// amount.
TEST(DesignCommands, DraggingAGroupCarriesItsChildren)
{
    NumberedDesign d(3);
    d.Select({ 0, 1 });
    TFigureGroup *group = d.design->GroupSelection();
    const double groupBefore = group->CenterX();
    const double childBefore = group->Children.Figure(0)->CenterX();
    ASSERT_TRUE(d.design->MoveSelectionPixels(QPoint(140, 10), QPoint(40, 10)));
    const double moved = group->CenterX() - groupBefore;
    EXPECT_GT(moved, 1);
    EXPECT_NEAR(group->Children.Figure(0)->CenterX() - childBefore, moved, 1e-9);
}

// One figure is too few to group and is not a group to ungroup; each refusal beeps once, leaving
// two beeps and no step.
TEST(DesignCommands, GroupAndUngroupNeedTheRightSelection)
{
    NumberedDesign d(3);
    d.Select({ 1 });
    EXPECT_EQ(d.design->GroupSelection(), nullptr);
    EXPECT_FALSE(d.design->UngroupSelection());
    EXPECT_EQ(d.design->beeps, 2);
    EXPECT_FALSE(d.design->CanUndo());
}

// Deleting 6, 1 and 4 leaves 0, 2, 3, 5 and clears the selection; the undo brings back both the
// figures and the three-figure selection.
TEST(DesignCommands, DeleteAndDuplicate)
{
    NumberedDesign d(7);
    d.Select({ 6, 1, 4 });
    ASSERT_TRUE(d.design->DeleteSelection());
    EXPECT_EQ(d.Order(), std::vector<int>({ 0, 2, 3, 5 }));
    EXPECT_EQ(d.design->SelectionCount(), 0);
    EXPECT_EQ(d.design->KindCount(fkRechteck), 0);
    d.design->Undo();
    EXPECT_EQ(d.Order(), std::vector<int>({ 0, 1, 2, 3, 4, 5, 6 }));
    EXPECT_EQ(d.design->SelectionCount(), 3);

    d.Select({ 3, 0 });
    // Two clones are added on top, the clone of 3 first because it was selected first, and only
    // they stay selected.
    ASSERT_TRUE(d.design->DuplicateSelection());
    ASSERT_EQ(d.design->FigureCount(), 9);
    // Clones in selection order on top, and only they are selected.
    EXPECT_EQ(d.design->FigureAt(7)->CenterX(), d.design->FigureAt(3)->CenterX());
    EXPECT_EQ(d.design->FigureAt(8)->CenterX(), d.design->FigureAt(0)->CenterX());
    EXPECT_EQ(d.design->SelectionInZOrder(),
        std::vector<TFigure *>({ d.design->FigureAt(7), d.design->FigureAt(8) }));
    EXPECT_EQ(d.design->UndoStack().TopCaption(), GetText(QStringLiteral("IDS_UNDODUPLICATE")));
    d.design->Undo();
    EXPECT_EQ(d.design->FigureCount(), 7);

    // With the selection cleared both commands fail and each beeps.
    d.design->ClearSelection();
    EXPECT_FALSE(d.design->DeleteSelection());
    EXPECT_FALSE(d.design->DuplicateSelection());
    EXPECT_EQ(d.design->beeps, 2);
}

// A property step needs at least one selected figure that takes it: nothing selected, then font
// and text alignment on two boxes, each beep, three beeps in all, with no step and no
// modification.
TEST(DesignCommands, PropertyNoFigureTakesBeepsAndLeavesNoStep)
{
    NumberedDesign d(2);
    EXPECT_FALSE(d.design->SetSelectionPenColor(0xFF)); // nothing selected
    EXPECT_EQ(d.design->beeps, 1);
    d.Select({ 0, 1 });
    EXPECT_FALSE(d.design->SetSelectionFontName(QStringLiteral("Arial")));
    EXPECT_FALSE(d.design->SetSelectionTextAlign(1, 1));
    EXPECT_EQ(d.design->beeps, 3);
    EXPECT_FALSE(d.design->CanUndo());
    EXPECT_FALSE(d.design->Modified());

    // The boxes do take a pen colour, so this call records one captioned step.
    EXPECT_TRUE(d.design->SetSelectionPenColor(0xFF));
    EXPECT_EQ(d.design->UndoStack().TopCaption(), GetText(QStringLiteral("IDS_UNDOPENCOLOR")));
    EXPECT_TRUE(d.design->Modified());
}

// Capabilities are read from the selected kinds: the line alone has a pen but no fill or font;
// adding the box makes filling and grouping possible.
TEST(DesignCommands, CapabilitiesFollowTheSelectedKinds)
{
    DesignOnView d;
    d.design->AddFigure(std::make_unique<TLinie>(d.design.get()), false);
    d.AddBox(50, 50, 10, 10);
    d.Select({ 0 });
    EXPECT_TRUE(d.design->HasPen());
    EXPECT_FALSE(d.design->CanFill());
    EXPECT_FALSE(d.design->HasFont());
    d.Select({ 0, 1 });
    EXPECT_TRUE(d.design->CanFill());
    EXPECT_TRUE(d.design->CanGroup());
    d.design->GroupSelection();
    EXPECT_TRUE(d.design->CanUngroup());
    EXPECT_FALSE(d.design->HasPen()); // a group offers no pen of its own
    EXPECT_FALSE(d.design->HasPropertiesDialog());
}

// Plain arrows move by the grid step, with Up lowering y; Control turns by the angle step, Up
// wrapping to 360 - a; Shift changes the size.
TEST(DesignCommands, ArrowKeysMoveTurnAndResizeByTheSteps)
{
    struct KeyCase
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        double dx, dy, dw, dh, angle;
    };
    const double g = GridSteps::Defaults().Grid();
    const double a = GridSteps::Defaults().Angle();
    const KeyCase cases[] = {
        { Qt::Key_Right, Qt::NoModifier, g, 0, 0, 0, 0 },
        { Qt::Key_Up, Qt::NoModifier, 0, -g, 0, 0, 0 },
        { Qt::Key_Down, Qt::ControlModifier, 0, 0, 0, 0, a },
        { Qt::Key_Up, Qt::ControlModifier, 0, 0, 0, 0, 360 - a },
        { Qt::Key_Left, Qt::ControlModifier, 0, 0, 0, 0, 345 },
        { Qt::Key_Up, Qt::ShiftModifier, 0, 0, 0, g, 0 },
        { Qt::Key_Left, Qt::ShiftModifier, 0, 0, -g, 0, 0 },
    };
    for (const KeyCase &c : cases) {
        DesignOnView d;
        TRechteck &box = d.AddBox(50, 60, 20, 10);
        d.Select({ 0 });
        ASSERT_TRUE(d.design->KeyboardCommand(c.key, c.modifiers));
        EXPECT_DOUBLE_EQ(box.CenterX(), 50 + c.dx) << c.key;
        EXPECT_DOUBLE_EQ(box.CenterY(), 60 + c.dy) << c.key;
        EXPECT_DOUBLE_EQ(box.Width(), 20 + c.dw) << c.key;
        EXPECT_DOUBLE_EQ(box.Height(), 10 + c.dh) << c.key;
        EXPECT_DOUBLE_EQ(box.Angle(), c.angle) << c.key;
        // Each key press is one step on top of the box's creation.
        EXPECT_EQ(d.design->UndoStack().Count(), 2); // the box's creation, the key
    }
    DesignOnView d;
    d.AddBox(50, 60, 20, 10);
    // A key fails with nothing selected, and a key that is not handled fails too.
    EXPECT_FALSE(d.design->KeyboardCommand(Qt::Key_Right, Qt::NoModifier)); // nothing selected
    d.Select({ 0 });
    EXPECT_FALSE(d.design->KeyboardCommand(Qt::Key_A, Qt::NoModifier));
}

// The CDRING3 stock gives three ring centres; the box sits 5 right of and 3 above ring 0, and
// moving it to ring 2 keeps that offset.
TEST(DesignCommands, RingsMoveCopyAndCentre)
{
    TEtikett stock;
    stock.SetStockId(QStringLiteral("CDRING3"));
    DesignOnView d(stock);
    const QList<QPointF> rings = d.design->RingCentres();
    ASSERT_EQ(rings.size(), 3);
    TRechteck &box = d.AddBox(rings[0].x() + 5, rings[0].y() - 3, 20, 10);
    d.Select({ 0 });
    ASSERT_TRUE(d.design->MoveSelectionToRing(2));
    EXPECT_NEAR(box.CenterX(), rings[2].x() + 5, 1e-9);
    EXPECT_NEAR(box.CenterY(), rings[2].y() - 3, 1e-9);

    // Copying leaves the original at ring 2 and adds a clone with the same offset at ring 1.
    ASSERT_TRUE(d.design->CopySelectionToRing(1));
    ASSERT_EQ(d.design->FigureCount(), 2);
    EXPECT_NEAR(box.CenterX(), rings[2].x() + 5, 1e-9);
    EXPECT_NEAR(d.design->FigureAt(1)->CenterX(), rings[1].x() + 5, 1e-9);
    d.design->Undo(); // the copy goes as one step
    EXPECT_EQ(d.design->FigureCount(), 1);

    d.Select({ 0 });
    ASSERT_TRUE(d.design->CentreSelectionOnRing(1));
    // Centring puts the figure's centre exactly on the ring, and on the label at 105, 148.5, half
    // of 210 by 297.
    EXPECT_EQ(QPointF(box.CenterX(), box.CenterY()), rings[1]);
    ASSERT_TRUE(d.design->CentreSelectionOnLabel());
    EXPECT_EQ(QPointF(box.CenterX(), box.CenterY()), QPointF(105, 148.5));
    // Ring 3 is outside the three rings, so the move fails.
    EXPECT_FALSE(d.design->MoveSelectionToRing(3));

    // A sheet with a single ring centres on it, but has nowhere to move to.
    TEtikett single;
    single.SetStockId(QStringLiteral("CDRING1A4"));
    DesignOnView one(single);
    one.AddBox(10, 10, 5, 5);
    one.Select({ 0 });
    ASSERT_TRUE(one.design->CentreSelectionOnRing(0));
    EXPECT_EQ(one.design->FigureAt(0)->CenterY(), 100);
    ASSERT_TRUE(one.design->MoveSelectionToRing(0));
    EXPECT_EQ(one.design->FigureAt(0)->CenterY(), 100);

    // A label with no rings refuses both ring commands.
    DesignOnView plain;
    plain.AddBox(10, 10, 5, 5);
    plain.Select({ 0 });
    EXPECT_FALSE(plain.design->MoveSelectionToRing(0));
    EXPECT_FALSE(plain.design->CentreSelectionOnRing(0));
}

// Copy with nothing selected fails, beeps and never reaches the clipboard.
TEST(DesignCommands, ClipboardCommands)
{
    NumberedDesign d(2);
    FakeClipboard clipboard;
    EXPECT_FALSE(d.design->Copy(clipboard));
    EXPECT_EQ(clipboard.copies, 0);
    EXPECT_EQ(d.design->beeps, 1);

    d.Select({ 1 });
    ASSERT_TRUE(d.design->Cut(clipboard));
    EXPECT_EQ(d.Order(), std::vector<int>({ 0 }));

    // The paste adds one figure as a single step above the cut.
    ASSERT_TRUE(d.design->Paste(clipboard));
    EXPECT_EQ(d.design->FigureCount(), 2);
    EXPECT_EQ(d.design->UndoStack().TopCaption(), GetText(QStringLiteral("IDS_UNDOPASTE")));
    EXPECT_EQ(d.design->UndoStack().Count(), 2); // the cut, then the paste as one step
    d.design->Undo();
    EXPECT_EQ(d.Order(), std::vector<int>({ 0 }));

    // A failing paste leaves the stack with only the cut.
    clipboard.pasteWorks = false;
    EXPECT_FALSE(d.design->Paste(clipboard));
    EXPECT_EQ(d.design->UndoStack().Count(), 1);
}

// The copies, nested group children included, have the target as host, and the target's snapshot
// bytes equal the source's.
TEST(DesignCommands, CopiesOfAnotherDesignBelongToTheNewOne)
{
    NumberedDesign source(3);
    source.Select({ 0, 1 });
    source.design->GroupSelection();
    TEinzelEtikett target(&source.document);
    target.CopyFiguresFrom(*source.design);
    ASSERT_EQ(target.FigureCount(), 2);
    EXPECT_EQ(target.FigureAt(1)->Host(), &target);
    const auto *group = dynamic_cast<TFigureGroup *>(target.FigureAt(0));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Children.Count(), 2);
    EXPECT_EQ(group->Children.Figure(1)->Host(), &target);
    // Child 1 is box 1, created at x = 20 + 10.
    EXPECT_EQ(group->Children.Figure(1)->CenterX(), 30);
    EXPECT_EQ(TakeSnapshot(target).bytes, TakeSnapshot(*source.design).bytes);
}

// The template section gets the label's size 210 by 297, portrait, and a figure count of 0 with
// the two boxes present.
TEST(DesignCommands, TemplateInfoNamesTheLabel)
{
    QTemporaryDir dir;
    QSettings ini(dir.filePath(QStringLiteral("template.ini")), QSettings::IniFormat);
    NumberedDesign d(2);
    d.design->WriteTemplateInfo(ini);
    EXPECT_EQ(ini.value(QStringLiteral("Template/Width")).toDouble(), 210);
    EXPECT_EQ(ini.value(QStringLiteral("Template/Height")).toDouble(), 297);
    EXPECT_EQ(ini.value(QStringLiteral("Template/Landscape")).toBool(), false);
    EXPECT_EQ(ini.value(QStringLiteral("Template/FigCount")).toInt(), 0);
}

// The fake dialog's result is kept: one more field, named last as Interpret, one change notice to
// the window, and a modified design.
TEST(DesignCommands, FieldListEditKeepsTheResult)
{
    DesignOnView d;
    FakeDialogs dialogs;
    const qsizetype before = d.design->FieldList().Count();
    d.design->EditFieldList(dialogs);
    EXPECT_EQ(d.design->FieldList().Count(), before + 1);
    EXPECT_EQ(d.design->FieldTypeNames().last(), QStringLiteral("Interpret"));
    EXPECT_EQ(d.window.fieldListChanges, 1);
    EXPECT_TRUE(d.design->Modified());
    // No field text is selected: nothing to change.
    EXPECT_FALSE(d.design->ChangeFieldType(0));
}

// Undo puts the design back byte for byte, for every command that records.
TEST(DesignCommands, UndoRevertsEveryCommand)
{
    using Command = std::function<bool(TEinzelEtikett &, FakeDialogs &)>;
    // Each case names a selection, in selection order, and a command that reports success.
    struct UndoCase
    {
        const char *name;
        std::initializer_list<int> selected;
        Command command;
    };
    // Turns a command that returns nothing into one that always reports success.
    const auto always = [](auto f) {
        return [f](TEinzelEtikett &e, FakeDialogs &) {
            f(e);
            return true;
        };
    };
    TFillData gradient;
    gradient.SetKind(fkGradient);
    // In the fixture, index 0 is a box, 1 the line, 2 the turned box, 3 the group and 4 the last
    // box, so these selections mix kinds and include the group.
    const UndoCase cases[] = {
        { "pen colour", { 0, 2 },
            [](auto &e, auto &) {
                return e.SetSelectionPenColor(0xFF);
            } },
        { "pen width", { 0, 1 },
            [](auto &e, auto &) {
                return e.SetSelectionPenWidth(1.5f);
            } },
        { "fill colour", { 0, 3 },
            [](auto &e, auto &) {
                return e.SetSelectionFillColor(0xFF00);
            } },
        { "fill style", { 0 },
            [](auto &e, auto &) {
                return e.SetSelectionFillStyle(0);
            } },
        { "fill", { 0, 3 },
            [&gradient](auto &e, auto &) {
                return e.SetSelectionFill(gradient);
            } },
        { "fill dialog", { 0, 2 },
            [](auto &e, auto &q) {
                return e.EditSelectionFill(q);
            } },
        { "pen width dialog", { 1 },
            [](auto &e, auto &q) {
                return e.EditSelectionPenWidth(q);
            } },
        { "pen colour dialog", { 0, 1 },
            [](auto &e, auto &q) {
                return e.EditSelectionPenColor(q);
            } },
        { "position dialog", { 3 },
            [](auto &e, auto &q) {
                return e.EditSelectionPosition(q);
            } },
        { "align dialog", { 0, 2 },
            [](auto &e, auto &q) {
                return e.EditSelectionAlignment(q);
            } },
        { "move pixels", { 0, 3 },
            [](auto &e, auto &) {
                return e.MoveSelectionPixels(QPoint(30, 20), QPoint(10, 10));
            } },
        { "place", { 0, 1 },
            [](auto &e, auto &) {
                return e.PlaceSelection(70, 80);
            } },
        { "move", { 0, 3 },
            [](auto &e, auto &) {
                return e.MoveSelection(3, -4);
            } },
        { "rotate", { 2, 3 },
            [](auto &e, auto &) {
                return e.RotateSelection(30);
            } },
        { "resize", { 0, 1 },
            [](auto &e, auto &) {
                return e.ResizeSelection(4, -2);
            } },
        { "align", { 0, 1, 2 },
            [](auto &e, auto &) {
                return e.AlignSelection(AlignFlag::Right | AlignFlag::VCentre | AlignFlag::ToSelection);
            } },
        { "distribute", { 0, 2, 4 },
            [](auto &e, auto &) {
                return e.AlignSelection(
                    AlignFlag::DistributeHGaps | AlignFlag::DistributeTop | AlignFlag::OverWholeLabel);
            } },
        { "one up", { 0, 2 }, always(std::mem_fn(&TEinzelEtikett::SelectionOneUp)) },
        { "one down", { 4 }, always(std::mem_fn(&TEinzelEtikett::SelectionOneDown)) },
        { "to front", { 1, 0 }, always(std::mem_fn(&TEinzelEtikett::SelectionToFront)) },
        { "to back", { 4, 2 }, always(std::mem_fn(&TEinzelEtikett::SelectionToBack)) },
        { "delete", { 1, 3 },
            [](auto &e, auto &) {
                return e.DeleteSelection();
            } },
        { "duplicate", { 3, 0 },
            [](auto &e, auto &) {
                return e.DuplicateSelection();
            } },
        { "group", { 4, 1, 2 },
            [](auto &e, auto &) {
                return e.GroupSelection() != nullptr;
            } },
        { "ungroup", { 3 },
            [](auto &e, auto &) {
                return e.UngroupSelection();
            } },
        { "paste", {},
            [](auto &e, auto &) {
                FakeClipboard clipboard;
                return e.Paste(clipboard);
            } },
    };
    // Each case builds its own design, so every undo is checked from the same starting state.
    for (const UndoCase &c : cases) {
        // A line, boxes and a group of two boxes, recorded without undo.
        DesignOnView d;
        d.design->SetUndoSuppressed(true);
        d.AddBox(20, 30, 10, 8);
        auto line = std::make_unique<TLinie>(d.design.get());
        line->SetCenterX(60);
        line->SetCenterY(40);
        line->SetWidth(30);
        line->SetHeight(10);
        d.design->AddFigure(std::move(line), false);
        d.AddBox(90, 50, 20, 12).SetAngle(10);
        d.AddBox(40, 90, 12, 12);
        d.AddBox(60, 100, 16, 6);
        d.Select({ 3, 4 });
        d.design->GroupSelection();
        d.AddBox(120, 120, 30, 30);
        d.design->SetUndoSuppressed(false);
        // The setup must leave no step, so the command's step is the only one.
        ASSERT_FALSE(d.design->CanUndo());

        d.Select(c.selected);
        const DesignSnapshot before = TakeSnapshot(*d.design);
        FakeDialogs dialogs;
        // Each command must succeed, record exactly one step and change the snapshot, or the undo
        // check below would prove nothing.
        ASSERT_TRUE(c.command(*d.design, dialogs)) << c.name;
        ASSERT_EQ(d.design->UndoStack().Count(), 1) << c.name;
        EXPECT_NE(TakeSnapshot(*d.design), before) << c.name;
        d.design->Undo();
        EXPECT_EQ(TakeSnapshot(*d.design), before) << c.name;
        // After the undo the design matches the earlier snapshot and no step is left.
        EXPECT_FALSE(d.design->CanUndo()) << c.name;
    }
}

} // namespace
