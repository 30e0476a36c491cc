// Redo of a design's steps: captions, a new change clearing it, and random
// sequences of commands, undos and redos that must land on exactly the file
// record each step left.
#include "DesignFixture.h"
#include "figures/FigureGroup.h"
#include "figures/Linie.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

QByteArray recordOf(const TEinzelEtikett &design)
{
    // Compares bytes only, so the object order from the snapshot is not part of this check.
    return TakeSnapshot(design).bytes;
}

// A line, boxes and a group of two boxes, recorded without undo.
void FillDesign(DesignOnView &d)
{
    d.design->SetUndoSuppressed(true);
    d.AddBox(20, 30, 10, 8);
    auto line = std::make_unique<TLinie>(d.design.get());
    line->SetCenterX(60);
    line->SetCenterY(40);
    line->SetWidth(30);
    line->SetHeight(10);
    d.design->AddFigure(std::move(line), false);
    // The third box is rotated by 10 degrees, so the position and rotation commands start from a
    // non-zero angle.
    d.AddBox(90, 50, 20, 12).SetAngle(10);
    d.AddBox(40, 90, 12, 12);
    d.AddBox(60, 100, 16, 6);
    // The two boxes at indices 3 and 4 become one group, so ungroup has something to work on.
    d.Select({ 3, 4 });
    d.design->GroupSelection();
    d.AddBox(120, 120, 30, 30);
    d.design->ClearSelection();
    d.design->SetUndoSuppressed(false);
}

using Command = std::function<bool(TEinzelEtikett &, FakeDialogs &)>;

struct NamedCommand
{
    // The name is appended to the trail that is printed on failure.
    const char *name;
    Command run;
};

std::vector<NamedCommand> Commands()
{
    // Wraps a void member function as a command that reports true. Whether it really made a step
    // is judged later from the undo count.
    const auto always = [](auto f) {
        return [f](TEinzelEtikett &e, FakeDialogs &) {
            f(e);
            return true;
        };
    };
    return {
        { "pen colour", [](auto &e, auto &) { return e.SetSelectionPenColor(0xFF); } },
        { "pen width", [](auto &e, auto &) { return e.SetSelectionPenWidth(1.5f); } },
        { "fill colour", [](auto &e, auto &) { return e.SetSelectionFillColor(0xFF00); } },
        { "fill",
            [](auto &e, auto &) {
                // A default fill set to the gradient kind.
                TFillData gradient;
                gradient.SetKind(fkGradient);
                return e.SetSelectionFill(gradient);
            } },
        { "position dialog", [](auto &e, auto &q) { return e.EditSelectionPosition(q); } },
        { "move", [](auto &e, auto &) { return e.MoveSelection(3, -4); } },
        { "rotate", [](auto &e, auto &) { return e.RotateSelection(30); } },
        { "resize", [](auto &e, auto &) { return e.ResizeSelection(4, -2); } },
        { "align",
            [](auto &e, auto &) {
                return e.AlignSelection(AlignFlag::Right | AlignFlag::VCentre | AlignFlag::ToSelection);
            } },
        { "one up", always(std::mem_fn(&TEinzelEtikett::SelectionOneUp)) },
        { "to back", always(std::mem_fn(&TEinzelEtikett::SelectionToBack)) },
        { "delete", [](auto &e, auto &) { return e.DeleteSelection(); } },
        { "duplicate", [](auto &e, auto &) { return e.DuplicateSelection(); } },
        { "group", [](auto &e, auto &) { return e.GroupSelection() != nullptr; } },
        { "ungroup", [](auto &e, auto &) { return e.UngroupSelection(); } },
        { "paste",
            [](auto &e, auto &) {
                // A fresh clipboard on each run, whose paste adds one box.
                FakeClipboard clipboard;
                return e.Paste(clipboard);
            } },
    };
}

TEST(DesignRedo, BringsBackTheStepUndoneWithItsCaptionUntilANewChange)
{
    DesignOnView d;
    FillDesign(d);
    const QString redo = GetText(QStringLiteral("IDS_MNUREDO"));
    EXPECT_FALSE(d.design->CanRedo());
    // With nothing to redo, the caption is the plain redo text.
    EXPECT_EQ(d.design->RedoMenuCaption(), redo);

    d.Select({ 0 });
    const QByteArray before = recordOf(*d.design);
    ASSERT_TRUE(d.design->SetSelectionFillColor(0xFF00));
    const QByteArray after = recordOf(*d.design);
    d.design->Undo();
    EXPECT_EQ(recordOf(*d.design), before);
    ASSERT_TRUE(d.design->CanRedo());
    // After an undo, the caption becomes the redo text, " - ", and the undone step's caption.
    EXPECT_EQ(d.design->RedoMenuCaption(), redo + " - " + GetText(QStringLiteral("IDS_UNDOFILLCOLOR")));

    d.design->Redo();
    EXPECT_EQ(recordOf(*d.design), after);
    EXPECT_FALSE(d.design->CanRedo());
    // The redone step can be undone again, under its own caption.
    EXPECT_EQ(d.design->UndoStack().TopCaption(), GetText(QStringLiteral("IDS_UNDOFILLCOLOR")));
    d.design->Undo();
    EXPECT_EQ(recordOf(*d.design), before);

    // A new change ends what could be redone.
    d.Select({ 1 });
    // A new step drops the step that was waiting to be redone.
    ASSERT_TRUE(d.design->SetSelectionPenWidth(2));
    EXPECT_FALSE(d.design->CanRedo());
    // A command that changes nothing keeps it.
    d.design->Undo();
    ASSERT_TRUE(d.design->CanRedo());
    d.design->ClearSelection();
    // Nothing is selected, so the pen width change makes no step and the redo stays available.
    d.design->SetSelectionPenWidth(3);
    EXPECT_TRUE(d.design->CanRedo());
}

// Any sequence of commands, undos and redos: after each undo or redo the
// design's record is exactly the one its step left, and the whole history
// can be walked back to the start and forward to the end.
TEST(DesignRedo, RandomSequencesRoundTripTheRecord)
{
    const std::vector<NamedCommand> commands = Commands();
    // mt19937 with a fixed seed repeats the same sequence, so the seed and the trail are enough to
    // replay a failure.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        DesignOnView d;
        FillDesign(d);
        // done holds the record after each step, starting with the initial one. undone holds the
        // records that redo can bring back, with the latest undo at its back.
        std::vector<QByteArray> done { recordOf(*d.design) };
        std::vector<QByteArray> undone;
        std::string trail;
        for (int step = 0; step < 60; ++step) {
            // A value of 0 or 1 undoes when there is a step to undo. 2 or 3 redoes when something
            // is waiting. Every other case, including an undo or redo that cannot happen, runs a
            // random command.
            const int what = int(random() % 10);
            if (what < 2 && done.size() > 1) {
                trail += " undo";
                d.design->Undo();
                undone.push_back(done.back());
                done.pop_back();
                ASSERT_EQ(recordOf(*d.design), done.back()) << seed << trail;
            } else if (what < 4 && !undone.empty()) {
                trail += " redo";
                ASSERT_TRUE(d.design->CanRedo()) << seed << trail;
                d.design->Redo();
                done.push_back(undone.back());
                undone.pop_back();
                ASSERT_EQ(recordOf(*d.design), done.back()) << seed << trail;
            } else {
                const NamedCommand &command = commands[random() % commands.size()];
                trail += std::string(" ") + command.name;
                d.design->ClearSelection();
                const int count = d.design->FigureCount();
                // Makes one to three random picks and skips figures already selected, so fewer may
                // end up selected. An empty design selects nothing.
                for (int k = int(random() % 3) + 1; k > 0 && count > 0; --k) {
                    const int index = int(random() % unsigned(count));
                    if (!d.design->IsSelected(d.design->FigureAt(index)))
                        d.design->SelectIndex(index);
                }
                const int steps = d.design->UndoStack().Count();
                FakeDialogs dialogs;
                command.run(*d.design, dialogs);
                // Whether a step was made is judged by the undo count, not by the command's return
                // value. A new step clears undone because redo is then gone.
                if (d.design->UndoStack().Count() > steps) {
                    done.push_back(recordOf(*d.design));
                    undone.clear();
                    EXPECT_FALSE(d.design->CanRedo()) << seed << trail;
                } else {
                    // A command that made no step must leave the record exactly as it was.
                    ASSERT_EQ(recordOf(*d.design), done.back()) << seed << trail;
                }
            }
        }
        while (d.design->CanUndo())
            d.design->Undo();
        EXPECT_EQ(recordOf(*d.design), done.front()) << seed << trail;
        while (d.design->CanRedo())
            d.design->Redo();
        // Example: with done [A, B, C], two undos leave done [A] and undone [C, B]. Redoing all
        // the way lands on C, which is undone.front(). If undone is empty, the end is done.back().
        EXPECT_EQ(recordOf(*d.design), undone.empty() ? done.back() : undone.front()) << seed << trail;
    }
}

} // namespace
